// The built-in catalogue: every list checked against the catalogue's own table, and the
// non-repeating pick of its words.

#include "support/GameFixture.h"
#include "support/TestResources.h"
#include "support/WindowFixture.h"
#include "words/BuiltinCatalogue.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// One row of the expected catalogue. The three style counts must add up to entries, because every
// word falls into exactly one style and all of them are counted; for example, Clothing has 50 + 23
// = 73.
struct Row {
    int index;
    const char *caption;
    const char *picture;
    int entries;
    int fields;  // 1 word; 2 word and information; 3 word, information and hint
    int capitals;
    int small;
    int mixed;
};

// Captions, pictures, entry counts, fields and letter styles of the 73 categories.
const Row kTable[] = {
        {0, "Anatomy", "r2149", 58, 1, 58, 0, 0},
        {1, "Animals", "r2137", 78, 1, 78, 0, 0},
        {2, "Artists", "r2147", 31, 1, 31, 0, 0},
        {3, "Astronauts", "r2188", 60, 2, 0, 0, 60},
        {4, "Astronomy", "r2134", 45, 2, 45, 0, 0},
        {5, "Authors", "r2144", 63, 2, 63, 0, 0},
        {6, "Baseball Teams", "r2156", 30, 1, 30, 0, 0},
        {7, "Basketball Teams", "r2157", 30, 1, 30, 0, 0},
        {8, "Best Actors", "r2177", 86, 2, 86, 0, 0},
        {9, "Best Actresses", "r2175", 80, 2, 80, 0, 0},
        {10, "Best Pictures", "r2176", 84, 2, 84, 0, 0},
        {11, "Birds", "r2139", 62, 1, 62, 0, 0},
        {12, "Black Lives Matter", "BlackLivesMatter", 43, 2, 0, 0, 43},
        {13, "Books", "Books", 43, 2, 43, 0, 0},
        {14, "Canada", "r2160", 35, 1, 35, 0, 0},
        {15, "Cars", "r2152", 78, 1, 78, 0, 0},
        {16, "Cartoons and Comics", "r2142", 49, 1, 49, 0, 0},
        {17, "Chess", "r2191", 32, 1, 0, 32, 0},
        {18, "Christmas", "r2171", 61, 1, 61, 0, 0},
        {19, "Cities", "r2141", 85, 2, 85, 0, 0},
        {20, "Clothing", "r2182", 73, 1, 0, 50, 23},
        {21, "Colors", "r2170", 70, 1, 70, 0, 0},
        {22, "Composers", "r2133", 56, 2, 56, 0, 0},
        {23, "Computer Buzzwords", "r2138", 82, 1, 82, 0, 0},
        {24, "Confusing Pairs", "ConfusingPairs", 32, 1, 0, 0, 32},
        {25, "Constellations", "r2161", 88, 1, 88, 0, 0},
        {26, "Cosmetics Aisle", "r2183", 41, 1, 0, 28, 13},
        {27, "Cosmology", "r2194", 32, 2, 1, 0, 31},
        {28, "Countries", "r2131", 208, 2, 208, 0, 0},
        {29, "Country Music", "r2186", 132, 1, 132, 0, 0},
        {30, "Desserts", "r2162", 79, 1, 79, 0, 0},
        {31, "Dinosaurs", "r2148", 77, 1, 77, 0, 0},
        {32, "Dogs", "r2196", 127, 1, 0, 0, 127},
        {33, "Elements", "r2189", 118, 2, 0, 0, 118},
        {34, "First Ladies", "r2181", 47, 3, 0, 0, 47},
        {35, "Football Teams", "r2159", 32, 1, 32, 0, 0},
        {36, "Fruits", "r2173", 47, 1, 47, 0, 0},
        {37, "Hard High School Words", "HardHighSchoolWords", 99, 1, 0, 0, 99},
        {38, "Hard Words", "r2166", 74, 2, 74, 0, 0},
        {39, "Hockey Teams", "r2158", 30, 1, 30, 0, 0},
        {40, "Insects", "r2168", 62, 1, 62, 0, 0},
        {41, "Islands", "r2163", 46, 2, 46, 0, 0},
        {42, "Jazz", "r2187", 47, 1, 47, 0, 0},
        {43, "Jewelry", "r2185", 35, 1, 0, 34, 1},
        {44, "Jobs", "r2190", 157, 1, 0, 0, 157},
        {45, "Magazines", "r2167", 237, 1, 237, 0, 0},
        {46, "Mars", "r2195", 29, 2, 0, 0, 29},
        {47, "Monsters", "r2153", 23, 1, 23, 0, 0},
        {48, "Musical Instruments", "r2135", 37, 1, 37, 0, 0},
        {49, "Mythology", "r2143", 71, 2, 71, 0, 0},
        {50, "Olympic Events", "r2145", 62, 1, 0, 62, 0},
        {51, "Operas", "r2140", 46, 2, 46, 0, 0},
        {52, "Planets", "r2179", 12, 2, 12, 0, 0},
        {53, "Presidents", "r2132", 46, 2, 46, 0, 0},
        {54, "Religion", "r2154", 67, 1, 67, 0, 0},
        {55, "Rock and Roll", "r2128", 187, 1, 187, 0, 0},
        {56, "Rocks and Minerals", "r2169", 91, 1, 91, 0, 0},
        {57, "Scientists", "r2192", 35, 2, 0, 0, 35},
        {58, "Shakespeare", "r2174", 30, 1, 30, 0, 0},
        {59, "Shakespearean Phrases", "r2197", 48, 2, 0, 0, 48},
        {60, "Star Trek", "r2178", 78, 1, 78, 0, 0},
        {61, "States", "r2129", 50, 2, 50, 0, 0},
        {62, "State Capitals", "r2130", 50, 2, 50, 0, 0},
        {63, "Street Signs", "r2150", 66, 1, 66, 0, 0},
        {64, "Television Shows", "r2136", 193, 1, 193, 0, 0},
        {65, "Tools", "r2151", 61, 1, 61, 0, 0},
        {66, "Toys and Games", "r2184", 78, 1, 0, 68, 10},
        {67, "Trees", "r2164", 111, 1, 111, 0, 0},
        {68, "Universities", "r2193", 92, 1, 3, 0, 89},
        {69, "Vegetables", "r2172", 43, 1, 43, 0, 0},
        {70, "Vice Presidents", "r2155", 49, 2, 49, 0, 0},
        {71, "Weather", "r2165", 64, 1, 64, 0, 0},
        {72, "Women in History", "r2180", 143, 2, 8, 0, 135},
};

