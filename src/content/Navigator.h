#pragma once
#include "content/ContentList.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

class ProcessLauncher;
class SettingsStore;

// What the keys ask of the navigator.
class NavigationCommands {
public:
    virtual ~NavigationCommands() = default;
    virtual QString currentSource() const = 0;
    virtual void showPrevious() = 0;
    virtual void showNext() = 0;
    virtual void showFirst() = 0;
    virtual void showLast() = 0;
    virtual void reloadCurrent() = 0;
    virtual void goToNumber(const QString &typed) = 0;
    virtual void deleteCurrent(bool deleteFile) = 0;
    virtual void slideOrShowNext() = 0;
    virtual void slideOrShowPrevious() = 0;
    virtual bool slideVertical() const = 0;
    virtual void toggleSlideHorizontal() = 0;
    virtual void toggleSlideVertical() = 0;
    virtual void toggleBothSlides() = 0;
    virtual const QString &triggerCommand() const = 0;
    virtual void setTriggerCommand(const QString &command) = 0;
    // The share's trigger command for the keyword ("" for the default one).
    virtual QString shareTriggerCommand(const QString &keyword) const = 0;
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

// The content list and the place in it. The navigator alone moves the current index, and
// it alone says what the window shows: every step, and every list source once it has
// changed the list, ends in one announcement, currentShown. The steps then run the trigger
// command.
class Navigator final : public QObject, public NavigationCommands {
    Q_OBJECT
public:
    // How the window takes a show: it loads the picture and fits itself to it; it loads the
    // picture into the window as it is (Enter, a typed number, a drop before its end); or it
    // loads nothing and only fits itself to the picture it has (a drop or a folder search
    // that brought nothing to show).
    enum class ShowFit { Fit, NoFit, FitOnly };
    Q_ENUM(ShowFit)

    // The splash address is what an emptied list shows.
    Navigator(ProcessLauncher &launcher, const SettingsStore &settings, QString splashAddress)
        : m_launcher(launcher), m_settings(settings), m_splashAddress(std::move(splashAddress))
    {
    }

    // Read-only: every change to the list is asked for below, so the navigator alone writes it.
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
    // "." and a number, as typed: goes to that picture (1-based, clamped).
    void goToNumber(const QString &typed) override;
    // Removes the current entry (and, when asked, moves its file to the trash) and shows the next.
    void deleteCurrent(bool deleteFile) override;
    // Shows the current entry, after a list source changed the list; no trigger runs.
    void showCurrent(ShowFit fit = ShowFit::Fit);
    // Makes an entry current without showing it: list sources set it before they show, so
    // the picture's size is recorded on the entry it belongs to. Clamped to the list.
    void setCurrentIndex(int index);
    // A new list of one entry, current.
    void resetList(const QString &source);
    // The list becomes exactly these sources (none: the list is left alone); the index is
    // the caller's to set.
    void replaceList(const QStringList &sources);
    // The lines fill the list from its first slot on and end it; slots keep what else they
    // learnt. No lines leave the list alone.
    void loadLines(const QStringList &lines);
    // Adds a source after the last entry; a full list refuses it and returns false.
    bool append(const QString &source);
    // The next append becomes the first entry; the slots stay until then. endAppends() keeps
    // the one slot there was when nothing was appended.
    void startAppends() { m_list.lastIndex = -1; }
    void endAppends() { m_list.lastIndex = qMax<qint16>(m_list.lastIndex, 0); }
    // What the current entry shows was replaced (a web page by its snapshot file).
    void setCurrentSource(const QString &source) { setSourceAt(m_list.currentIndex(), source); }
    void setSourceAt(int index, const QString &source);
    // The window learnt the size of the picture the current entry shows, or its zoom.
    void recordShownSize(QSize twips);
    void recordZoom(int step, bool zoomed);

    // The command run after each step ("%1" the index, "%url" the source).
    const QString &triggerCommand() const override { return m_trigger; }
    void setTriggerCommand(const QString &command) override { m_trigger = command; }
    QString shareTriggerCommand(const QString &keyword) const override;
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
    // A slide transition is under way.
    bool slideRunning() const { return m_transition && m_transition->running(); }
    // Until a transition is installed, a flag that is on leaves the steps as plain steps.
    void setTransition(SlideTransition *transition) { m_transition = transition; }
    // A transition starts: at the end it leaves, the index is parked one beyond it, so the
    // step lands on the entry across the wrap. Returns the index of the incoming entry.
    int parkForSlide(bool forward);
    // A transition has ended: the index moves one step, wrapping at either end.
    void finishSlide(bool forward);

signals:
    // The window is to show source (the current entry's, or the splash address for a list
    // that was emptied), taking it as fit says.
    void currentShown(const QString &source, Navigator::ShowFit fit);
    // An entry was deleted and the one shown in its place announced: the caption names it,
    // also where the list is down to the one entry, which the picture's load leaves uncaptioned.
    void entryRemoved();

private:
    // A step's show: the current entry, fitted, then the trigger command.
    void showStep();
    bool slide(SlideTransition::Direction direction);
    bool transitionBusy() const;

    ProcessLauncher &m_launcher;
    const SettingsStore &m_settings;
    QString m_splashAddress;
    ContentList m_list;
    QString m_trigger;
    bool m_slideHorizontal = false;
    bool m_slideVertical = false;
    bool m_bothSlides = false;
    SlideTransition *m_transition = nullptr;
};
