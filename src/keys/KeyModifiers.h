#pragma once
#include "base/VirtualKeys.h"

// Questions about the shift state of a key.
namespace KeyModifiers {
constexpr bool shiftKey(qint16 shift) { return shift & Vk::ShiftBit; }
constexpr bool ctrl(qint16 shift) { return shift & Vk::CtrlBit; }
constexpr bool alt(qint16 shift) { return shift & Vk::AltBit; }
} // namespace KeyModifiers
