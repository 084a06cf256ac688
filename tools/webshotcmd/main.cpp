// webshotcmd: one web page (or local HTML file) into a JPEG picture, from a shell.
//
//   webshotcmd /url ADDRESS /out FILE.jpg [/bxwidth W /bxheight H] [/width W /height H]
//              [/quality Q] [/timeout [=]SECONDS] [/waitimg SECONDS] [/engine N]
//
// /bxwidth and /bxheight size the browser window (1024 by 768; both below 0: the whole
// page); /width and /height keep that much of the page from its top left corner; /quality
// is the JPEG quality (80); /timeout bounds the whole page (15 seconds); /waitimg is the
// longest wait for a loaded page to settle. The picture is written whole or not at all.
// Exit status 0 when written, else the snapshot error number, 64 for a wrong command line.
#include "snapshot/ChromiumRenderer.h"
#include "snapshot/SnapshotComponent.h"
#ifdef KORVA_HAVE_WEBENGINE
#include "WebEngineRenderer.h"

#include <QApplication>
#endif

#include <QCoreApplication>
#include <QMap>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

constexpr int UsageError = 64;

const char Usage[] =
    "Usage: webshotcmd /url ADDRESS /out FILE.jpg [/bxwidth W /bxheight H] [/width W /height H]\n"
    "                  [/quality Q] [/timeout [=]SECONDS] [/waitimg SECONDS] [/engine N]\n";

int usage(const QString &problem)
{
    QTextStream err(stderr);
    if (!problem.isEmpty())
        err << "webshotcmd: " << problem << "\n";
    err << Usage;
    return UsageError;
}

// "=15" reads as 15, as the option has always been written.
bool number(QString text, double &value)
{
    if (text.startsWith(u'='))
        text.remove(0, 1);
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// Engine 0 is Qt WebEngine in this process where the tool was built with it; the headless
// browser serves engine 1, and engine 0 too without it.
RendererFactory toolRenderers()
{
    return [](int engine) -> std::unique_ptr<PageRenderer> {
#ifdef KORVA_HAVE_WEBENGINE
        if (engine == 0)
            return std::make_unique<WebEngineRenderer>();
#else
        Q_UNUSED(engine)
#endif
        return std::make_unique<ChromiumRenderer>();
    };
}

// Qt WebEngine needs the widget application, and with it a display; the headless browser
// needs neither, so without a display the tool still runs with engine 1.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
#ifdef KORVA_HAVE_WEBENGINE
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        WebEngineRenderer::prepareProcess();
        return std::make_unique<QApplication>(argc, argv);
    }
#endif
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
    QCoreApplication &app = *application;
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("/?"))) {
        std::fputs(Usage, stdout);
        return 0;
    }

    static const QStringList known{"/url",     "/out",   "/bxwidth", "/bxheight", "/width",
                                   "/height",  "/quality", "/timeout", "/waitimg",  "/engine"};
    QMap<QString, QString> options;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString name = args[i].toLower();
        if (!known.contains(name))
            return usage(QLatin1String("unknown option ") + args[i]);
        if (i + 1 >= args.size())
            return usage(args[i] + QLatin1String(" needs a value"));
        options[name] = args[i + 1];
    }
    const QString address = options.value(QStringLiteral("/url"));
    const QString out = options.value(QStringLiteral("/out"));
    if (address.isEmpty() || out.isEmpty())
        return usage(QStringLiteral("/url and /out are needed"));

    QMap<QString, double> values{{"/bxwidth", 1024}, {"/bxheight", 768}, {"/width", 0},  {"/height", 0},
                                 {"/quality", 80},   {"/timeout", 15},   {"/waitimg", 0}, {"/engine", 1}};
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (options.contains(it.key()) && !number(options.value(it.key()), it.value()))
            return usage(it.key() + QLatin1String(" needs a number"));
    }
    const int windowWidth = int(values["/bxwidth"]), windowHeight = int(values["/bxheight"]);
    const int width = int(values["/width"]), height = int(values["/height"]);
    const double timeoutSeconds = values["/timeout"], settleSeconds = values["/waitimg"];
    if (timeoutSeconds <= 0 || timeoutSeconds > 600 || settleSeconds < 0 || settleSeconds > 600)
        return usage(QStringLiteral("/timeout and /waitimg take seconds up to 600"));

    SnapshotComponent component(toolRenderers());
    const bool fullPage = windowWidth < 0 && windowHeight < 0;
    component.setFullPage(fullPage);
    component.setSnapDimension(fullPage ? 1024 : windowWidth, fullPage ? 768 : windowHeight);
    component.setRenderEngine(int(values["/engine"]));
    component.setJpegQuality(int(values["/quality"]));
    component.setTimeout(int(timeoutSeconds * 1000));
    component.setDelayTime(int(settleSeconds * 1000));
    if (!fullPage && width > 0 && height > 0)
        component.setClipRect(0, 0, width, height);
    if (!component.snapUrl(address) || !component.saveImage(out)) {
        QTextStream(stderr) << "webshotcmd: " << component.errorDescription() << "\n";
        return component.errorNumber();
    }
    QTextStream(stdout) << "written " << out << "\n";
    return 0;
}
