// The keyword panel and the image search panel with fonts of different sizes: where the texts
// fit, a panel keeps its own size; where they do not, a control grows to its text (or its
// text wraps) and the panel grows to hold it. No text is cut, and no control sticks out of
// its panel.
#include "../content/FakeListHost.h"
#include "SurfaceFixture.h"

#include "base/Twips.h"
#include "channels/KeywordPanel.h"
#include "content/ListSources.h"
#include "panels/SearchPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

QSize twips(int width, int height)
{
    return {Twips::toPixelsX(width), Twips::toPixelsY(height)};
}

// Every text control of the panel shows its whole text inside the panel.
void checkTextsFit(QWidget &panel)
{
    const QRect inside(QPoint(0, 0), panel.size());
    for (QWidget *w : panel.findChildren<QWidget *>()) {
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        if (text.isEmpty())
            continue;
        const QString what = w->objectName() + u' ' + text;
        QVERIFY2(inside.contains(w->geometry()), qPrintable(what + QStringLiteral(" sticks out of the panel")));
        auto *label = qobject_cast<QLabel *>(w);
        if (label && label->wordWrap()) {
            QVERIFY2(w->height() >= label->heightForWidth(w->width()), qPrintable(what + QStringLiteral(" is cut below")));
        } else {
            QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(what + QStringLiteral(" is cut")));
            QVERIFY2(w->height() >= w->minimumSizeHint().height(), qPrintable(what + QStringLiteral(" is cut below")));
        }
    }
}

struct SearchFixture : SurfaceFixture {
    FakeListHost host{nav};
    ListSources &lists = host.listSources(nav);
    FakeSettings settings;
    SearchPanel panel{{window, *pictureBox, surface, lists, settings, system,
                       QStringLiteral("http://127.0.0.1:47411/mirror")}};
};

} // namespace

class TestPanelTexts : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QApplication::setFont(m_font); }

    void fonts_data()
    {
        QTest::addColumn<int>("pixelSize"); // 0: the system's font
        QTest::addColumn<bool>("ownSize");  // the panels keep their own sizes
        QTest::newRow("small font") << 8 << true;
        QTest::newRow("system font") << 0 << false;
        QTest::newRow("large font") << 20 << false;
    }
    void keywordPanel_data() { fonts_data(); }
    void keywordPanel()
    {
        QFETCH(int, pixelSize);
        QFETCH(bool, ownSize);
        useFont(pixelSize);
        QWidget window;
        window.resize(900, 700);
        KeywordPanel panel(&window);
        panel.startUp();
        const QSize size = panel.panelSize();
        if (ownSize)
            QCOMPARE(size, twips(4485, 2565));
        QVERIFY(size.width() >= twips(4485, 2565).width() && size.height() >= twips(4485, 2565).height());
        panel.showNoContent();
        QCOMPARE(panel.size(), size); // the message has its room already
        checkTextsFit(panel);
    }

    void searchPanel_data() { fonts_data(); }
    void searchPanel()
    {
        QFETCH(int, pixelSize);
        QFETCH(bool, ownSize);
        useFont(pixelSize);
        SearchFixture f;
        f.pictureBox->resize(1000, 800);
        f.surface.fitWindow();
        f.panel.openSearchPanel();
        if (ownSize)
            QCOMPARE(f.panel.size(), twips(5925, 2805));
        QVERIFY(f.panel.width() >= twips(5925, 2805).width() && f.panel.height() >= twips(5925, 2805).height());
        checkTextsFit(f.panel);
    }

private:
    void useFont(int pixelSize)
    {
        if (pixelSize == 0)
            return;
        QFont font = m_font;
        font.setPixelSize(pixelSize);
        QApplication::setFont(font);
    }
    const QFont m_font = QApplication::font();
};

QTEST_MAIN(TestPanelTexts)
#include "tst_paneltexts.moc"
