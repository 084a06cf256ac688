// Engine 0 through our snapshot tool: what the tool is asked, and how each way it can end
// becomes a picture or a failure the error log can name. A small script stands in for the tool.
#include "snapshot/ToolRenderer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A stand-in tool: finds its "/out" path and its "/url", then runs the body with them in
// $out and $url.
QString writeTool(const QTemporaryDir &dir, const QString &body)
{
    const QString path = dir.filePath(QStringLiteral("webshotcmd"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\nout=; url=\nwhile [ $# -gt 0 ]; do\n"
            "  [ \"$1\" = /out ] && out=$2; [ \"$1\" = /url ] && url=$2; shift\ndone\n");
    f.write(body.toUtf8() + '\n');
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    return path;
}

} // namespace

class TestToolRenderer : public QObject {
    Q_OBJECT
private slots:
    void arguments_data()
    {
        QTest::addColumn<bool>("fullPage");
        QTest::addColumn<QStringList>("window");
        QTest::newRow("window") << false << QStringList{"/bxwidth", "1280", "/bxheight", "900"};
        QTest::newRow("full page: both sides below 0") << true << QStringList{"/bxwidth", "-1", "/bxheight", "-1"};
    }
    void arguments()
    {
        QFETCH(bool, fullPage);
        QFETCH(QStringList, window);
        RenderRequest request;
        request.viewport = QSize(1280, 900);
        request.fullPage = fullPage;
        request.settleMs = 2500;
        request.timeoutMs = 4001;
        const QStringList args = ToolRenderer::arguments(request, QStringLiteral("/url"), QStringLiteral("/t/shot.png"));
        for (qsizetype i = 0; i < args.size(); i += 2)
            QVERIFY2(args[i].startsWith(u'/'), qPrintable(args.join(u' ')));
        QVERIFY(args.join(u' ').contains(window.join(u' ')));
        QVERIFY(args.join(u' ').contains(QLatin1String("/engine 0")));
        // Whole seconds, rounded up, so the tool never gives up before the caller does.
        QVERIFY(args.join(u' ').contains(QLatin1String("/timeout 5")));
        QVERIFY(args.join(u' ').contains(QLatin1String("/waitimg 2.500")));
        // The address is a value, even when it looks like an option.
        QCOMPARE(args.mid(args.size() - 2), QStringList({"/url", "/url"}));
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("description");
        QTest::newRow("picture written") << "cp \"$PICTURE\" \"$out\"" << int(SnapshotError::None) << "";
        QTest::newRow("the page's own failure")
            << "echo 'engine chatter' >&2; echo 'webshotcmd: HTTP status 404' >&2; exit 4"
            << int(SnapshotError::LoadFailed) << "HTTP status 404";
        QTest::newRow("timed out inside the tool")
            << "echo 'webshotcmd: The page did not finish within 3 seconds' >&2; exit 3"
            << int(SnapshotError::TimedOut) << "The page did not finish within 3 seconds";
        QTest::newRow("success without a picture") << "exit 0" << int(SnapshotError::NoPicture)
                                                    << "The snapshot tool wrote no picture";
        QTest::newRow("not a picture") << "echo text > \"$out\"" << int(SnapshotError::NoPicture)
                                       << "The snapshot tool wrote no picture";
        QTest::newRow("an unknown exit status") << "exit 99" << int(SnapshotError::StartFailed)
                                                << "The snapshot tool failed";
        QTest::newRow("crashed") << "kill -SEGV $$" << int(SnapshotError::StartFailed) << "The snapshot tool crashed";
    }
    void outcomes()
    {
        QFETCH(QString, body);
        QFETCH(int, error);
        QFETCH(QString, description);
        QTemporaryDir dir;
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString picturePath = dir.filePath(QStringLiteral("given.png"));
        QVERIFY(picture.save(picturePath));
        qputenv("PICTURE", picturePath.toUtf8());

        ToolRenderer renderer(writeTool(dir, body));
        RenderRequest request;
        request.address = QStringLiteral("http://127.0.0.1:9/");
        const RenderResult result = renderer.render(request, nullptr);
        QCOMPARE(int(result.error), error);
        QCOMPARE(result.description, description);
        if (result.ok())
            QCOMPARE(result.image.convertToFormat(QImage::Format_RGB32), picture);
    }

    void missingTool()
    {
        ToolRenderer renderer(QStringLiteral("/nonexistent/webshotcmd"));
        const RenderResult result = renderer.render(RenderRequest{}, nullptr);
        QCOMPARE(result.error, SnapshotError::NoRenderer);
    }

    // A page given as text reaches the tool as a file address holding that text.
    void pageTextAsFile()
    {
        QTemporaryDir dir;
        const QString seen = dir.filePath(QStringLiteral("seen.html"));
        qputenv("SEEN", seen.toUtf8());
        ToolRenderer renderer(writeTool(dir, QStringLiteral("cp \"${url#file://}\" \"$SEEN\"; exit 7")));
        RenderRequest request;
        request.pageText = true;
        request.html = QStringLiteral("<p>caf\u00e9</p>");
        renderer.render(request, nullptr);
        QFile f(seen);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), request.html);
    }
};

QTEST_GUILESS_MAIN(TestToolRenderer)
#include "tst_toolrenderer.moc"
