/*
 * Builds a window caption from a fixed prefix and the source's file name.
 */
#include "base/Captions.h"

#include "base/FileHelpers.h"

QString captionFor(const QString &source)
{
    return QStringLiteral("Korva Dovodi -") + FileHelpers::fileNameOnly(source);
}
