/*
 * Defines the channels log category; its info messages stay off by default.
 */
#include "channels/ChannelsLog.h"

Q_LOGGING_CATEGORY(channelsLog, "korva.channels", QtWarningMsg)
