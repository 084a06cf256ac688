#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class KorvaPix;
class WebClient;

// The flag window beside the picture.
class FlagWindowCommands {
public:
    virtual ~FlagWindowCommands() = default;
    virtual void showFlagWindow() = 0;
};

// The small borderless window that shows a country flag beside the picture window. A
// flag is a picture file, or a country code that the flag service turns into the address
// of a small flag picture, downloaded in the background.
class FlagWindow final : public QWidget {
    Q_OBJECT
public:
    // flagService: scheme and host of the flag service; flagsFolder: the local flag pictures.
    FlagWindow(WebClient &web, QString flagService, QString flagsFolder, QWidget *owner);
    ~FlagWindow() override;

    // A file of that name is shown as it is; any other name is asked of the flag service.
    void loadMirrorPic(const QString &name);
    // Where the flag service's answer sends the download ("" when it had none).
    const QString &lastFlagAddress() const { return m_lastAddress; }
    QLabel &image() { return *m_image; }

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showPicture(const QImage &picture);
    void takeImageSize();

    WebClient &m_web;
    QString m_flagService;
    QLabel *m_image;
    KorvaPix *m_download;
    QString m_lastAddress;
};

// Opens the flag window on Ctrl+I and keeps it beside the picture window: it follows every
// move of the window, and once opened, every picture shown changes the flag to the country
// its file name begins with.
class FlagWindowOwner final : public QObject, public FlagWindowCommands {
    Q_OBJECT
public:
    FlagWindowOwner(QWidget &window, WebClient &web, QString flagService, std::function<QString()> currentSource);
    ~FlagWindowOwner() override;

    void showFlagWindow() override;
    // A picture was shown: the flag follows it once the window was ever opened.
    void pictureShown();
    // The flag window is open and follows the picture window.
    bool mirrorTip() const { return m_mirrorTip; }
    FlagWindow *flagWindow() const { return m_flag; }
    // The first two letters of the file name without its folder and extension.
    static QString countryOf(const QString &source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followInfoWindow();

    QWidget &m_window;
    WebClient &m_web;
    QString m_flagService;
    std::function<QString()> m_currentSource;
    QPointer<FlagWindow> m_flag;
    bool m_mirrorTip = false;
    bool m_flagWindowUsed = false;
};
