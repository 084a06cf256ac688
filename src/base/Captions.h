#pragma once
#include <QString>

// The window caption for a picture source: "Korva Dovodi -" and the source's file name.
QString captionFor(const QString &source);
