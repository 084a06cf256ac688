#include "channels/KeywordPanel.h"

#include "base/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return {Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width), Twips::toPixelsY(height)};
}

// The panel's own size, and the blank it keeps right of and below its controls.
constexpr int PanelWidthTwips = 4485, PanelHeightTwips = 2565;
constexpr int MarginTwips = 120;
constexpr char NoContentFoundText[] = "NO CONTENT FOUND FOR KEYWORD";

// The two picture buttons, drawn here: a green tick and a red cross.
QIcon buttonPicture(bool ok)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ok ? QColor(0, 150, 0) : QColor(200, 0, 0), 5, Qt::SolidLine, Qt::RoundCap));
    if (ok) {
        p.drawLine(6, 17, 13, 25);
        p.drawLine(13, 25, 26, 7);
    } else {
        p.drawLine(8, 8, 24, 24);
        p.drawLine(24, 8, 8, 24);
    }
    return QIcon(picture);
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

KeywordPanel::KeywordPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("frameInput"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xFF));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    resize(Twips::toPixelsX(PanelWidthTwips), Twips::toPixelsY(PanelHeightTwips));
    hide();
}

QSize KeywordPanel::panelSize()
{
    buildControls();
    return size();
}

void KeywordPanel::layOut()
{
    // The controls keep their places and sizes where their texts fit in them; a text wider
    // than its control (the fonts here are not the ones the sizes were made for) widens it,
    // the notice wraps within the panel, and the panel grows only to hold what grew.
    const QSize boxText = m_private->sizeHint();
    QRect box = twipsRect(120, 1200, 1335, 255);
    box.setSize(box.size().expandedTo(boxText));
    m_private->setGeometry(box);

    QRect text = twipsRect(360, 480, 3735, 345);
    text.setHeight(qMax(text.height(), m_text->sizeHint().height()));
    m_text->setGeometry(text);

    m_prompt->adjustSize();
    // Room for the longer of the message's two texts, so the panel never grows while shown.
    const QFontMetrics bold(m_message->font());
    const int messageWidth = qMax(bold.horizontalAdvance(QLatin1String(NoContentFoundText)),
                                  bold.horizontalAdvance(QLatin1String(KeywordService::NoContentText)))
                             + 2 * m_message->margin() + 2;
    const int margin = Twips::toPixelsX(MarginTwips);
    int width = Twips::toPixelsX(PanelWidthTwips);
    for (const QRect &r : {m_prompt->geometry(), text, box, QRect(m_message->pos(), QSize(messageWidth, 1)), m_cancel->geometry()})
        width = qMax(width, r.right() + 1 + margin);

    QRect status = twipsRect(120, 1680, 4560, 795);
    status.setWidth(qMin(status.width(), width - status.left() - margin));
    status.setHeight(qMax(status.height(), m_status->heightForWidth(status.width())));
    m_status->setGeometry(status);
    const int below = Twips::toPixelsY(PanelHeightTwips - 1680 - 795);
    resize(width, qMax(Twips::toPixelsY(PanelHeightTwips), status.bottom() + 1 + below));
}

