#pragma once
#include <QWidget>

#include <memory>

class MirrorController;
class SurfaceWarmUp;
class WindowRegistry;
struct MirrorServices;

// The Dovodi window: borderless, black, above other windows, the size of its picture. It
// builds its controls and hands every event to its controller.
class MirrorWindow final : public QWidget {
    Q_OBJECT
public:
    MirrorWindow(const MirrorServices &services, WindowRegistry &registry, bool isClone = false);
    ~MirrorWindow() override;

    MirrorController &controller() { return *m_controller; }

protected:
    bool event(QEvent *event) override;
    // The window sees every key before its controls do, and leaves it to them afterwards.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    std::unique_ptr<SurfaceWarmUp> m_surfaceWarmUp;
    std::unique_ptr<MirrorController> m_controller;
    // The key being handled, to tell a key handed over once more from a nested event loop
    // from a new press.
    struct KeySeen {
        quint64 timestamp = 0;
        quint32 scanCode = 0;
        int key = 0;
        bool operator==(const KeySeen &) const = default;
    };
    KeySeen m_lastKey;
    bool m_handlingKey = false;
};
