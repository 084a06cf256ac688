#pragma once
// A window stand-in for the list sources: records what they ask of the window.
#include "Fakes.h"
#include "content/ListSources.h"
#include "content/Navigator.h"

#include <QMap>
#include <QStringList>

#include <memory>
#include <vector>

// What the list sources show goes through the navigator: the stand-in records its
// announcements as the window would take them.
class FakeListHost final : public ListHost, public SaveStripView, public ListSaving {
public:
    explicit FakeListHost(Navigator &navigator)
    {
        system.temp.clear(); // no copy file unless a test gives the folder
        m_shown = QObject::connect(&navigator, &Navigator::currentShown, &navigator,
                         [this](const QString &source, Navigator::ShowFit fit) {
                             if (fit != Navigator::ShowFit::FitOnly)
                                 calls << QStringLiteral("show:") + source;
                             if (fit != Navigator::ShowFit::NoFit)
                                 calls << QStringLiteral("fit");
                         });
    }
    // A host may go before its navigator does.
    ~FakeListHost() override { QObject::disconnect(m_shown); }

    QStringList calls;          // "show:<source>" and "fit", in order
    QStringList expanded;       // every text handed to fillVariables
    QMap<QString, QString> variables; // name -> value, replaced wherever they stand
    QString clipboard;
    QImage dropped;
    int dragTextHidden = 0;
    // What the list sources read of the system: the computer TESTBOX at 2026-03-03 09:30:15.
    FakeSystemInfo system;
    FakeClock clock;
    QString program;
    ListServices services() const { return {system, clock, program}; }
    // List sources that ask this stand-in for everything of the window; the stand-in keeps
    // them, so it can record what they announce.
    ListSources &listSources(Navigator &navigator)
    {
        auto &sources = *m_sources.emplace_back(
            std::make_unique<ListSources>(navigator, services(), *this, *this, *this));
        QObject::connect(&sources, &ListSources::filesDropped, &sources, [this] { ++dragTextHidden; });
        QObject::connect(&sources, &ListSources::bitmapDropped, &sources,
                         [this](const QImage &bitmap) { dropped = bitmap; });
        return sources;
    }
    QString lastName;
    bool stripFits = true;
    QString answer;
    QStringList asked;          // "prompt|title|proposed"
    QStringList strip;          // "name|selStart|selLength"
    int stripHidden = 0;
    QStringList saved;

    QStringList shown() const
    {
        QStringList out;
        for (const QString &c : calls)
            if (c.startsWith(QLatin1String("show:")))
                out << c.mid(5);
        return out;
    }
    int fits() const { return int(calls.count(QStringLiteral("fit"))); }

    std::optional<QString> fillVariables(const QString &text) override
    {
        expanded << text;
        if (text.contains(QLatin1String("%FAIL%")))
            return std::nullopt;
        QString filled = text;
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            filled.replace(it.key(), it.value());
        return filled;
    }
    QString clipboardText() const override { return clipboard; }
    std::optional<QString> promptText(const QString &prompt, const QString &title, const QString &proposed) override
    {
        asked << prompt + u'|' + title + u'|' + proposed;
        return answer;
    }

    // The save strip and where it saves
    QString lastListName() const override { return lastName; }
    bool fitsWindow() const override { return stripFits; }
    void open(const QString &name, qsizetype selStart, qsizetype selLength) override
    {
        strip << QStringLiteral("%1|%2|%3").arg(name).arg(selStart).arg(selLength);
    }
    void closeStrip() override { ++stripHidden; }
    void saveList(const QString &name) override { saved << name; }

private:
    QMetaObject::Connection m_shown;
    std::vector<std::unique_ptr<ListSources>> m_sources;
};

// The list as the window holds it: inside a navigator, which alone moves its current index.
struct NavigatedList final {
    FakeLauncher launcher;
    FakeSettings settings;
    Navigator nav{launcher, settings, QString()};
    const ContentList &list = nav.list();
};
