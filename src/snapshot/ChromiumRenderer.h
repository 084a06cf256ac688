#pragma once
#include "snapshot/PageRenderer.h"

// Engine 1: the headless browser from Debian in its screenshot mode. Each page gets a fresh
// private profile in the temporary folder, removed afterwards; the browser runs without a
// shell and is killed with its helpers when it overruns the time-out. Its sandbox is
// switched off only when running as root, where it cannot work.
class ChromiumRenderer final : public PageRenderer {
public:
    // An empty program: "chromium" from the search path.
    explicit ChromiumRenderer(QString program = QString());
    RenderResult render(const RenderRequest &request, const std::function<void(int elapsedMs)> &progress) override;

    // The arguments for one page; the screenshot goes to shotFile.
    static QStringList arguments(const RenderRequest &request, const QString &address, const QString &profileFolder,
                                 const QString &shotFile, bool asRoot);
    // The browser's own word for a page that did not load ("net::ERR_CONNECTION_REFUSED"); "" if none.
    static QString loadFailure(const QString &output);
    // A full-page rendering cut below the page's last line: the rows at the bottom that all
    // equal the bottom row are the empty window under the page. Null when the page runs
    // to the bottom of the window, that is beyond the height limit.
    static QImage trimBelowPage(const QImage &rendering);

private:
    QString m_program;
};