void KeywordPanel::buildControls()
{
    // Its text box and bold labels set up the fonts, which the first picture does not need:
    // the panel gets its controls on first use.
    if (m_text)
        return;
    m_prompt = boldLabel(QStringLiteral("Please enter Korva 411 Service Keyword"), this);
    m_prompt->move(twipsRect(360, 240, 0, 0).topLeft());
    m_prompt->adjustSize();

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtInput"));
    m_text->setGeometry(twipsRect(360, 480, 3735, 345));
    m_text->setMaxLength(MaxKeywordLength);
    m_text->installEventFilter(this);
    m_text->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    connect(m_text, &QLineEdit::textChanged, this, [this] { m_message->hide(); });

    m_message = boldLabel(QLatin1String(NoContentFoundText), this);
    m_message->move(twipsRect(600, 840, 0, 0).topLeft());
    m_message->adjustSize();
    m_message->hide();

    m_ok = new QToolButton(this);
    m_ok->setGeometry(twipsRect(1680, 1080, 480, 480));
    m_ok->setIcon(buttonPicture(true));
    m_ok->setIconSize(m_ok->size() * 3 / 4);
    m_ok->setAutoRaise(true);
    m_ok->setToolTip(QStringLiteral("OK"));
    m_ok->setFocusPolicy(Qt::NoFocus);
    connect(m_ok, &QToolButton::clicked, this, &KeywordPanel::accept);

    m_cancel = new QToolButton(this);
    m_cancel->setGeometry(twipsRect(2520, 1080, 480, 480));
    m_cancel->setIcon(buttonPicture(false));
    m_cancel->setIconSize(m_cancel->size() * 3 / 4);
    m_cancel->setAutoRaise(true);
    m_cancel->setToolTip(QStringLiteral("Close"));
    m_cancel->setFocusPolicy(Qt::NoFocus);
    connect(m_cancel, &QToolButton::clicked, this, &KeywordPanel::cancel);

    m_private = new QCheckBox(QStringLiteral("Hide Keyword"), this);
    m_private->setGeometry(twipsRect(120, 1200, 1335, 255));
    m_private->setToolTip(QStringLiteral("Hide keyword"));
    m_private->setFocusPolicy(Qt::NoFocus);
    connect(m_private, &QCheckBox::toggled, this, &KeywordPanel::setPrivate);

    m_status = new QLabel(this);
    m_status->setGeometry(twipsRect(120, 1680, 4560, 795));
    m_status->setWordWrap(true);
    m_status->setAttribute(Qt::WA_TranslucentBackground);
    if (m_startedUp)
        applyStartUp();
    layOut();
}

void KeywordPanel::showPanel()
{
    buildControls();
    show();
    raise();
    m_text->setFocus();
    m_text->selectAll();
}

void KeywordPanel::hidePanel()
{
    if (!m_text) {
        hide();
        return;
    }
    // The window takes the focus back from the text box, or it would return to the hidden
    // box when the window is activated again, and the keys would go nowhere.
    const bool hadFocus = window()->focusWidget() == m_text;
    hide();
    if (hadFocus && parentWidget())
        parentWidget()->setFocus();
}

void KeywordPanel::showNoContent()
{
    buildControls();
    m_message->setText(QLatin1String(KeywordService::NoContentText));
    m_message->adjustSize();
    m_message->show();
}

void KeywordPanel::accept()
{
    buildControls();
    if (m_text->text().isEmpty())
        return;
    // One request at a time: the button is off while the feed is fetched.
    m_ok->setEnabled(false);
    emit accepted(m_text->text());
    m_ok->setEnabled(true);
}

void KeywordPanel::cancel()
{
    hidePanel();
    emit closed();
}

void KeywordPanel::setPrivate(bool masked)
{
    buildControls();
    if (m_private->isChecked() != masked) {
        m_private->setChecked(masked); // comes back here through toggled
        return;
    }
    m_text->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // A hidden panel takes no focus: the window keeps the keys.
    if (isVisible())
        m_text->setFocus();
}

bool KeywordPanel::isPrivate() const
{
    if (!m_text)
        return m_startedUp;
    return m_text->echoMode() == QLineEdit::Password;
}

void KeywordPanel::togglePrivate()
{
    buildControls();
    m_private->hide();
    setPrivate(!m_private->isChecked());
}

void KeywordPanel::startUp()
{
    m_startedUp = true;
    if (m_text)
        applyStartUp();
}

void KeywordPanel::applyStartUp()
{
    setPrivate(true);
    m_status->setText(QLatin1String(NoticeText));
    layOut();
}

QString KeywordPanel::text() const
{
    return m_text ? m_text->text() : QString();
}

void KeywordPanel::setText(const QString &text)
{
    buildControls();
    m_text->setText(text);
}

bool KeywordPanel::messageShown() const
{
    return m_message && m_message->isVisibleTo(const_cast<KeywordPanel *>(this));
}

bool KeywordPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (m_text && watched == m_text && event->type() == QEvent::FocusIn)
        m_message->hide();
    return QFrame::eventFilter(watched, event);
}
