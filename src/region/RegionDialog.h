#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

// The kiosk's question for the region of interest: a list of the country's regions and
// an OK button. It stays open until a row is chosen and OK pressed.
class RegionDialog final : public QDialog {
    Q_OBJECT
public:
    // brandTitle follows the title; the list holds the regions of the country.
    RegionDialog(const QString &brandTitle, const QString &country, QWidget *owner);

    // The regions of a country, each "XX, Name", at most fifteen.
    static QStringList defaultLocations(const QString &country);
    void setLocations(const QString &country);
    // The two-letter code of the chosen row; "" until OK was pressed on one.
    QString chosenRegion() const { return m_chosen; }

    // Closing without a choice is refused, Esc included: start-up waits for an answer.
    void reject() override;

private:
    void accept() override;

    QLabel *m_title;
    QListWidget *m_list;
    QStringList m_table;
    QString m_chosen;
};
