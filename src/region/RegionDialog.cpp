/*
 * Shows a modal, frameless dialog listing a country's regions. The table behind the list keeps the
 * full "CC, Name" entries, and list rows map to it by index. accept closes only on a selected row
 * and records its code. reject does nothing, so the dialog can be left only by a choice.
 */
#include "region/RegionDialog.h"

#include "base/Twips.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QStringList RegionDialog::defaultLocations(const QString &country)
{
    // Only "JM" has its own list; every other code gets the single "XX, Everywhere" row.
    if (country == QLatin1String("JM"))
        return {QStringLiteral("KA, St. Andrew"),     QStringLiteral("AN, St. Ann"),       QStringLiteral("CA, St. Catherine"),
                QStringLiteral("CL, Clarendon"),      QStringLiteral("EL, St. Elizabeth"), QStringLiteral("HN, Hanover"),
                QStringLiteral("JM, St. James"),      QStringLiteral("KG, Kingston"),      QStringLiteral("MN, Manchester"),
                QStringLiteral("MY, St. Mary"),       QStringLiteral("PO, Portland"),      QStringLiteral("TH, St. Thomas"),
                QStringLiteral("TR, Trelawny"),       QStringLiteral("WM, Westmoreland"),
                QStringLiteral("KK, Kingston & St. Andrew")};
    return {QStringLiteral("XX, Everywhere")};
}

RegionDialog::RegionDialog(const QString &brandTitle, const QString &country, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_title(new QLabel(this)), m_list(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Korva Dovodi: Specify Location"));
    setModal(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(191, 219, 255));
    setPalette(p);
    setAutoFillBackground(true);
    // The fixed size is given in twips and converted to pixels per axis.
    setFixedSize(Twips::toPixelsX(3555), Twips::toPixelsY(5400));

    QFont calibri(QStringLiteral("Calibri"), 12);
    m_title->setObjectName(QStringLiteral("regionTitle"));
    // The brand title follows after one space, and only when it is not empty.
    m_title->setText(QStringLiteral("Region of Interest") + (brandTitle.isEmpty() ? QString() : u' ' + brandTitle));
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setFont(calibri);
    m_list->setObjectName(QStringLiteral("regionList"));
    m_list->setFont(calibri);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    // Enter presses OK, and that still goes through accept's check for a chosen row.
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &RegionDialog::accept);
    // A double-click is a choice and OK together.
    connect(m_list, &QListWidget::itemActivated, this, &RegionDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_list, 1);
    layout->addWidget(ok);
    setLocations(country);
    // Focus goes to the list so the arrow keys can pick a row at once.
    m_list->setFocus();
}

void RegionDialog::setLocations(const QString &country)
{
    // Kept so a list row's index finds its full entry with the code.
    m_table = defaultLocations(country);
    m_list->clear();
    for (const QString &entry : std::as_const(m_table))
        m_list->addItem(entry.mid(4));
}

void RegionDialog::accept()
{
    const int row = m_list->currentRow();
    // A current row that is not selected counts as no choice either.
    if (row < 0 || !m_list->currentItem()->isSelected())
        return; // nothing chosen yet: the dialog stays
    // Row 7 of the "JM" list, "KG, Kingston", gives "KG".
    m_chosen = m_table.at(row).left(2);
    QDialog::accept();
}

// The empty body leaves the dialog open when Esc is pressed or the window is closed.
void RegionDialog::reject()
{
}