// Classifies a whole word: Capitals is tested first, so a word equal to its upper-case form, like
// "Q" or "ABDOMEN", counts as Capitals. "attack" counts as Small, and "Actinium" as Mixed.
enum class Style { Capitals, Small, Mixed };
Style styleOf(const QString &word)
{
    if (word == word.toUpper())
        return Style::Capitals;
    if (word == word.toLower())
        return Style::Small;
    return Style::Mixed;
}

// Accepts only printable ASCII from space (0x20) to '~' (0x7E), so tabs, line breaks and accented
// letters fail. An empty string passes, so callers check emptiness separately.
bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

} // namespace

class TestBuiltinCatalogue : public QObject {
    Q_OBJECT

private slots:
    // One row per category, tagged with a zero-padded index, for example "05 Authors" and "52
    // Planets", so the tags sort in catalogue order.
    void everyList_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kTable)); ++i)
            QTest::addRow("%02d %s", kTable[i].index, kTable[i].caption) << i;
    }
    void everyList()
    {
        QFETCH(int, row);
        const Row &r = kTable[row];
        GameFixture f;
        f.game.fillBuiltInCatalogue();
        // The count is checked in every row, so a catalogue that grows or shrinks fails in each of
        // them.
        QCOMPARE(f.game.NumBuiltinCategories, qint64(73));
        // The caption must agree in two places: the game's caption list and the words table.
        QCOMPARE(f.game.BuiltInCategories.at(r.index), QString::fromUtf8(r.caption));
        QCOMPARE(QString::fromUtf8(words::kBuiltinCategories[r.index].caption), QString::fromUtf8(r.caption));

        // The category's picture: the file of its name, ".png" but for the one without extension.
        const QString pictureFile =
            QString::fromUtf8(r.picture) + (qstrcmp(r.picture, "BlackLivesMatter") == 0 ? "" : ".png");
        // One picture per category, held in the same order as the captions.
        QCOMPARE(f.game.BuiltInPictures.size(), qsizetype(73));
        const QImage picture = f.game.BuiltInPictures.at(r.index).image();
        QVERIFY2(!picture.isNull(), qPrintable(pictureFile));
        // The pixel at (1,1) must match the colour that testresources gives for that file name,
        // which ties each category to its own picture.
        QCOMPARE(picture.pixelColor(1, 1), testresources::pictureColour(pictureFile));

        // The table's list member is a pointer to a member of GameState, applied here to the
        // fixture's game to reach that category's list.
        const QStringList &list = f.game.*words::kBuiltinCategories[r.index].list;
        QCOMPARE(int(list.size()), r.entries);
        // Letters only, in words separated by single blanks; leading, trailing or doubled blanks,
        // digits and punctuation all fail.
        const QRegularExpression wordShape(QStringLiteral("^[A-Za-z]+( [A-Za-z]+)*$"));
        int capitals = 0, small = 0, mixed = 0;
        for (const QString &entry : list) {
            // split keeps empty parts, so "OX||Pulls a cart." gives three fields, and any extra
            // '|' raises the count so the entry fails the field check.
            const QStringList fields = entry.split(QLatin1Char('|'));
            QVERIFY2(fields.size() == r.fields, qPrintable(entry));
            const QString &word = fields[0];
            QVERIFY2(wordShape.match(word).hasMatch(), qPrintable(entry));
            // A word must be 1 to 48 characters long.
            QVERIFY2(word.size() >= 1 && word.size() <= 48, qPrintable(entry));
            // The game's own word check must accept every built-in word; any complaint it logs is
            // caught at the end.
            QVERIFY2(f.game.iswordok(word, false), qPrintable(entry));
            switch (styleOf(word)) {
            case Style::Capitals: ++capitals; break;
            case Style::Small: ++small; break;
            case Style::Mixed: ++mixed; break;
            }
            if (r.fields >= 2) {
                // The information field must not be blank and must be at most 279 characters of
                // printable ASCII.
                QVERIFY2(!fields[1].trimmed().isEmpty() && fields[1].size() <= 279 && isAscii(fields[1]),
                         qPrintable(entry));
            }
            if (r.fields == 3) {
                // The hint field must not be blank and must be at most 83 characters of printable
                // ASCII.
                QVERIFY2(!fields[2].trimmed().isEmpty() && fields[2].size() <= 83 && isAscii(fields[2]),
                         qPrintable(entry));
            }
        }
        QCOMPARE(capitals, r.capitals);
        QCOMPARE(small, r.small);
        QCOMPARE(mixed, r.mixed);
        // An empty log confirms that no check along the way reported anything.
        QCOMPARE(f.log.entries(), QStringList());  // no word rule complained
    }

    void wholeCatalogue()
    {
        GameFixture f;
        f.game.fillBuiltInCatalogue();
        // shortest starts above any list size, and the comparisons are strict, so on a tie the
        // first category keeps the record.
        qsizetype total = 0, shortest = 1000, longest = 0;
        int shortestIndex = -1, longestIndex = -1;
        for (int i = 0; i < 73; ++i) {
            const qsizetype n = (f.game.*words::kBuiltinCategories[i].list).size();
            total += n;
            if (n < shortest) { shortest = n; shortestIndex = i; }
            if (n > longest) { longest = n; longestIndex = i; }
        }
        // 5123 is the sum of all 73 list sizes.
        QCOMPARE(total, qsizetype(5123));
        QCOMPARE(f.game.BuiltInCategories.at(shortestIndex), QStringLiteral("Planets"));
        QCOMPARE(shortest, qsizetype(12));
        QCOMPARE(f.game.BuiltInCategories.at(longestIndex), QStringLiteral("Magazines"));
        QCOMPARE(longest, qsizetype(237));
        QCOMPARE(f.game.BuiltInCategories.at(5), QStringLiteral("Authors"));
        QCOMPARE(f.game.BuiltInCategories.at(13), QStringLiteral("Books"));
        // The Colors category (index 21) uses the list member CatColorNames.
        QVERIFY(words::kBuiltinCategories[21].list == &GameState::CatColorNames);
        QCOMPARE(f.game.BuiltInPictures.size(), qsizetype(73));

        // Entries the catalogue is known by.
        QVERIFY(f.game.CatAnatomy.contains(QStringLiteral("ABDOMEN")));
        QVERIFY(f.game.CatChess.contains(QStringLiteral("attack")));
        QVERIFY(f.game.CatConfusingPairs.contains(QStringLiteral("Adverse Averse")));
        QVERIFY(f.game.CatStarTrek.contains(QStringLiteral("Q")));
        QVERIFY(f.game.CatStates.contains(QStringLiteral("ALABAMA|The capital of Alabama is Montgomery")));
        QVERIFY(f.game.CatStateCapitals.contains(QStringLiteral("MONTGOMERY|The capital of Alabama is Montgomery")));
        QVERIFY(f.game.CatElements.contains(QStringLiteral("Actinium|Actinium: Ac")));
        QVERIFY(f.game.CatShakespeareanPhrases.contains(
            QStringLiteral("O beauty till now I never knew thee|'O, beauty, till now I never knew thee!' - from Henry VIII")));
        QVERIFY(f.game.CatFirstLadies.contains(QStringLiteral(
            "Martha Washington|President: George Washington. First Lady: Martha Washington|Her husband was the first "
            "President.")));
        // Only the start of this entry is fixed, so any entry beginning with the phrase and '|' is
        // accepted.
        QVERIFY(std::any_of(f.game.CatShakespeareanPhrases.begin(), f.game.CatShakespeareanPhrases.end(),
                            [](const QString &e) { return e.startsWith(QStringLiteral("Praising what is lost makes the remembrance dear|")); }));
    }

    // Each row gives an entry and the word, information and hint it must split into; missing
    // fields come back empty.
    void entrySplit_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("information");
        QTest::addColumn<QString>("hint");
        QTest::newRow("word only") << "ABDOMEN" << "ABDOMEN" << "" << "";
        QTest::newRow("word and information") << "ALABAMA|The capital of Alabama is Montgomery" << "ALABAMA"
                                              << "The capital of Alabama is Montgomery" << "";
        QTest::newRow("three fields")
            << "Martha Washington|President: George Washington. First Lady: Martha Washington|Her husband was the first President."
            << "Martha Washington" << "President: George Washington. First Lady: Martha Washington"
            << "Her husband was the first President.";
        // An empty middle field stays empty, and the hint does not move up into the information
        // slot.
        QTest::newRow("empty information, a hint") << "OX||Pulls a cart." << "OX" << "" << "Pulls a cart.";
        // Blanks inside a field are kept; "Strong. " keeps its trailing space.
        QTest::newRow("blanks kept") << "OX|Strong. |x" << "OX" << "Strong. " << "x";
    }
    // Planets (index 52) is replaced by one entry, so a draw from it must return that entry's
    // fields.
    void entrySplit()
    {
        QFETCH(QString, entry);
        QFETCH(QString, word);
        QFETCH(QString, information);
        QFETCH(QString, hint);
        GameFixture f;
        f.game.fillBuiltInCatalogue();
        f.game.CatPlanets = QStringList{entry};
        // All three outputs start as "x", so each comparison proves that the field was
        // overwritten, with an empty string where the field is missing.
        QString w = QStringLiteral("x"), i = QStringLiteral("x"), h = QStringLiteral("x");
        f.game.getcategoryword(52, w, i, h);
        QCOMPARE(w, word);
        QCOMPARE(i, information);
        QCOMPARE(h, hint);
    }

    void noRepeatBeforeTheListIsUsedUp()
    {
        GameFixture f;
        f.game.fillBuiltInCatalogue();
        // Turning random logging off keeps the many draws below out of the log.
        f.platform.setLogRandom(false);
        QString w, i, h;
        QSet<QString> seen;
        for (int n = 0; n < 12; ++n) {
            f.game.getcategoryword(52, w, i, h);
            seen.insert(w + '|' + i);
        }
        // Planets has 12 entries, so 12 draws must give 12 distinct word-and-information pairs.
        QCOMPARE(seen.size(), 12);  // each Planets entry once
        // BuiltWords is left pointing at the list that was drawn from last.
        QVERIFY(f.game.BuiltWords == &f.game.CatPlanets);

        // Twelve calls give each position once; the thirteenth sets the marks free, so it may
        // give the twelfth's position, which is then used in the new cycle.
        QList<qint64> positions12;
        for (int n = 0; n < 12; ++n)
            positions12.append(f.game.getrandomcatword(52, 12));
        // Within a cycle no position repeats, so 12 draws from 12 give all 12 positions.
        QCOMPARE(QSet<qint64>(positions12.begin(), positions12.end()).size(), 12);
        const qint64 twelfth = positions12.last();
        const qint64 other = (twelfth + 1) % 12;
        f.platform.queueRandom({twelfth});
        // This call opens a new cycle, so even the position drawn last in the previous cycle is
        // allowed, and the queued value is taken as drawn.
        QCOMPARE(f.game.getrandomcatword(52, 12), twelfth);
        f.platform.queueRandom({twelfth, other});
        // That position is now used in the new cycle, so the queued repeat is rejected and the
        // next queued value is taken; for example, if the twelfth was 11, the result is 0.
        QCOMPARE(f.game.getrandomcatword(52, 12), other);

        // A big list: every position once in 237 draws.
        QSet<qint64> positions;
        // Switching to Magazines (index 45, 237 entries) starts a fresh cycle, and 237 draws then
        // cover every position once.
        for (int n = 0; n < 237; ++n)
            positions.insert(f.game.getrandomcatword(45, 237));
        QCOMPARE(positions.size(), 237);
    }

    void memoryFollowsOneCategoryAtATime()
    {
        GameFixture f;
        f.game.fillBuiltInCatalogue();
        // Every draw hits position 0 when it is free, so memory decides what comes.
        f.platform.queueRandom({0});
        QCOMPARE(f.game.getrandomcatword(52, 12), qint64(0));
        f.platform.queueRandom({0});
        // Memory follows the category index, so drawing from another category frees position 0
        // again.
        QCOMPARE(f.game.getrandomcatword(53, 46), qint64(0));       // another category starts afresh
        f.platform.queueRandom({0});
        QCOMPARE(f.game.getrandomcatword(52, 12), qint64(0));       // and back: afresh again
        f.platform.queueRandom({0});
        QCOMPARE(f.game.getrandomcatword(62, 50), qint64(0));
        f.platform.queueRandom({0});
        // Categories 61 and 62 both hold 50 entries, yet moving between them still starts afresh,
        // so the list size alone is not what memory keys on.
        QCOMPARE(f.game.getrandomcatword(61, 50), qint64(0));       // same size, other category: afresh
        // Staying in one category, a used position is not drawn again: 100 draws of 0 fall
        // back to the lowest free position.
        QList<qint64> zeros(100, 0);
        for (qint64 z : zeros)
            f.platform.queueRandom({z});
        QCOMPARE(f.game.getrandomcatword(61, 50), qint64(1));
    }

    // The window's start tables draw one word of every category to find the categories with
    // information texts, category 72 last: its pick goes on from there, so a first game in that
    // category cannot draw the word drawn at start until all the others have come.
    void startUpDrawLeavesCategory72Marked()
    {
        WindowFixture f;
        f.open();
        // Category 72 holds 143 entries, so its draws are logged as "random 0..142 = n"; opening
        // the window makes exactly one of them.
        const QStringList draws = f.log.only({QStringLiteral("random 0..142 = ")});
        QCOMPARE(draws.size(), 1);
        // The drawn position is the number after '='.
        const qsizetype drawnAtStart = draws.front().section(QLatin1Char('='), 1).trimmed().toLongLong();
        const words::WordEntry startEntry = words::splitWordEntry(f.window->CatWomenInHistory.at(drawnAtStart));
        f.platform.setLogRandom(false);
        QSet<QString> drawn;
        QString w, i, h;
        // 142 further draws, one fewer than the list size, complete the cycle that the start-up
        // draw began.
        for (int n = 0; n < 142; ++n) {
            f.window->getcategoryword(72, w, i, h);
            drawn.insert(w + '|' + i);
        }
        QCOMPARE(drawn.size(), 142);
        // The start-up word is never among them, because its position stays marked from start-up.
        QVERIFY(!drawn.contains(startEntry.word + '|' + startEntry.information));
    }

    // -1 and 73 lie just outside the valid indices 0 to 72.
    void indexOutsideTheCatalogueNeverReachesAnEmptyList_data()
    {
        QTest::addColumn<qint64>("category");
        QTest::newRow("-1") << qint64(-1);
        QTest::newRow("73") << qint64(73);
    }
    void indexOutsideTheCatalogueNeverReachesAnEmptyList()
    {
        QFETCH(qint64, category);
        GameFixture f;
        f.game.fillBuiltInCatalogue();
        QString w, i, h;
        // With no list drawn from yet, an out-of-range index falls back to Anatomy, the first
        // list.
        f.game.getcategoryword(category, w, i, h);   // no list chosen before: the first list stands in
        QVERIFY(f.game.CatAnatomy.contains(w));
        f.game.getcategoryword(52, w, i, h);
        // Once Planets has been used, an out-of-range index keeps drawing from Planets.
        f.game.getcategoryword(category, w, i, h);   // keeps the previous list
        QVERIFY(f.game.BuiltWords == &f.game.CatPlanets);
        QVERIFY(!w.isEmpty());
    }
};

// The test class is declared in this .cpp, so the generated moc file must be included for Q_OBJECT
// to link.
QTEST_MAIN(TestBuiltinCatalogue)
#include "tst_builtincatalogue.moc"
