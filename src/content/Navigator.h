#pragma once
#include "content/ContentCommands.h"
#include "content/ContentList.h"

#include <QString>

class ProcessLauncher;

// What moving through the list asks of the window.
class NavigationHost {
public:
    virtual ~NavigationHost() = default;
    virtual void loadPicture(const QString &source) = 0;
    virtual void fitWindow() = 0;
    // The address shown when the list has become empty.
    virtual QString splashAddress() const = 0;
    // The caption names the entry now current (a window without a caption has nothing to do).
    virtual void refreshCaption() {}
};

// A slide transition takes over a step while its flag is on: it moves the two pictures, and
// asks the navigator to park the index when the animation starts and to move it when it ends.
class SlideTransition {
public:
    virtual ~SlideTransition() = default;
    // Where the incoming picture comes from: forward steps bring it in from the right or from
    // below, backward steps from the left or from above.
    enum Direction { FromRight = 0, FromLeft = 1, FromBelow = 2, FromAbove = 3 };
    // Ignored while a transition runs.
    virtual void slide(Direction direction) = 0;
    virtual bool running() const = 0;
    static bool forward(Direction direction) { return direction == FromRight || direction == FromBelow; }
};

// The content list and the place in it. The navigator alone moves the current index; every
// move that shows a picture ends in one place, which shows it, fits the window and runs
// the trigger command.
class Navigator final : public NavigationCommands {
public:
    Navigator(NavigationHost &host, ProcessLauncher &launcher) : m_host(host), m_launcher(launcher) {}

    ContentList &list() { return m_list; }
    const ContentList &list() const { return m_list; }
    int currentIndex() const { return m_list.currentIndex(); }
    QString currentSource() const override { return m_list.current().source; }

    void showPrevious() override;
    void showNext() override;
    void showFirst() override;
    void showLast() override;
    // Enter: the current entry once more, without a fit.
    void reloadCurrent() override;
    // Auto-scroll's step: the next entry, after the last the first; no trigger runs.
    void showNextWrapping();
    // "." and a number, as typed: goes to that picture (1-based, clamped) and empties the text.
    void goToNumber(QString &typed) override;
    // Removes the current entry (and, when asked, moves its file to the trash) and shows the next.
    void deleteCurrent(bool deleteFile) override;
    // Makes an entry current without showing it: list sources set it before they show, so
    // the picture's size is recorded on the entry it belongs to. Clamped to the list.
    void setCurrentIndex(int index);
    // A new list of one entry, current.
    void resetList(const QString &source);
    // What the current entry shows was replaced (a web page by its snapshot file).
    void setCurrentSource(const QString &source) { m_list.current().source = source; }

    // The command run after each step ("%1" the index, "%url" the source).
    const QString &triggerCommand() const override { return m_trigger; }
    void setTriggerCommand(const QString &command) override { m_trigger = command; }
    void runTrigger();

    // The slide-transition flags. Ctrl+F4 sets both, and switches neither off again.
    bool slideHorizontal() const { return m_slideHorizontal; }
    bool slideVertical() const override { return m_slideVertical; }
    void setSlideHorizontal(bool on) { m_slideHorizontal = on; }
    void setSlideVertical(bool on) { m_slideVertical = on; }
    void toggleSlideHorizontal() override { m_slideHorizontal = !m_slideHorizontal; }
    void toggleSlideVertical() override { m_slideVertical = !m_slideVertical; }
    void toggleBothSlides() override;
    // PgDn and PgUp with the vertical flag on slide up and down; without it they step.
    void slideOrShowNext() override;
    void slideOrShowPrevious() override;
    // Until a transition is installed, a flag that is on leaves the steps as plain steps.
    void setTransition(SlideTransition *transition) { m_transition = transition; }
    // A transition starts: at the end it leaves, the index is parked one beyond it, so the
    // step lands on the entry across the wrap. Returns the index of the incoming entry.
    int parkForSlide(bool forward);
    // A transition has ended: the index moves one step, wrapping at either end.
    void finishSlide(bool forward);

private:
    void showCurrent();
    bool slide(SlideTransition::Direction direction);
    bool transitionBusy() const;

    NavigationHost &m_host;
    ProcessLauncher &m_launcher;
    ContentList m_list;
    QString m_trigger;
    bool m_slideHorizontal = false;
    bool m_slideVertical = false;
    bool m_bothSlides = false;
    SlideTransition *m_transition = nullptr;
};
