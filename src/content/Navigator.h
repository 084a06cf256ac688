#pragma once
#include <QString>

struct MirrorState;
class ProcessLauncher;

// What moving through the list asks of the window.
class NavigationHost {
public:
    virtual ~NavigationHost() = default;
    virtual void GetPictureURL(const QString &source) = 0;
    virtual void FitWindow() = 0;
    virtual void SlideContent(int direction) = 0;
    // The address shown when the list has become empty.
    virtual QString splashAddress() const = 0;
};

// Back, forward, first, last, go to a number, delete, and the trigger after each step.
class Navigator {
public:
    Navigator(MirrorState &state, NavigationHost &host, ProcessLauncher &launcher)
        : m_state(state), m_host(host), m_launcher(launcher) {}

    void Back_Click();
    void Forward_Click();
    void First();
    void Last();
    void AdvanceSlide(QString &ChannelNo);
    void DeleteCurrentEntry(bool bDeleteFile);
    void RunTrigger();

private:
    void showCurrent();

    MirrorState &m_state;
    NavigationHost &m_host;
    ProcessLauncher &m_launcher;
};
