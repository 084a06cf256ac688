/*
 * Carries out the window's output commands over the Navigator's list and the window parts gathered
 * in Window. Saving and desktop capture hand the work to ListSaver and DesktopCapture, then update
 * the save strip or the picture. Mail goes either to xdg-email with a MailMessage or to the mail
 * companion with a temporary list file. Failures are logged to the output category; failed saves
 * and failed mailPicture calls are also shown in a message box over the window.
 */
#include "output/Output.h"

#include "config/MeetingPoints.h"
#include "config/SettingsStore.h"
#include "content/Navigator.h"
#include "output/DesktopCapture.h"
#include "output/ListSaver.h"
#include "output/MailMessage.h"
#include "output/OutputLog.h"
#include "output/PicturePrinter.h"
#include "platform/Clock.h"
#include "platform/ProcessLauncher.h"
#include "sysinfo/SystemInfo.h"
#include "window/Annotations.h"
#include "window/DisplaySurface.h"
#include "window/Pens.h"
#include "window/PictureView.h"
#include "window/SaveStrip.h"

#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

namespace {
const QString MessageTitle = QStringLiteral("Korva Dovodi");
// How long the mail companion has to read its list before the list goes.
constexpr int CompanionListLifeMs = 2000;
} // namespace

// A given ScreenCapture must outlive the Output; without one, m_screen refers to the Output's own
// m_ownScreen.
Output::Output(Services services, Window window, Navigator &navigator, ScreenCapture *screen)
    : m_services(std::move(services)), m_window(window), m_navigator(navigator),
      m_screen(screen ? *screen : m_ownScreen)
{
}

QString Output::defaultListFolder() const
{
    QString documents = m_services.system.documentsPath();
    if (documents.isEmpty())
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir::cleanPath(documents) + QLatin1String("/Korva Dovodi");
}

void Output::saveList(const QString &typed)
{
    const ContentList &list = m_navigator.list();
    // A list of at most one entry returns here, before the name is remembered, and the strip stays
    // open.
    if (list.lastIndex <= 0)
        return;
    m_lastListName = typed;
    const ListSaver::Outcome outcome = ListSaver::save(list, typed, defaultListFolder());
    if (outcome.kind == ListSaver::Outcome::Kind::Failed) {
        // The strip stays open with the typed name, so the user can put it right.
        QMessageBox::critical(&m_window.window, MessageTitle, ListSaver::failureMessage(outcome));
        return;
    }
    // The strip closes only after a successful save.
    m_window.saveStrip.closeStrip();
}

void Output::grabDesktop(const QString &commandText)
{
    QWidget &window = m_window.window;
    // The window is not part of what it copies.
    const bool shown = window.isVisible();
    // The window is shown again only if it was visible before, whatever the capture gives.
    if (shown)
        window.hide();
    QImage picture = DesktopCapture::capture(commandText, m_screen);
    if (shown)
        window.show();
    if (picture.isNull())
        return;
    // A new picture replaces the old one, then the pens are reset and the picture is fitted to the
    // window.
    m_window.surface.setPicture(std::move(picture));
    m_window.pens.reset();
    m_window.surface.fitWindow();
}

void Output::printImage(double x, double y, double scale)
{
    // With no picture nothing prints; otherwise the composed picture, annotations included, is
    // printed.
    if (m_window.pictureBox.picture().isNull())
        return;
    PicturePrinter::print(m_window.annotations.composedPicture(), x, y, scale);
}

void Output::mailPicture()
{
    const MailMessage mail =
        MailMessage::forList(m_navigator.list(), m_services.clock.now(), m_services.version);
    const QString client = QStringLiteral("xdg-email");
    QString problem;
    int code = 0;
    // Searching PATH first separates a missing client (ENOENT) from one that fails to start
    // (ECHILD) in the message.
    if (QStandardPaths::findExecutable(client).isEmpty()) {
        problem = client + QLatin1String(" was not found");
        code = ENOENT;
    } else if (!m_services.launcher.start(client, mail.xdgEmailArguments(), WindowStyle::NormalFocus)) {
        problem = client + QLatin1String(" could not be started");
        code = ECHILD;
    }
    if (problem.isEmpty())
        return;
    qCInfo(outputLog).noquote() << "cannot mail:" << problem;
    QMessageBox::warning(&m_window.window, MessageTitle,
                         QStringLiteral("Your mail client may not be installed or configured\r\n") + problem
                             + QLatin1String(" - ") + QString::number(code));
}

void Output::mailImages(bool all)
{
    const ContentList &list = m_navigator.list();
    // The list file always has the same name in the temp folder.
    const QString listFile = QDir(m_services.system.tempPath()).filePath(QStringLiteral("KorvaMC.txt"));
    // Only a mail of all images needs the list file; otherwise the companion gets the current
    // source directly.
    if (all) {
        QFile file(listFile);
        // A failed write is only logged; the companion is still started on the path.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(MailCompanion::listText(list)) < 0) {
            qCInfo(outputLog).noquote() << "cannot write" << listFile << "-" << file.errorString();
        }
    }
    const QString companion = MailCompanion::program(
        m_services.settings.value(QLatin1String(Setting::MailFolder)), m_services.programFolder);
    // Without the companion, nothing is started and no timer is set.
    if (companion.isEmpty())
        return;
    const QString argument = all ? listFile : m_navigator.currentSource();
    m_services.launcher.start(companion, {argument}, WindowStyle::NormalFocus);
    // The companion reads its list at once; the window does not wait for it.
    if (all)
        QTimer::singleShot(CompanionListLifeMs, QCoreApplication::instance(), [listFile] { QFile::remove(listFile); });
}
