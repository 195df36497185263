// Word rules, the break of a long phrase, the count of words and letters, and accent folding.

#include "support/GameFixture.h"

#include <QTest>

namespace {
const QString kLength = QStringLiteral("Word Length Error. Please correct...");
const QString kCharacter = QStringLiteral(
    "Character Entry Error. Use alphabetic characters A through Z only and a space between words as required. "
    "Please correct...");
const QString kFirst = QStringLiteral(
    "First Character Error. A space character cannot be the first character in a word or phrase. Please "
    "correct...");
const QString kLast = QStringLiteral(
    "Last Character Error. A space character cannot be the last character in a word or phrase. Please "
    "correct...");
const QString kSpace = QStringLiteral(
    "Space Character Error. There cannot be two or more space characters in a row in a word or phrase. "
    "Please correct...");
const QString kMultiLine = QStringLiteral(
    "Multi-Line Error. The phrase entered cannot correctly fit into two lines of 26 characters or less per "
    "line. Please correct...");
} // namespace

class TestWordRules : public QObject {
    Q_OBJECT

private slots:
    void wordRules_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("message");  // empty: the word passes

        // Boundary rows build on 26 capitals, one line's width: 26 passes, 27 needs a break, and
        // 26, blank, 25 (52 in all) is the longest that passes.
        const QString a26(26, u'A');
        QTest::newRow("plain word") << "JAZZ" << QString();
        QTest::newRow("small letters") << "jazz" << QString();
        QTest::newRow("phrase") << "ROCK AND ROLL" << QString();
        QTest::newRow("one letter") << "Q" << QString();
        // An empty word fails the length rule, so the lower bound is one character, as the "one
        // letter" row shows.
        QTest::newRow("empty") << QString() << kLength;
        // 53 characters fail on length even though the blank at index 26 would allow a break, so
        // the length rule is reported before the multi-line rule.
        QTest::newRow("53 letters with a blank") << a26 + ' ' + QString(26, u'B') << kLength;
        QTest::newRow("trailing blank") << "JAZZ " << kLast;
        QTest::newRow("one blank") << " " << kFirst;
        QTest::newRow("leading blank") << " JAZZ" << kFirst;
        QTest::newRow("two blanks") << "ROCK  AND ROLL" << kSpace;
        QTest::newRow("hyphens") << "ROCK-AND-ROLL" << kCharacter;
        // Both a hyphen and a double blank are present, and only the character message is
        // expected, so the character rule is checked before the space rule.
        QTest::newRow("hyphen before two blanks") << "A-  B" << kCharacter;
        QTest::newRow("character rule before the first-blank rule") << " 1" << kCharacter;
        QTest::newRow("digit") << "R2D2" << kCharacter;
        QTest::newRow("tab") << "A\tB" << kCharacter;
        // Accented letters that have a single-unit base letter pass; those outside the accepted
        // table fail as character errors.
        QTest::newRow("CAFE with acute") << "CAFÉ" << QString();
        QTest::newRow("cafe small") << "café" << QString();
        QTest::newRow("STRASSE with sharp s") << "STRAßE" << QString();
        QTest::newRow("OEUVRE ligature") << "ŒUVRE" << QString();
        QTest::newRow("fi ligature") << QString::fromUtf16(u"\uFB01NE") << QString();
        QTest::newRow("y diaeresis") << "ÿ" << QString();
        QTest::newRow("SMORREBROD") << "SMØRREBRØD" << kCharacter;
        // The combining accent is a separate code unit after a plain E, so it is judged alone and
        // rejected.
        QTest::newRow("combining accent") << QString::fromUtf16(u"CAFE\u0301") << kCharacter;
        // The emoji is a surrogate pair, two code units, neither of which is an accepted letter.
        QTest::newRow("emoji") << QString::fromUtf16(u"CAT\U0001F431") << kCharacter;
        QTest::newRow("26 letters") << a26 << QString();
        QTest::newRow("27 letters") << a26 + 'A' << kMultiLine;
        QTest::newRow("26, blank, 25") << a26 + ' ' + QString(25, u'B') << QString();
        QTest::newRow("26, blank, 26 (53)") << a26 + ' ' + a26 << kLength;
        // The only blank sits at index 27, so any first line would hold 27 characters.
        QTest::newRow("27, blank, 5") << a26 + "A BBBBB" << kMultiLine;
        QTest::newRow("40 characters, blank at 30") << QString(29, u'C') + ' ' + QString(10, u'D') << kMultiLine;
        // Accented letters count one each toward the 52 limit, the same as plain letters.
        QTest::newRow("52 accented letters with a blank") << QString(26, u'é') + ' ' + QString(25, u'É') << QString();
    }
    void wordRules()
    {
        QFETCH(QString, word);
        QFETCH(QString, message);
        GameFixture f;
        // A copy of the preferences is taken so the run can confirm that checking a word changes
        // no stored state.
        const ThePrefsStruct before = f.game.ps;

        // With the second argument false the verdict is unchanged, but nothing may reach the log.
        QCOMPARE(f.game.iswordok(word, false), message.isEmpty());
        QCOMPARE(f.log.entries(), QStringList());  // no messages when none are asked for

        QCOMPARE(f.game.iswordok(word, true), message.isEmpty());
        // With messages on, exactly one entry is logged, the message text prefixed by "message ".
        QCOMPARE(f.log.entries(), message.isEmpty() ? QStringList() : QStringList{"message " + message});
        QVERIFY(f.game.ps == before);
        // Checking a word never stores it; theword stays empty after both calls.
        QCOMPARE(f.game.theword, QString());
    }

    void longPhraseBreak_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<bool>("divisible");
        QTest::addColumn<qint64>("position");
        // The returned position is the index just past the chosen blank, where the second line
        // starts: blanks at 3, 9, 15, 19 and 25 leave the one at 25 as the rightmost that keeps
        // line one within 26, giving 26.
        QTest::newRow("rightmost fitting blank") << "THE QUICK BROWN FOX JUMPS OVER" << true << qint64(26);
        QTest::newRow("no blank") << QString(30, u'X') << false << qint64(0);
        QTest::newRow("blank too far right") << QString(29, u'C') + ' ' + QString(10, u'D') << false << qint64(0);
        QTest::newRow("26 + 25") << QString(26, u'A') + ' ' + QString(25, u'B') << true << qint64(27);
        QTest::newRow("short phrase: rightmost blank") << "NEW YORK CITY" << true << qint64(9);
        // The blank at 2 fits, but the 27 C's after it overflow the second line, so no break
        // exists.
        QTest::newRow("second line too long") << "AB " + QString(27, u'C') << false << qint64(0);
        // The blank at 27 would make line one 27 long, so the one at 21 is taken; line two then
        // runs from 22 to 48, exactly 26.
        QTest::newRow("Praising") << "PRAISING WHAT IS LOST MAKES THE REMEMBRANCE DEAR" << true << qint64(22);
    }
    void longPhraseBreak()
    {
        QFETCH(QString, phrase);
        QFETCH(bool, divisible);
        QFETCH(qint64, position);
        // The position is an in-out argument; every row expects it overwritten, with 0 whenever
        // the phrase cannot be divided.
        qint64 breakPosition = 27;
        QCOMPARE(Game::islongphrasedivisible(phrase, breakPosition), divisible);
        QCOMPARE(breakPosition, position);
    }

    void parseWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<qint64>("words");
        QTest::addColumn<QList<qint64>>("counts");  // the first entries of numberofletters
        QTest::newRow("three words") << "NEW YORK CITY" << qint64(3) << QList<qint64>{3, 4, 4, 9};
        // A trailing blank counts no extra word, yet the slot after it is still reset to 0 rather
        // than left at 9.
        QTest::newRow("trailing blank") << "JAZZ " << qint64(1) << QList<qint64>{4, 0, 9};
        QTest::newRow("two-letter, blank, one-letter") << "AB C" << qint64(2) << QList<qint64>{2, 1, 9};
        // An empty word still counts as one word of zero letters.
        QTest::newRow("empty") << QString() << qint64(1) << QList<qint64>{0, 9};
        // CAFÉ counts as four letters, so each accented letter is one letter.
        QTest::newRow("accented letters count") << "CAFÉ AU LAIT" << qint64(3) << QList<qint64>{4, 2, 4, 9};
    }
    void parseWords()
    {
        QFETCH(QString, word);
        QFETCH(qint64, words);
        QFETCH(QList<qint64>, counts);
        GameFixture f;
        f.game.numberofletters.fill(9);  // what earlier words left behind
        f.game.theword = word;
        f.game.parsewords();
        QCOMPARE(f.game.numberofwords, words);
        // Entries beyond the words found must keep the 9 from the fill, showing parsewords writes
        // only the slots it needs.
        for (qsizetype i = 0; i < counts.size(); ++i)
            QCOMPARE(f.game.numberofletters[i], counts[i]);
    }

    // Every accented letter the rules accept folds to its base letter, in both cases where it has
    // two, and passes the rules as a word of its own.
    void foldingOfEveryAcceptedLetter_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("base");
        const struct { const char16_t *chars; const char *base; } groups[] = {
            {u"ÄÅáàâäãåÆæÀÃÂÁ", "A"}, {u"Çç", "C"},  {u"éèêëÉÊËÈ", "E"}, {u"\uFB01\uFB02", "F"},
            {u"íìîïÍÎÏÌ", "I"},       {u"ñÑ", "N"},  {u"ÖóòôöõÕŒœÓÔÒ", "O"}, {u"ß", "S"},
            {u"úùûüÜÚÛÙ", "U"},       {u"ÿŸ", "Y"},
        };
        // Each group lists 14, 2, 8, 2, 8, 2, 12, 1, 8 and 2 letters, 59 in all, which must equal
        // the table size so every table entry gets its own row.
        int total = 0;
        for (const auto &g : groups) {
            for (const QChar c : QString::fromUtf16(g.chars)) {
                // Row names use the code point, since many of these letters would print poorly in
                // test output.
                QTest::addRow("U+%04X", c.unicode()) << QString(c) << QString::fromLatin1(g.base);
                ++total;
            }
        }
        QCOMPARE(total, int(specialCharsTable().size()));
    }
    void foldingOfEveryAcceptedLetter()
    {
        QFETCH(QString, character);
        QFETCH(QString, base);
        GameFixture f;
        QCOMPARE(Game::getbasechar(character), base);
        QVERIFY(f.game.SpecialChars.contains(character));
        QVERIFY(f.game.isallowableletter(character));
        QVERIFY(f.game.iswordok(character, false));
        // Capitalising must keep an accepted letter accepted and folding to the same base letter.
        QVERIFY(f.game.iswordok(toCapitals(character), false));
        QCOMPARE(Game::getbasechar(toCapitals(character)), base);
        // Capitalising keeps one character as one character, including ß and the ligatures.
        QCOMPARE(toCapitals(character).size(), 1);
    }

    void foldingOfOtherCharacters_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("base");
        QTest::newRow("capital stays") << "Q" << "Q";
        QTest::newRow("small to capital") << "m" << "M";
        QTest::newRow("z") << "z" << "Z";
        // Letters outside the table pass through folding unchanged even though the word rules
        // reject them.
        QTest::newRow("O stroke unchanged") << "Ø" << "Ø";
        QTest::newRow("S caron unchanged") << "Š" << "Š";
        QTest::newRow("digit unchanged") << "7" << "7";
        QTest::newRow("blank unchanged") << " " << " ";
    }
    void foldingOfOtherCharacters()
    {
        QFETCH(QString, character);
        QFETCH(QString, base);
        QCOMPARE(Game::getbasechar(character), base);
    }

    void allowableLetters_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("A") << "A" << true;
        QTest::newRow("z") << "z" << true;
        QTest::newRow("blank") << " " << false;
        QTest::newRow("O stroke") << "Ø" << false;
        QTest::newRow("Y acute") << "Ý" << false;
        QTest::newRow("digit") << "5" << false;
        // An empty string is not a letter.
        QTest::newRow("empty") << QString() << false;
    }
    void allowableLetters()
    {
        QFETCH(QString, character);
        QFETCH(bool, allowed);
        GameFixture f;
        QCOMPARE(f.game.isallowableletter(character), allowed);
    }

    void accentTables()
    {
        const QStringList chars = specialCharsTable();
        const QStringList uppers = specialUppersTable();
        QCOMPARE(chars.size(), 59);
        QCOMPARE(uppers.size(), 30);
        // Indices 24 and 25 follow from the group order above: 14 A forms, 2 C forms and 8 E forms
        // come first.
        QCOMPARE(chars[24], QString::fromUtf16(u"\uFB01"));
        QCOMPARE(chars[25], QString::fromUtf16(u"\uFB02"));
        QCOMPARE(uppers[12], QString::fromUtf16(u"\uFB02"));
        // The capital table holds the fl ligature but not the fi ligature, while ß appears in both
        // tables.
        QVERIFY(!uppers.contains(QString::fromUtf16(u"\uFB01")));
        QVERIFY(chars.contains(QStringLiteral("ß")) && uppers.contains(QStringLiteral("ß")));
        // Each accented capital's cell stands for a letter the rules accept.
        for (const QString &u : uppers)
            QVERIFY2(chars.contains(u), qPrintable(u));
    }

    void capitalsOneCharacterAtATime()
    {
        // Capitals are made per character, so ß and the ligature survive rather than expanding,
        // and the string length never changes.
        QCOMPARE(toCapitals(QStringLiteral("straße")), QStringLiteral("STRAßE"));
        QCOMPARE(toCapitals(QString::fromUtf16(u"\uFB01ne")), QString::fromUtf16(u"\uFB01NE"));
        QCOMPARE(toCapitals(QStringLiteral("ÿ café")), QStringLiteral("Ÿ CAFÉ"));
    }
};

// QTEST_GUILESS_MAIN supplies main with a core application object and no widgets, then runs every
// private slot as a test.
QTEST_GUILESS_MAIN(TestWordRules)
#include "tst_wordrules.moc"
