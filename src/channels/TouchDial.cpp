/*
 * Maps the dial's buttons to actions and shows them in a frameless strip that starts on top of
 * other windows. dialPress turns a button index and the dial's settings into a DialPress. press
 * calls it with the widget's state and either closes the dial or emits one of three signals,
 * leaving the work to whoever listens. One event filter sits on the logo, every digit button and
 * the hidden close button. It swallows keys and turns the logo's mouse events into dragging, the
 * menu and the opacity switch.
 */
#include "channels/TouchDial.h"

#include "base/Twips.h"
#include "window/Artwork.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

// Worked example for index 7: stand-alone gives programFolder + "/cmd07.bat", channel base 0 gives
// ".07", and base 100 gives "106".
DialPress dialPress(int index, bool standAlone, qint32 channelBase, const QString &programFolder)
{
    // Two digits with a leading zero: 7 becomes "07", and 12 stays "12".
    const QString two = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
    if (index <= 0 || index >= TouchDial::ButtonCount)
        return {DialPress::Close, {}};
    if (standAlone)
        return {DialPress::RunCommandFile, programFolder + QLatin1String("/cmd") + two + QLatin1String(".bat")};
    if (channelBase <= 0)
        return {DialPress::ShowEntry, u'.' + two};
    // The sum is taken in 64 bits, so a base near the qint32 limit yields its number without
    // wrapping.
    return {DialPress::FetchKeyword, QString::number(qint64(channelBase) + index - 1)};
}

namespace {

// Each button's 96-pixel picture: button 0 is a red disc with an X, and the others are blue discs
// with their number.
QIcon digitPicture(int index)
{
    QPixmap picture(96, 96);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(index == 0 ? QColor(200, 40, 40) : QColor(40, 60, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(4, 4, 88, 88);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, index == 0 ? QStringLiteral("X") : QString::number(index));
    return QIcon(picture);
}

} // namespace

TouchDial::TouchDial(const QString &applicationTitle, const QString &programFolder)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("touchDial"));
    // With deletion on close off, close() and the menu's Close only hide the dial, so the widget
    // and its channel base survive for the next showing.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(192, 192, 255));
    setPalette(colours);
    setAutoFillBackground(true);
    resize(Twips::toPixelsX(11010), Twips::toPixelsY(780));

    m_logo = new QLabel(this);
    m_logo->setGeometry(Twips::toPixelsX(60), Twips::toPixelsY(20), Twips::toPixelsX(720), Twips::toPixelsY(720));
    m_logo->setPixmap(QPixmap::fromImage(Artwork::logo()).scaled(m_logo->size(), Qt::KeepAspectRatio,
                                                                   Qt::SmoothTransformation));
    m_logo->installEventFilter(this);

    for (int i = 0; i < ButtonCount; ++i) {
        auto *b = new QPushButton(this);
        // Buttons start every 780 twips but are 800 wide, so neighbours overlap by 20. Button 12
        // ends at 840 + 780 × 12 + 800 = 11000, inside the 11010-twip strip.
        b->setGeometry(Twips::toPixelsX(840 + 780 * i), 0, Twips::toPixelsX(800), Twips::toPixelsY(800));
        b->setIcon(digitPicture(i));
        b->setIconSize(b->size() * 4 / 5);
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setObjectName(QStringLiteral("channelButton%1").arg(i));
        b->installEventFilter(this);
        // Capturing i by value gives each button its own index.
        connect(b, &QPushButton::clicked, this, [this, i] { press(i); });
        m_digits[i] = b;
    }
    // Out of sight: it takes the focus after each press, so no digit keeps it.
    m_close = new QPushButton(QStringLiteral("X"), this);
    // 11400 twips lies past the strip's 11010-twip width.
    m_close->move(Twips::toPixelsX(11400), Twips::toPixelsY(120));
    m_close->installEventFilter(this);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    m_standAlone = !applicationTitle.contains(QLatin1String("Dovodi"));
}

void TouchDial::press(int index)
{
    m_close->setFocus();
    setWindowTitle(QString::number(index));
    const DialPress what = dialPress(index, m_standAlone, m_channelBase, m_programFolder);
    switch (what.kind) {
    case DialPress::Close:
        close();
        return;
    case DialPress::RunCommandFile:
        // Only stand-alone presses stamp the logo's tooltip, which logoToolTip reads back, with
        // the index and the local short date and time.
        m_logo->setToolTip(QStringLiteral("Last Speed Dial #%1 @ %2")
                               .arg(index)
                               .arg(QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)));
        emit commandFileChosen(what.text);
        return;
    case DialPress::ShowEntry:
        emit entryChosen(what.text);
        return;
    case DialPress::FetchKeyword:
        emit keywordChosen(what.text);
        return;
    }
}

QString TouchDial::logoToolTip() const
{
    return m_logo->toolTip();
}

void TouchDial::setTopMost(bool on)
{
    // Changing a window flag on a shown widget hides it in Qt, so a dial that was visible is shown
    // again; a hidden one stays hidden.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        show();
}

void TouchDial::logoMenu(const QPoint &globalPos)
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->addAction(QStringLiteral("Close"), this, &QWidget::close);
    }
    m_menu->popup(globalPos);
    // The flip happens on every right click, whether or not the menu's item is chosen. From the
    // start, the first right click keeps the dial on top and the second drops it.
    m_keepOnTop = !m_keepOnTop;
    setTopMost(m_keepOnTop);
}

void TouchDial::toggleTranslucent()
{
    m_translucent = !m_translucent;
    // The translucent opacity is about 0.35 (90 of 255).
    setWindowOpacity(m_translucent ? TranslucentOpacity : 1.0);
}

bool TouchDial::eventFilter(QObject *watched, QEvent *event)
{
    // Keys are swallowed for every watched object before anything else is checked.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        // Keys do nothing here: not even Space on the button that holds the focus.
        return true;
    default:
        break;
    }
    if (watched != m_logo)
        return QWidget::eventFilter(watched, event);
    // The logo gets every kind of event: only a button's is taken for a mouse event.
    const bool pressed = event->type() == QEvent::MouseButtonPress;
    const bool released = event->type() == QEvent::MouseButtonRelease;
    // The cast is made only for press and release events, so mouse is non-null in exactly the two
    // branches that use it.
    const auto *mouse = pressed || released ? static_cast<QMouseEvent *>(event) : nullptr;
    if (pressed && mouse->button() == Qt::LeftButton) {
        // Dragged as if by a title bar, where the desktop allows it.
        if (windowHandle())
            windowHandle()->startSystemMove();
        return true;
    }
    if (released && mouse->button() == Qt::RightButton) {
        // The menu opens at the release point in screen coordinates.
        logoMenu(mouse->globalPosition().toPoint());
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        toggleTranslucent();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TouchDial::keyPressEvent(QKeyEvent *event)
{
    // Accepting the key ends its handling here, so keys sent to the dial itself do nothing either.
    event->accept();
}
