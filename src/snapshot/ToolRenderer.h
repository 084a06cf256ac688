#pragma once
#include "snapshot/PageRenderer.h"

// Engine 0 in the viewer: our snapshot tool renders the page with Qt WebEngine in a process
// of its own, bounded in time, and hands back a lossless picture. The viewer so never loads
// the engine, and a page that hangs or crashes it costs one killed process.
class ToolRenderer final : public PageRenderer {
public:
    explicit ToolRenderer(QString toolPath);
    RenderResult render(const RenderRequest &request, const std::function<void(int elapsedMs)> &progress) override;

    // The tool's command line for one page; the picture goes to outputPath.
    static QStringList arguments(const RenderRequest &request, const QString &address, const QString &outputPath);

private:
    QString m_tool;
};

// Our snapshot tool: beside the program, else in the product folder's apputils/webshot.
QString snapshotToolPath(const QString &programFolder);
