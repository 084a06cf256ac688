#pragma once
#include <QWidget>

// A thin line along the window's bottom edge while a picture downloads. Without the
// download's length it grows more slowly the more has arrived, so it never looks done.
class ProgressLine final : public QWidget {
public:
    explicit ProgressLine(QWidget *parent);
    void showBytes(qint64 bytes);
    // A share of the work done, 0 to 1.
    void showFraction(double fraction);
    void finish();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void place();
    double m_fraction = 0;
};
