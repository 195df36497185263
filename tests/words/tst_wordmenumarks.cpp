// The chosen category's item in the Words menu, as the menu draws it: the check mark, and for a
// category whose words carry information texts, its information marker beside the mark.

#include "menus/MenuBar1.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QTest>

namespace {

struct IconColumn {
    int marker = 0;  // pixels of the information marker's colour
    int mark = 0;    // pixels of the menu's text colour: the check mark
};

// What the icon column of the item (the part of its row left of its caption) shows.
IconColumn iconColumnOf(QMenu *menu, QAction *item)
{
    menu->resize(menu->sizeHint());
    const QImage shot = menu->grab().toImage();
    const qreal density = shot.devicePixelRatio();
    const QRect row = menu->actionGeometry(item);
    const QRect column(row.left(), row.top(), row.height() + 8, row.height());
    const QColor marker = WindowFixture::pictureColour(QStringLiteral("TinyInfo.png"));
    const QColor text = menu->palette().color(QPalette::Text);
    const auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 48;
    };
    IconColumn seen;
    for (int y = int(column.top() * density); y < int((column.bottom() + 1) * density); ++y)
        for (int x = int(column.left() * density); x < int((column.right() + 1) * density); ++x) {
            const QColor c = shot.pixelColor(x, y);
            seen.marker += near(c, marker);
            seen.mark += near(c, text);
        }
    return seen;
}

} // namespace

class TestWordMenuMarks : public QObject {
    Q_OBJECT

private slots:
    // The chosen category shows the mark, and its marker when it has one; once another category
    // is chosen, the item shows its marker alone again, as it did before.
    void chosenCategoryShowsMarkAndMarker_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("information");
        QTest::newRow("Authors") << 5 << true;
        QTest::newRow("First Ladies") << 34 << true;
        QTest::newRow("Birds") << 11 << false;
    }
    void chosenCategoryShowsMarkAndMarker()
    {
        QFETCH(int, category);
        QFETCH(bool, information);
        WindowFixture f;
        f.start();
        Window1 &w = *f.window;
        MenuBar1 &m = w.menus();
        QAction *item = m.WordsMenu->actions().value(category + MenuBar1::kWordsMenuFixedEntries);
        QVERIFY(item);
        const int other = category == 0 ? 1 : 0;
        w.ps.wordsource = 3;
        w.ps.builtincatindex = other;
        w.checkthewordmenu();
        const qint64 iconBefore = item->icon().cacheKey();
        const IconColumn before = iconColumnOf(m.WordsMenu, item);
        QCOMPARE(before.marker > 0, information);

        w.ps.builtincatindex = category;
        w.checkthewordmenu();
        QVERIFY(item->isChecked());
        const IconColumn chosen = iconColumnOf(m.WordsMenu, item);
        QVERIFY2(chosen.mark > before.mark + 8, "no check mark");
        QCOMPARE(chosen.marker > 0, information);

        w.ps.builtincatindex = other;
        w.checkthewordmenu();
        QVERIFY(!item->isChecked());
        const IconColumn after = iconColumnOf(m.WordsMenu, item);
        QCOMPARE(after.mark, before.mark);
        QCOMPARE(after.marker, before.marker);
        QCOMPARE(item->icon().cacheKey(), iconBefore);

        // Marked twice over, it still gets its own icon back.
        w.ps.builtincatindex = category;
        w.checkthewordmenu();
        w.checkthewordmenu();
        w.ps.builtincatindex = other;
        w.checkthewordmenu();
        QCOMPARE(item->icon().cacheKey(), iconBefore);
    }
};

QTEST_MAIN(TestWordMenuMarks)
#include "tst_wordmenumarks.moc"
