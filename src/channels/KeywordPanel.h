#pragma once
#include "channels/KeywordService.h"

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The keyword panel over the picture: a text box for the keyword (at most 50 characters,
// masked with "*" while "Hide Keyword" is ticked), OK and Close, the message label and
// the service's notice.
class KeywordPanel final : public QFrame, public KeywordPanelView {
    Q_OBJECT
public:
    static constexpr int MaxKeywordLength = 50;
    static constexpr char NoticeText[] =
        "Korva 411 is a content delivery service, and is not directly affiliated with the owners of the "
        "content. All copyrighted\r\ncontent is the property of their respective owners.\r\n";

    explicit KeywordPanel(QWidget *parent);

    // The panel's size once its controls are in: at least its own, larger where a text needs it.
    QSize panelSize();

    bool panelVisible() const override { return isVisible(); }
    void showPanel() override;
    void hidePanel() override;
    void showNoContent() override;

    // OK: the keyword in the box, when there is one.
    void accept();
    // Close.
    void cancel();
    // The "Hide Keyword" box: ticking it masks the text; the box gets the focus.
    void setPrivate(bool masked);
    bool isPrivate() const;
    // Ctrl+Alt+P: the check box goes out of sight and the masking switches.
    void togglePrivate();
    // Start-up: masked, and the notice shown.
    void startUp();

    QString text() const;
    void setText(const QString &text);
    bool messageShown() const;
    QLineEdit &textBox()
    {
        buildControls();
        return *m_text;
    }

signals:
    void accepted(const QString &keyword);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void applyStartUp();
    // Places the controls and sizes the panel around them.
    void layOut();

    QLabel *m_prompt = nullptr;
    QLineEdit *m_text = nullptr;
    QLabel *m_message = nullptr;
    QToolButton *m_ok = nullptr;
    QToolButton *m_cancel = nullptr;
    QCheckBox *m_private = nullptr;
    QLabel *m_status = nullptr;
    bool m_startedUp = false;
};
