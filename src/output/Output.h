#pragma once
#include "content/ListHost.h"
#include "platform/ScreenCapture.h"

#include <QObject>
#include <QString>

class Annotations;
class Clock;
class DisplaySurface;
class Navigator;
class Pens;
class PictureView;
class ProcessLauncher;
class QWidget;
class SaveStrip;
class SettingsStore;
class SystemInfo;

// Printing and mail.
class OutputCommands {
public:
    virtual ~OutputCommands() = default;
    virtual void printImage(double x, double y, double scale) = 0;
    virtual void mailPicture() = 0;
    virtual void mailImages(bool all) = 0;
};

// The window's outputs: the content list saved as a playlist, the picture printed, the list
// mailed or handed to the mail companion, and the desktop copied into the window.
class Output final : public QObject, public OutputCommands, public ListSaving {
    Q_OBJECT
public:
    struct Services {
        SettingsStore &settings;
        SystemInfo &system;
        Clock &clock;
        ProcessLauncher &launcher;
        QString programFolder;
        QString version;
    };
    struct Window {
        QWidget &window;
        PictureView &pictureBox;
        SaveStrip &saveStrip;
        Annotations &annotations;
        DisplaySurface &surface;
        Pens &pens;
    };
    Output(Services services, Window window, Navigator &navigator, ScreenCapture *screen = nullptr);

    // The save strip's save: the typed name, remembered whatever comes of it.
    void saveList(const QString &typed) override;
    QString lastListName() const override { return m_lastListName; }
    // "Korva Dovodi" in the user's documents folder.
    QString defaultListFolder() const;

    // The "desktop" start target; a target that copies nothing leaves the picture as it was.
    void grabDesktop(const QString &commandText);

    // Output commands
    void printImage(double x, double y, double scale) override;
    void mailPicture() override;
    void mailImages(bool all) override;

private:
    Services m_services;
    Window m_window;
    Navigator &m_navigator;
    QtScreenCapture m_ownScreen;
    ScreenCapture &m_screen;
    QString m_lastListName;
};
