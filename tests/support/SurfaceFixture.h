#pragma once
// A window's picture subsystems on real (offscreen) widgets: the navigator with its list,
// the pens, the display surface, the window behaviours and the picture loader with its web
// pictures (on a stand-in web client). The hosts record what is asked of the rest of the window.
#include "FakeWebClient.h"
#include "Fakes.h"

#include "config/StartupFacts.h"
#include "content/Navigator.h"
#include "web/WebPictures.h"
#include "window/DisplaySurface.h"
#include "window/FlowView.h"
#include "window/ImageBox.h"
#include "window/Pens.h"
#include "window/PictureLoader.h"
#include "window/PictureView.h"
#include "window/WindowBehaviours.h"

#include <QStringList>
#include <QWidget>

struct SurfaceFixture : SurfaceHost, PictureHost {
    QStringList calls;
    bool autoScrolling = false;

    // Records what the click's action word starts, among the other calls.
    struct ActionLauncher final : ProcessLauncher {
        QStringList &calls;
        explicit ActionLauncher(QStringList &c) : calls(c) {}
        bool start(const QString &program, const QStringList &arguments, WindowStyle) override
        {
            calls << QStringLiteral("action ") + (QStringList{program} + arguments).join(u' ');
            return true;
        }
    };
    ActionLauncher actionLauncher{calls};

    StartupFacts facts;
    FakeLauncher launcher;
    FakeSystemInfo system;
    FakeSettings settings;
    Navigator nav{launcher, settings, QStringLiteral("http://site/splash.png")};
    const ContentList &list = nav.list();
    Pens pens;
    QWidget window;
    PictureView *pictureBox = new PictureView(&window);
    ImageBox *thumbnailBox = new ImageBox(&window);
    DisplaySurface surface{facts, nav, pens, system, actionLauncher, window, *pictureBox, *thumbnailBox, *this};
    WindowBehaviours behaviours{window, *pictureBox, *thumbnailBox, surface};
    FlowView *flowView = new FlowView(&window);
    FakeWebClient web;
    WebPictures webPictures{web};
    PictureLoader loader{nav, surface, *flowView, webPictures, *this};

    SurfaceFixture()
    {
        thumbnailBox->hide();
        QObject::connect(&surface, &DisplaySurface::slideOffRequested, &surface,
                         [this] { calls << QStringLiteral("slide off"); });
        QObject::connect(&loader, &PictureLoader::pictureReplaced, &loader,
                         [this] { calls << QStringLiteral("hide text"); });
        QObject::connect(&loader, &PictureLoader::captionChanged, &loader,
                         [this](const QString &caption) { calls << QStringLiteral("caption ") + caption; });
        // As in the window: the loader shows what the navigator announces, and the surface fits it.
        QObject::connect(&nav, &Navigator::currentShown, &nav, [this](const QString &source, Navigator::ShowFit fit) {
            if (fit != Navigator::ShowFit::FitOnly)
                loader.loadPicture(source);
            if (fit != Navigator::ShowFit::NoFit)
                surface.fitWindow();
        });
    }

    // Surface host
    void endProgram() override { calls << QStringLiteral("end"); }
    void refreshCaption() override {}
    bool endAutoScroll() override { return std::exchange(autoScrolling, false); }
    void showWindowMenu(const QPoint &) override { calls << QStringLiteral("menu"); }

    // Picture host: "%x%" expands to "expanded"; "%iHour%" fails to expand.
    std::optional<QString> fillVariables(const QString &text) override
    {
        if (text.contains(QLatin1String("%iHour%")))
            return std::nullopt;
        return QString(text).replace(QLatin1String("%x%"), QLatin1String("expanded"));
    }
};
