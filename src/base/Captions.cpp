#include "base/Captions.h"

#include "base/FileHelpers.h"

QString ShowCaption(const QString &source)
{
    return QStringLiteral("Korva Dovodi -") + FileHelpers::FileNameOnly(source);
}
