/*
 * Builds the yellow strip in which a list name is typed. The constructor sizes it from twips and
 * hides it. nameBox builds the label, the box and both buttons on its first call only. open fills
 * the box, selects part of it and focuses it. An event filter on the box turns Enter into the save
 * callback and a typed space into an underscore.
 */
#include "window/SaveStrip.h"

#include "base/Twips.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
constexpr int WidthTwips = 4245;
constexpr int HeightTwips = 525;
} // namespace

SaveStrip::SaveStrip(QWidget *parent) : QFrame(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 204));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setGeometry(0, 0, Twips::toPixelsX(WidthTwips), Twips::toPixelsY(HeightTwips));
    hide();
}

QLineEdit *SaveStrip::nameBox()
{
    // A text box sets up the fonts, which the first picture does not need: the controls
    // come with the strip's first use.
    if (m_name)
        return m_name;
    // The box rests at ".", the same text closeStrip puts back.
    m_name = new QLineEdit(QStringLiteral("."), this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(QStringLiteral("Save as:"), this));
    layout->addWidget(m_name, 1);
    auto *saveButton = new QToolButton(this);
    saveButton->setText(QStringLiteral("✔"));
    saveButton->setToolTip(QStringLiteral("Rename"));
    auto *cancelButton = new QToolButton(this);
    cancelButton->setText(QStringLiteral("✖"));
    cancelButton->setToolTip(QStringLiteral("Cancel"));
    layout->addWidget(saveButton);
    layout->addWidget(cancelButton);
    // save may be unset; a click then does nothing.
    connect(saveButton, &QToolButton::clicked, this, [this] {
        if (save)
            save(m_name->text());
    });
    connect(cancelButton, &QToolButton::clicked, this, &SaveStrip::closeStrip);
    m_name->installEventFilter(this);
    return m_name;
}

bool SaveStrip::fitsWindow() const
{
    return parentWidget() && parentWidget()->width() >= width();
}

void SaveStrip::open(const QString &name, qsizetype selStart, qsizetype selLength)
{
    nameBox()->setText(name);
    show();
    raise();
    // The selection and focus are set after show and raise, once the strip is up.
    m_name->setSelection(int(selStart), int(selLength));
    m_name->setFocus();
}

void SaveStrip::closeStrip()
{
    if (m_name)
        m_name->setText(QStringLiteral("."));
    hide();
}

bool SaveStrip::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the name box are handled; every other event passes on untouched.
    if (watched != m_name || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (save)
            save(m_name->text());
        // Returning true keeps Enter from reaching the box itself.
        return true;
    }
    // Matching the typed text rather than the key code catches a space from any key; the box gets
    // "_" instead and never the space.
    if (key->text() == QLatin1String(" ")) {
        m_name->insert(QStringLiteral("_"));
        return true;
    }
    return false;
}
