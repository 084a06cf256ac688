#include "app/MirrorWeb.h"

#include "app/MirrorWindow.h"
#include "web/WebAddress.h"
#include "web/WebClient.h"
#include "window/PictureView.h"
#include "window/ProgressLine.h"

#include <QCoreApplication>
#include <QFile>

MirrorWeb::MirrorWeb(MirrorWindow &window, WebClient &web, TemplateVariables templates)
    : m_window(window), m_web(web), m_templates(std::move(templates)), m_progress(new ProgressLine(&window))
{
    connect(&m_korvaPix1, &KorvaPix::DownloadComplete, this, &MirrorWeb::DownloadComplete);
    connect(&m_korvaPix1, &KorvaPix::DownloadFailed, this, &MirrorWeb::DownloadFailed);
    connect(&m_korvaPix1, &KorvaPix::DownloadProgress, this, [this](qint32 n) { m_progress->showBytes(n); });
}

std::optional<QString> MirrorWeb::FillVariables(const QString &text)
{
    const MirrorState &s = m_window.state();
    QString copy = text;
    return m_templates.FillVariables(
        copy, VariableContext{s.locale, s.region, s.group, s.locationKey, m_window.services().program.folder()});
}

bool MirrorWeb::GetWebJpeg(QString &address)
{
    MirrorState &state = m_window.state();
    if (WebJpegGoesAsync(address)) {
        m_progress->showBytes(0);
        m_korvaPix1.DownloadStart(address, KorvaPix::ModeForceUpdate);
        keepOfflineCopy(address);
        return true;
    }
    const QString file = m_web.GetWebFile(address);
    state.pictureReady = true;
    if (file.isEmpty()) {
        // A failed download leaves the picture on show as it was.
        m_window.showWindow(true);
        return false;
    }
    m_window.GetPictureURL(file);
    QFile::remove(file);
    m_window.FitWindow();
    recordPictureSize();
    keepOfflineCopy(address);
    return true;
}

void MirrorWeb::keepOfflineCopy(const QString &)
{
    if (!m_window.state().offlineMode)
        return;
    // Placeholder: the offline content store is not built yet.
}

void MirrorWeb::recordPictureSize()
{
    ContentList &list = m_window.state().content;
    if (!list.valid(list.currentIndex))
        return;
    const QSize size = m_window.pictureSizeTwips();
    list.current().widthTwips = size.width();
    list.current().heightTwips = size.height();
}

void MirrorWeb::DownloadComplete(qint32)
{
    m_progress->finish();
    MirrorState &state = m_window.state();
    QImage picture = KorvaPix::LoadImage(m_korvaPix1.Bytes());
    // Bytes that are no picture leave the one on show.
    if (!picture.isNull()) {
        m_window.setPicture(std::move(picture));
        m_window.FitWindow();
        recordPictureSize();
    }
    m_window.showWindow(true);
    state.pictureReady = true;
    const bool firstLoad = state.windowTag == QLatin1String("FirstLoad");
    if ((firstLoad && state.posXPx == 0 && state.posYPx == 0) || state.kioskMode) {
        m_window.CenterForm();
        if (firstLoad)
            state.windowTag.clear();
    }
}

void MirrorWeb::DownloadFailed(qint32, const QString &)
{
    m_progress->finish();
    m_window.showWindow(true);
    m_window.state().pictureReady = true;
}
