#pragma once
#include "web/KorvaPix.h"
#include "web/TemplateVariables.h"

#include <QObject>

#include <optional>

class MirrorController;
class ProgressLine;
class WebClient;

// Pictures and texts from the web for one window: template expansion, the picture road
// (JPEG in the background, the rest at once) and the background download's completion.
class MirrorWeb final : public QObject {
    Q_OBJECT
public:
    MirrorWeb(MirrorController &controller, WebClient &web, TemplateVariables templates, ProgressLine &progress);

    std::optional<QString> fillVariables(const QString &text);
    // Shows a picture address: JPEG addresses arrive later, the rest at once. False when a
    // download failed and the load that asked ends.
    bool fetchWebPicture(QString &address);
    // The incoming picture of a slide transition: a JPEG arrives later, the rest at once.
    void fetchIncomingPicture(const QString &address);

    KorvaPix &download() { return m_download; }

private:
    void onDownloadComplete();
    void onDownloadFailed();
    void recordPictureSize();
    void keepOfflineCopy(const QString &address);

    MirrorController &m_controller;
    WebClient &m_web;
    TemplateVariables m_templates;
    KorvaPix m_download;
    ProgressLine &m_progress;
};
