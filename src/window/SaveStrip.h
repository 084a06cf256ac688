#pragma once
#include "content/ListHost.h"

#include <QFrame>

#include <functional>

class QLineEdit;

// The strip in which the user names a saved content list: "Save as:", the name box, a save
// and a cancel button. Spaces typed into the box become underscores; Enter saves.
class SaveStrip final : public QFrame, public SaveStripView {
public:
    explicit SaveStrip(QWidget *parent);

    // Built on first use, with the rest of the strip's controls.
    QLineEdit *nameBox();
    // The strip fits when its window is at least as wide.
    bool fitsWindow() const override;
    void open(const QString &name, qsizetype selStart, qsizetype selLength) override;
    // Cancelling: the box goes back to "." and the strip hides.
    void closeStrip() override;

    std::function<void(const QString &)> save;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_name = nullptr;
};
