#pragma once
#include "snapshot/PageRenderer.h"

// Engine 0 inside the snapshot tool: Qt WebEngine lays the page out in a window that is never
// shown on screen, and the picture is taken once the page has loaded and settled. It runs in
// the tool's process only, so a page that hangs or crashes the engine never touches the
// viewer, and the viewer never loads the engine's libraries.
class WebEngineRenderer final : public PageRenderer {
public:
    RenderResult render(const RenderRequest &request, const std::function<void(int elapsedMs)> &progress) override;

    // Before the application object exists: what the engine needs from the process (shared
    // GL contexts, no GPU, its sandbox off only when running as root, where it cannot work).
    static void prepareProcess();
};
