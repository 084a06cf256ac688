#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

class ContentList;

// A new mail with the list's pictures attached, handed to the desktop's mail client through
// xdg-email, which shows it for the user to complete and send.
struct MailMessage {
    QString subject;
    QString body;
    QStringList attachments;

    // Web addresses cannot be attached, and a file that is gone would make the mail client
    // refuse the whole message: only existing local files are attached.
    static MailMessage forList(const ContentList &list, const QDateTime &now, const QString &version);
    QStringList xdgEmailArguments() const;
};

// The mail companion's side: the list of existing picture files it is started on.
namespace MailCompanion {
// "KorvaMC" in the folder of the "Addon.Mail" setting, else beside the program; "" when
// neither is there.
QString program(const QString &settingFolder, const QString &programFolder);
QByteArray listText(const ContentList &list);
} // namespace MailCompanion
