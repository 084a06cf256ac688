#pragma once
#include <QDateTime>
#include <QString>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;

// What pressing one of the dial's buttons does.
struct DialPress {
    enum Kind { Close, RunCommandFile, ShowEntry, FetchKeyword };
    Kind kind = Close;
    // The command file, the entry's number as typed (".07") or the keyword.
    QString text;
};

// Button 0 closes; buttons 1 to 12 are channels: in stand-alone mode the program folder's
// "cmdNN.bat", else entry NN of the list when no channel base is set (0 or less), else the
// keyword base + n - 1.
DialPress dialPress(int index, bool standAlone, qint32 channelBase, const QString &programFolder);

// The touch dial: a borderless strip of big channel buttons that stays on top, for touch
// screens. Keys typed while it has the focus do nothing. It steers the first window through
// its signals; in stand-alone mode it starts the program folder's command files itself.
class TouchDial final : public QWidget {
    Q_OBJECT
public:
    static constexpr int ButtonCount = 13;
    static constexpr double TranslucentOpacity = 90.0 / 255.0;

    // standAlone starts true exactly when the application title does not hold "Dovodi".
    TouchDial(const QString &applicationTitle, const QString &programFolder);

    void setChannelDial(qint32 channelBase) { m_channelBase = channelBase; }
    qint32 channelBase() const { return m_channelBase; }
    bool standAlone() const { return m_standAlone; }
    bool keepOnTop() const { return m_keepOnTop; }
    bool translucent() const { return m_translucent; }

    void press(int index);
    // The logo's right button: the dial's menu, then the top-most choice flips.
    void logoMenu(const QPoint &globalPos);
    // The logo's double-click: translucent or opaque again.
    void toggleTranslucent();
    QPushButton *button(int index) const { return m_digits[index]; }
    QString logoToolTip() const;

signals:
    void entryChosen(const QString &typedNumber);
    void keywordChosen(const QString &keyword);
    // A stand-alone command file to start.
    void commandFileChosen(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setTopMost(bool on);

    QString m_programFolder;
    QLabel *m_logo;
    QPushButton *m_digits[ButtonCount];
    QPushButton *m_close;
    QMenu *m_menu = nullptr;
    qint32 m_channelBase = 0;
    bool m_standAlone = false;
    bool m_keepOnTop = false;
    bool m_translucent = false;
};
