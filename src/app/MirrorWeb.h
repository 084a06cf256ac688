#pragma once
#include "web/KorvaPix.h"
#include "web/TemplateVariables.h"

#include <QObject>

#include <optional>

class MirrorWindow;
class ProgressLine;
class WebClient;

// Pictures and texts from the web for one window: template expansion, the picture road
// (JPEG in the background, the rest at once) and the background download's completion.
class MirrorWeb final : public QObject {
public:
    MirrorWeb(MirrorWindow &window, WebClient &web, TemplateVariables templates);

    std::optional<QString> FillVariables(const QString &text);
    // Shows a picture address: JPEG addresses arrive later, the rest at once. False when a
    // download failed and the load that asked ends.
    bool GetWebJpeg(QString &address);

    KorvaPix &korvaPix1() { return m_korvaPix1; }

private:
    void DownloadComplete(qint32 nBytes);
    void DownloadFailed(qint32 ErrNum, const QString &ErrDesc);
    void recordPictureSize();
    void keepOfflineCopy(const QString &address);

    MirrorWindow &m_window;
    WebClient &m_web;
    TemplateVariables m_templates;
    KorvaPix m_korvaPix1;
    ProgressLine *m_progress;
};
