/*
 * Gathers the existing local files of the content list in one of two forms. The first is a
 * MailMessage whose xdgEmailArguments form an xdg-email command line. The second is CR LF lines
 * for the mail companion, whose program MailCompanion::program finds. Both walks stop at the first
 * invalid entry and skip URLs and anything that is not a regular file.
 */
#include "output/MailMessage.h"

#include "base/FileHelpers.h"
#include "content/ContentList.h"

#include <QFileInfo>
#include <QLocale>

namespace {
bool isExistingFile(const QString &source)
{
    // Empty sources and URLs are rejected before the file system is asked; isFile is false for
    // folders and missing paths.
    if (source.isEmpty() || FileHelpers::isUrl(source))
        return false;
    const QFileInfo info(source);
    return info.isFile();
}
} // namespace

MailMessage MailMessage::forList(const ContentList &list, const QDateTime &now, const QString &version)
{
    MailMessage mail;
    mail.subject = QStringLiteral("Content:");
    for (int i = 0; i <= list.lastIndex && list.valid(i); ++i) {
        const QString &source = list.at(i).source;
        if (isExistingFile(source))
            mail.attachments << source;
    }
    // Three attachments give "Content Attached:3"; the time uses the user's locale in short
    // format.
    mail.body = QStringLiteral("Content Attached:") + QString::number(mail.attachments.size())
        + QStringLiteral("\r\n\r\nCompiled:") + QLocale().toString(now, QLocale::ShortFormat)
        + QStringLiteral("\r\nKorva Dovodi ") + version;
    return mail;
}

QStringList MailMessage::xdgEmailArguments() const
{
    // "--utf8" marks the text as UTF-8; each attachment adds its own "--attach" pair after subject
    // and body.
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"),
                          body};
    for (const QString &file : attachments)
        arguments << QStringLiteral("--attach") << file;
    return arguments;
}

namespace MailCompanion {

QString program(const QString &settingFolder, const QString &programFolder)
{
    const QString name = QStringLiteral("KorvaMC");
    // The setting's folder is tried first; an empty folder is skipped, so no path is formed at the
    // root.
    for (const QString &folder : {settingFolder, programFolder}) {
        if (folder.isEmpty())
            continue;
        const QString path = folder + u'/' + name;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QByteArray listText(const ContentList &list)
{
    QString text;
    for (int i = 0; i <= list.lastIndex && list.valid(i); ++i) {
        const QString &source = list.at(i).source;
        if (isExistingFile(source))
            text += source + QLatin1String("\r\n");
    }
    return text.toUtf8();
}

} // namespace MailCompanion
