/*
 * Builds the window caption from the product name and the source's file name.
 */
#include "app/Captions.h"

#include "window/FileHelpers.h"

QString ShowCaption(const QString &source)
{
    return QStringLiteral("Korva Dovodi -") + FileHelpers::FileNameOnly(source);
}
