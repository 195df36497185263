// Guesses, the end of a game, new games, the guess timer and the photo words, through the
// recording fakes.

#include "board/AreaContents.h"
#include "support/GameFixture.h"
#include "support/TestFiles.h"
#include "words/PhotoWords.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using testfiles::writeFile;

namespace {

QStringList flashes(int count)
{
    QStringList log;
    for (int i = 1; i <= count; ++i) {
        log << "repaint WordArea" << "play guessclick" << "wait 20" << "repaint WordArea" << "play guessclick";
        if (i < count)
            log << "wait 20";
    }
    return log;
}

QStringList guessFlash()
{
    return {"repaint GuessArea", "play guessclick", "wait 10", "repaint GuessArea", "play guessclick"};
}

qint64 letterNumber(char c) { return c - 'A' + 1; }

void markGuessed(Game &game, const char *letters)
{
    for (const char *c = letters; *c; ++c)
        game.letters[std::size_t(*c - 'A')] = 1;
}

} // namespace

class TestGuess : public QObject {
    Q_OBJECT

private slots:
    void letterOccurringSeveralTimesHitsOnce()
    {
        GameFixture f;
        f.startGame(QStringLiteral("BANANA"));
        f.platform.queueRandom({5});
        f.game.doguess(letterNumber('A'));
        QCOMPARE(f.log.entries(), (QStringList{"repaint WordArea", "mark LetterArea", "random 0..7 = 5",
                                              "play gotletter6", "repaint MessageArea"}));
        QCOMPARE(f.game.letters[0], qint64(1));
        QCOMPARE(std::count(f.game.letters.begin(), f.game.letters.end(), 1), 1);
        QCOMPARE(f.game.guesstogo, qint64(6));
    }

    void hitsAndWinsByBaseLetter_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("guesses");   // in order; the last one completes the word
        QTest::newRow("accented E") << "CAFÉ" << "CAFE";
        QTest::newRow("ligature OE") << "ŒUVRE" << "OUVRE";
        QTest::newRow("sharp s") << "STRAßE" << "STRAE";
        QTest::newRow("fi ligature") << QString::fromUtf16(u"\uFB01N") << "FN";
        QTest::newRow("phrase: blanks need no guess") << "NEW YORK CITY" << "NEWYORKCIT";
        QTest::newRow("small letters in the word") << "naïve" << "NAIVE";
    }
    void hitsAndWinsByBaseLetter()
    {
        QFETCH(QString, word);
        QFETCH(QString, guesses);
        GameFixture f;
        f.startGame(word);
        for (qsizetype i = 0; i < guesses.size(); ++i) {
            QVERIFY2(!f.game.ClickToContinueFlag, "won before the last letter");
            f.game.doguess(guesses[i].unicode() - 'A' + 1);
        }
        QVERIFY(f.game.ClickToContinueFlag);
        QCOMPARE(f.game.tempwins, qint64(1));
        QCOMPARE(f.game.guesstogo, qint64(6));  // no guess was a miss
        QCOMPARE(f.log.count(QStringLiteral("play missletter")), 0);
    }

    void refusedGuessChangesNothing_data()
    {
        QTest::addColumn<qint64>("letter");
        QTest::addColumn<qint64>("guessesLeft");
        QTest::newRow("used letter") << letterNumber('C') << qint64(3);
        QTest::newRow("no guess left") << letterNumber('X') << qint64(0);
        QTest::newRow("below A") << qint64(0) << qint64(3);
        QTest::newRow("above Z") << qint64(27) << qint64(3);
    }
    void refusedGuessChangesNothing()
    {
        QFETCH(qint64, letter);
        QFETCH(qint64, guessesLeft);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"));
        f.game.ps.timerchoice = 1;
        markGuessed(f.game, "C");
        f.game.guesstogo = guessesLeft;
        f.game.SecondsSinceGuess = 3;
        const auto letters = f.game.letters;
        f.game.doguess(letter);
        QCOMPARE(f.log.entries(), QStringList{"beep"});
        QCOMPARE(f.game.letters, letters);
        QCOMPARE(f.game.guesstogo, guessesLeft);
        QCOMPARE(f.game.SecondsSinceGuess, qint64(3));  // the timer keeps counting
    }

    void missSteps_data()
    {
        QTest::addColumn<qint64>("guessesBefore");
        QTest::addColumn<qint64>("faceBefore");
        QTest::addColumn<QStringList>("afterFlash");
        QTest::newRow("plain miss") << qint64(4) << qint64(0)
                                    << QStringList{"repaint GuessArea", "repaint HangArea", "repaint MessageArea"};
        QTest::newRow("one left: gasp") << qint64(2) << qint64(1)
                                        << QStringList{"repaint GuessArea", "repaint HangArea", "play gasp",
                                                       "repaint MessageArea"};
        QTest::newRow("none left: door drop, sad face at once")
            << qint64(1) << qint64(1)
            << QStringList{"repaint GuessArea", "play doordrop", "repaint FaceArea", "repaint HangArea"};
        QTest::newRow("none left, face already sad") << qint64(1) << qint64(-1)
                                                     << QStringList{"repaint GuessArea", "play doordrop", "repaint HangArea"};
    }
    void missSteps()
    {
        QFETCH(qint64, guessesBefore);
        QFETCH(qint64, faceBefore);
        QFETCH(QStringList, afterFlash);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"));
        f.game.guesstogo = guessesBefore;
        f.game.facestate = faceBefore;
        f.platform.queueRandom({2});
        f.game.doguess(letterNumber('Z'));
        const QStringList expected = QStringList{"repaint WordArea", "mark LetterArea", "random 0..10 = 2",
                                                 "play missletter3"} + guessFlash() + afterFlash;
        QCOMPARE(f.log.entries().mid(0, expected.size()), expected);
        QCOMPARE(f.game.guesstogo, guessesBefore - 1);
        if (guessesBefore == 1) {
            QCOMPARE(f.game.facestate, qint64(-1));
            QCOMPARE(f.log.count(QStringLiteral("repaint FaceArea")), faceBefore == -1 ? 0 : 1);  // never twice
            QVERIFY(f.game.ClickToContinueFlag);
        }
    }

    void endOfGameOrder_data()
    {
        QTest::addColumn<bool>("won");
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<bool>("allSpeech");  // spell, word, phrase and information all on
        QTest::addColumn<QStringList>("expected");

        const QStringList winStart{"repaint WordArea", "mark LetterArea", "random 0..7 = 0", "play gotletter",
                                   "timer off", "repaint TimerArea", "mark MessageArea", "repaint ScoreArea",
                                   "repaint FaceArea", "random 0..1 = 1", "play wingame2",
                                   "infotext Cats purr.", "repaint InfoTextArea"};
        QTest::newRow("won, default speech")
            << true << true << false
            << winStart + QStringList{"speak CAT.", "random 0..24 = 4", "speak win 4"} + flashes(3) +
                   QStringList{"mark MessageArea"};
        QTest::newRow("won, all speech")
            << true << true << true
            << winStart + QStringList{"speak C., A., T., ", "speak CAT.", "random 0..24 = 4", "speak win 4"} +
                   flashes(3) + QStringList{"speak Cats purr.", "mark MessageArea"};

        const QStringList lossStart = QStringList{"repaint WordArea", "mark LetterArea", "random 0..10 = 0",
                                                  "play missletter"} + guessFlash() +
                                      QStringList{"repaint GuessArea", "play doordrop", "repaint FaceArea",
                                                  "repaint HangArea", "timer off", "repaint TimerArea",
                                                  "mark MessageArea", "repaint ScoreArea", "random 0..6 = 6",
                                                  "play losegame7",
                                                  // the missing letters, in the order of their first
                                                  // occurrence, each shown used on the strip too
                                                  "repaint WordArea", "mark LetterArea", "play showletter", "wait 15",
                                                  "repaint WordArea", "mark LetterArea", "play showletter", "wait 15",
                                                  "infotext Cats purr.", "repaint InfoTextArea"};
        QTest::newRow("lost, default speech")
            << false << true << false
            << lossStart + QStringList{"speak CAT.", "random 0..24 = 4", "speak lose 4"} + flashes(3) +
                   QStringList{"mark MessageArea"};
        QTest::newRow("lost, all speech")
            << false << true << true
            << lossStart + QStringList{"speak C., A., T., ", "speak CAT.", "random 0..24 = 4", "speak lose 4"} +
                   flashes(3) + QStringList{"speak Cats purr.", "mark MessageArea"};

        // Sound off: no sound, nothing spoken; the phrase is still drawn.
        QStringList silentLoss{"repaint WordArea", "mark LetterArea", "repaint GuessArea", "wait 10",
                               "repaint GuessArea", "repaint GuessArea", "repaint FaceArea", "repaint HangArea",
                               "timer off", "repaint TimerArea", "mark MessageArea", "repaint ScoreArea",
                               "repaint WordArea", "mark LetterArea", "wait 15", "repaint WordArea",
                               "mark LetterArea", "wait 15",
                               "infotext Cats purr.", "repaint InfoTextArea", "random 0..24 = 4"};
        for (int i = 1; i <= 3; ++i) {
            silentLoss << "repaint WordArea" << "wait 20" << "repaint WordArea";
            if (i < 3)
                silentLoss << "wait 20";
        }
        silentLoss << "mark MessageArea";
        QTest::newRow("lost, sound off") << false << false << true << silentLoss;
    }
    void endOfGameOrder()
    {
        QFETCH(bool, won);
        QFETCH(bool, soundOn);
        QFETCH(bool, allSpeech);
        QFETCH(QStringList, expected);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"), 4);
        f.game.thenextinfotext = QStringLiteral("Cats purr.");
        f.game.ps.soundon = soundOn ? 1 : 0;
        if (allSpeech) {
            f.game.ps.spellwordwon = f.game.ps.spellwordlost = 1;
            f.game.ps.speakinfo = 1;
        }
        if (won) {
            markGuessed(f.game, "CA");
            f.platform.queueRandom({0, 1, 4});
            f.game.doguess(letterNumber('T'));
        } else {
            markGuessed(f.game, "T");  // C and A are still missing
            f.game.guesstogo = 1;
            if (soundOn)
                f.platform.queueRandom({0, 6, 4});
            else
                f.platform.queueRandom({4});
            f.game.doguess(letterNumber('Z'));
        }
        QCOMPARE(f.log.entries(), expected);
        QVERIFY(f.game.ClickToContinueFlag);
        QCOMPARE(f.game.gHINTTYPE, qint64(3));
        QCOMPARE(f.game.ps.totalgames, 1);
        QCOMPARE(f.game.ps.totalwins, won ? 1 : 0);
        QCOMPARE(f.game.ps.totallosses, won ? 0 : 1);
        QCOMPARE(f.game.facestate, won ? qint64(1) : qint64(-1));
        QCOMPARE(f.game.infotext, QStringLiteral("Cats purr."));
        QCOMPARE(f.game.ps.wordareacolorindex, 18);  // the flashes leave the player's colour alone
        QCOMPARE(f.game.wordAreaFlashIndex, qint64(-1));
        if (!won) {
            for (char c : {'C', 'A', 'T'})
                QCOMPARE(f.game.letters[std::size_t(c - 'A')], qint64(1));
            QVERIFY(f.game.isgameinprogress());
        }
    }

    // Each result speaks by its own switches: a won game spells and speaks the word and says a
    // phrase by the won switches, a lost one by the lost switches, whatever the other result's.
    void theEndingSpeaksByItsOwnSwitches_data()
    {
        QTest::addColumn<bool>("won");
        QTest::addColumn<QString>("what");  // "spell", "word" or "phrase"
        QTest::addColumn<bool>("on");       // that switch of this result; the other result's is the opposite
        for (const bool won : {true, false})
            for (const char *what : {"spell", "word", "phrase"})
                for (const bool on : {true, false})
                    QTest::addRow("%s, %s %s", won ? "won" : "lost", what, on ? "on" : "off")
                        << won << QString::fromLatin1(what) << on;
    }
    void theEndingSpeaksByItsOwnSwitches()
    {
        QFETCH(bool, won);
        QFETCH(QString, what);
        QFETCH(bool, on);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"), 4);
        ThePrefsStruct &ps = f.game.ps;
        ps.spellwordwon = ps.spellwordlost = ps.speakwordwon = ps.speakwordlost = 0;
        ps.speakphrasewon = ps.speakphraselost = ps.speakinfo = 0;
        const uint8_t mine = on ? 1 : 0;
        const uint8_t others = on ? 0 : 1;
        uint8_t &wonSwitch = what == QLatin1String("spell")  ? ps.spellwordwon
                             : what == QLatin1String("word") ? ps.speakwordwon
                                                             : ps.speakphrasewon;
        uint8_t &lostSwitch = what == QLatin1String("spell")  ? ps.spellwordlost
                              : what == QLatin1String("word") ? ps.speakwordlost
                                                              : ps.speakphraselost;
        (won ? wonSwitch : lostSwitch) = mine;
        (won ? lostSwitch : wonSwitch) = others;
        if (won) {
            markGuessed(f.game, "CA");
            f.game.doguess(letterNumber('T'));
        } else {
            markGuessed(f.game, "T");
            f.game.guesstogo = 1;
            f.game.doguess(letterNumber('Z'));
        }
        QVERIFY(f.game.ClickToContinueFlag);
        QStringList expected;
        if (on && what == QLatin1String("spell"))
            expected << "speak C., A., T., ";
        if (on && what == QLatin1String("word"))
            expected << "speak CAT.";
        const QStringList spoken = f.log.only({"speak"});
        if (on && what == QLatin1String("phrase")) {
            QCOMPARE(spoken.size(), 1);
            QVERIFY2(spoken.first().startsWith(won ? "speak win " : "speak lose "), qPrintable(spoken.first()));
        } else {
            QCOMPARE(spoken, expected);
        }
    }

    // The end of a game lets the category picture show the word's own picture: the entered
    // word's picture when one was chosen, then the photo or the custom word's picture, each
    // repainted at once after its flags are set, after the ending's sound and before the reveal.
    void theWordsOwnPictureAtTheEnd_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("enteredPicture");  // EnterPictureFlag
        QTest::addColumn<bool>("won");
        QTest::addColumn<QStringList>("atRepaints");  // the flags at each repaint of the picture
        QTest::addColumn<QString>("after");           // E(nter) P(hoto) C(ustom), "-" when clear
        struct Row {
            const char *name;
            int source;
            bool enteredPicture;
            QStringList atRepaints;
            const char *after;
        };
        const QList<Row> rows{
            {"entered word with a picture", 0, true, {"E--"}, "E--"},
            {"entered word without a picture", 0, false, {}, "---"},
            {"random category", 1, false, {}, "---"},
            {"photo word", 2, false, {"-PC"}, "-PC"},
            {"chosen category", 3, false, {}, "---"},
            {"custom word", 4, false, {"-PC"}, "-PC"},
            {"custom word, entered picture flag set", 4, true, {"E--", "EPC"}, "EPC"},
        };
        for (const Row &r : rows)
            for (bool won : {true, false})
                QTest::addRow("%s, %s", r.name, won ? "won" : "lost")
                    << r.source << r.enteredPicture << won << r.atRepaints << QString::fromLatin1(r.after);
    }
    void theWordsOwnPictureAtTheEnd()
    {
        QFETCH(int, source);
        QFETCH(bool, enteredPicture);
        QFETCH(bool, won);
        QFETCH(QStringList, atRepaints);
        QFETCH(QString, after);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"), 4);
        Game &g = f.game;
        g.ps.wordsource = source;
        g.EnterPictureFlag = enteredPicture;
        g.thenextinfotext = QStringLiteral("Cats purr.");
        const auto flags = [&g] {
            return QString(g.TimeToUseEnterPictureFlag ? u'E' : u'-') + (g.TimeToUsePhotoPictureFlag ? u'P' : u'-') +
                   (g.TimeToUseCustomPictureFlag ? u'C' : u'-');
        };
        QCOMPARE(flags(), QStringLiteral("---"));
        QStringList seen;
        f.window.onRepaint = [&](Area area) {
            if (area == Area::CatPictArea)
                seen << flags();
        };
        if (won) {
            markGuessed(g, "CA");
            g.doguess(letterNumber('T'));
        } else {
            markGuessed(g, "T");
            g.guesstogo = 1;
            g.doguess(letterNumber('Z'));
        }
        QVERIFY(g.ClickToContinueFlag);
        QCOMPARE(seen, atRepaints);
        QCOMPARE(flags(), after);

        // The repaints follow the ending's sound and come before the reveal after a loss and
        // before the information text.
        const QStringList log = f.log.entries();
        const qsizetype sound = log.indexOf(QRegularExpression(QStringLiteral("play (wingame|losegame)[0-9]*")));
        QVERIFY(sound >= 0);
        const QStringList next = log.mid(sound + 1, atRepaints.size() + 1);
        QCOMPARE(next.mid(0, atRepaints.size()), QStringList(atRepaints.size(), QStringLiteral("repaint CatPictArea")));
        QCOMPARE(next.last(), won ? QStringLiteral("infotext Cats purr.") : QStringLiteral("repaint WordArea"));
        QCOMPARE(f.log.count(QStringLiteral("repaint CatPictArea")), atRepaints.size());
    }

    void revealOrderFollowsFirstOccurrence()
    {
        GameFixture f;
        f.startGame(QStringLiteral("MISSISSIPPI RIVER"), 4);
        markGuessed(f.game, "S");
        f.game.guesstogo = 1;
        std::vector<QString> shown;
        f.window.onRepaint = [&](Area area) {
            if (area != Area::WordArea || !f.game.isResolvingGuess())
                return;
            QString visible;
            for (int k = 0; k < 26; ++k)
                if (f.game.letters[std::size_t(k)])
                    visible += QChar(u'A' + k);
            shown.push_back(visible);
        };
        f.game.doguess(letterNumber('Z'));
        // After the guess itself: M, I, P, R, V, E revealed one at a time (S was guessed).
        const std::vector<QString> expected{"SZ", "MSZ", "IMSZ", "IMPSZ", "IMPRSZ", "IMPRSVZ", "EIMPRSVZ"};
        QCOMPARE(std::vector<QString>(shown.begin(), shown.begin() + 7), expected);
        QCOMPARE(f.log.count(QStringLiteral("play showletter")), 6);
    }

    // The current and the cumulative statistics over a run of games: every ended game adds one
    // to the totals of the record, on top of what earlier games and earlier runs counted.
    void streaks()
    {
        GameFixture f;
        f.startGame(QStringLiteral("OX"), 4);
        f.game.ps.totalgames = 40;  // from earlier runs
        f.game.ps.totalwins = 25;
        f.game.ps.totallosses = 15;
        const auto nextGame = [&f] {
            f.game.theword = QStringLiteral("OX");
            f.game.wordlength = 2;
            f.game.parsewords();
            f.game.letters.fill(0);
            f.game.guesstogo = 4;
            f.game.ClickToContinueFlag = false;
        };
        const struct { bool win; qint64 streak; } results[] = {
            {true, 1}, {true, 2}, {true, 3}, {false, -1}, {false, -2}, {true, 1}, {false, -1},
        };
        qint64 wins = 0, losses = 0;
        for (const auto &r : results) {
            if (r.win) {
                f.game.doguess(letterNumber('O'));
                f.game.doguess(letterNumber('X'));
                ++wins;
            } else {
                for (char c : {'A', 'B', 'C', 'D'})
                    f.game.doguess(letterNumber(c));
                ++losses;
            }
            QVERIFY(f.game.ClickToContinueFlag);
            QCOMPARE(f.game.tempstreakcount, r.streak);
            QCOMPARE(f.game.tempwins, wins);
            QCOMPARE(f.game.templosses, losses);
            QCOMPARE(f.game.ps.totalgames, 40 + int(wins + losses));
            QCOMPARE(f.game.ps.totalwins, 25 + int(wins));
            QCOMPARE(f.game.ps.totallosses, 15 + int(losses));
            nextGame();
        }
        QCOMPARE(wins + losses, qint64(std::size(results)));
    }

    void timerRunsFromTheFirstAcceptedGuess()
    {
        GameFixture f;
        f.startGame(QStringLiteral("MISSISSIPPI"));
        f.game.ps.timerchoice = 1;
        f.game.thetimelimit = 5;
        f.game.StopTheTimer();
        QVERIFY(!f.window.guessTimerEnabled());
        f.game.SecondsSinceGuess = 4;
        f.game.tick1flag = 1;
        f.log.clear();
        f.game.doguess(letterNumber('S'));
        QCOMPARE(f.log.entries().mid(0, 3), (QStringList{"timer on", "repaint TimerArea", "repaint WordArea"}));
        QCOMPARE(f.game.SecondsSinceGuess, qint64(0));
        QCOMPARE(f.game.tick1flag, qint64(0));
        QVERIFY(f.window.guessTimerEnabled());
        f.game.MyTimer_Action();
        f.game.MyTimer_Action();
        f.game.doguess(letterNumber('I'));  // every accepted guess starts the count again
        QCOMPARE(f.game.SecondsSinceGuess, qint64(0));

        // With no time limit an accepted guess does not touch the timer.
        f.game.ps.timerchoice = 0;
        f.game.StopTheTimer();
        f.log.clear();
        f.game.doguess(letterNumber('M'));
        QCOMPARE(f.log.only({"timer"}), QStringList());
    }

    void timeOuts_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("soundOn");
        QTest::newRow("5 s, sound") << 1 << qint64(5) << true;
        QTest::newRow("5 s, silent") << 1 << qint64(5) << false;
        QTest::newRow("10 s") << 2 << qint64(10) << true;
        QTest::newRow("20 s") << 3 << qint64(20) << true;
    }
    void timeOuts()
    {
        QFETCH(int, choice);
        QFETCH(qint64, limit);
        QFETCH(bool, soundOn);
        GameFixture f;
        f.startGame(QStringLiteral("QUIZ"), 4);
        f.game.ps.timerchoice = choice;
        f.game.thetimelimit = limit;
        f.game.ps.soundon = soundOn ? 1 : 0;
        f.game.doguess(letterNumber('Q'));
        // Tick by tick: warnings at L - 1 and L, a forfeit at L + 1, and again every L + 1 seconds.
        for (qint64 t = 1; t <= 4 * (limit + 1); ++t) {
            const qint64 before = f.game.guesstogo;
            f.log.clear();
            f.game.MyTimer_Action();
            const qint64 inCycle = (t - 1) % (limit + 1) + 1;
            const bool warning = inCycle == limit - 1 || inCycle == limit;
            const bool forfeit = inCycle == limit + 1;
            QCOMPARE(f.log.count(QStringLiteral("play tick")), warning && soundOn ? 1 : 0);
            QCOMPARE(f.log.count(QStringLiteral("play timesup")), forfeit && soundOn ? 1 : 0);
            QCOMPARE(f.game.guesstogo, forfeit ? before - 1 : before);
            if (forfeit && f.game.guesstogo > 0) {
                QCOMPARE(f.game.SecondsSinceGuess, qint64(0));
                QVERIFY(f.window.guessTimerEnabled());  // the count starts again
            }
        }
        // The fourth forfeit lost the game and stopped the timer; no letter was marked by them.
        QCOMPARE(f.game.guesstogo, qint64(0));
        QVERIFY(f.game.ClickToContinueFlag);
        QVERIFY(!f.window.guessTimerEnabled());
        QCOMPARE(f.game.templosses, qint64(1));
        QCOMPARE(f.game.letters[std::size_t('Q' - 'A')], qint64(1));
        for (char c : {'U', 'I', 'Z'})  // revealed at the loss, not by the time-outs
            QCOMPARE(f.game.letters[std::size_t(c - 'A')], qint64(1));
        QCOMPARE(std::count(f.game.letters.begin(), f.game.letters.end(), 1), 4);
    }

    void timerTicksWithoutLimitCountNothing()
    {
        GameFixture f;
        f.startGame(QStringLiteral("CAT"));
        f.game.SecondsSinceGuess = 2;
        f.game.MyTimer_Action();
        QCOMPARE(f.game.SecondsSinceGuess, qint64(2));
        QCOMPARE(f.log.entries(), QStringList());
    }

    // One game counts one result: input that arrives during the waits of a guess that ends the
    // game guesses nothing, and nothing starts a new game before the ending is over.
    void inputDuringTheWaitsCountsNoSecondResult_data()
    {
        QTest::addColumn<bool>("won");
        QTest::addColumn<int>("pass");  // which pass of event processing the input arrives in
        QTest::newRow("during the flash after a miss") << false << 3;
        QTest::newRow("during the reveal after a loss") << false << 15;
        QTest::newRow("during the word flashes after a win") << true << 30;
    }
    void inputDuringTheWaitsCountsNoSecondResult()
    {
        QFETCH(bool, won);
        QFETCH(int, pass);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"), 4);
        f.game.ps.timerchoice = 1;
        f.game.thetimelimit = 5;
        markGuessed(f.game, won ? "CA" : "");
        f.game.guesstogo = 1;
        bool injected = false;
        f.platform.duringWait(pass, [&] {
            injected = true;
            f.game.doguess(letterNumber('T'));   // a typed letter
            f.game.doguess(letterNumber('Q'));
            f.game.SecondsSinceGuess = 99;
            f.game.MyTimer_Action();             // a tick of the guess timer
            f.game.newgame();                    // a menu command that starts a game
        });
        f.game.doguess(letterNumber(won ? 'T' : 'Z'));
        QVERIFY(injected);
        QCOMPARE(f.game.ps.totalgames, 1);
        QCOMPARE(f.game.tempwins + f.game.templosses, qint64(1));
        // The refused new game, and the two letters, which belonged to the game that ended.
        QCOMPARE(f.log.count(QStringLiteral("beep")), 3);
        QCOMPARE(f.game.letters[std::size_t('Q' - 'A')], qint64(0));
        QCOMPARE(f.game.theword, QStringLiteral("CAT"));  // no new game started in the ending
        QVERIFY(f.game.ClickToContinueFlag);
        QVERIFY(!f.game.isResolvingGuess());
    }

    // Letters typed during the flash of a miss wait their turn and are guessed, in the order
    // they were typed, as soon as the miss has been resolved.
    void lettersTypedDuringTheFlashAreGuessedInOrder_data()
    {
        QTest::addColumn<QString>("typed");         // typed during the flash of the miss Z
        QTest::addColumn<QString>("guessed");       // the letters guessed, in order, Z first
        QTest::addColumn<qint64>("guessesLeft");
        QTest::addColumn<int>("scratches");
        QTest::addColumn<bool>("won");
        QTest::addColumn<int>("beeps");
        QTest::newRow("a hit") << "a" << "ZA" << qint64(5) << 0 << false << 0;
        QTest::newRow("a miss") << "q" << "ZQ" << qint64(4) << 0 << false << 0;
        QTest::newRow("two hits, then a miss") << "tcx" << "ZTCX" << qint64(4) << 0 << false << 0;
        QTest::newRow("the rest of the word") << "TCA" << "ZTCA" << qint64(5) << 0 << true << 0;
        // The letters after the one that wins come too late: one beep as the ending begins.
        QTest::newRow("the rest of the word, then two more") << "TCAXQ" << "ZTCA" << qint64(5) << 0 << true << 1;
        // The second A is a used letter by its turn: it scratches as a used letter does.
        QTest::newRow("the same letter twice") << "aa" << "ZA" << qint64(5) << 1 << false << 0;
        QTest::newRow("a letter already used") << "zt" << "ZT" << qint64(5) << 1 << false << 0;
    }
    void lettersTypedDuringTheFlashAreGuessedInOrder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, guessed);
        QFETCH(qint64, guessesLeft);
        QFETCH(int, scratches);
        QFETCH(bool, won);
        QFETCH(int, beeps);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"), 6);
        QString order;
        f.window.onRepaint = [&](Area area) {
            // Every accepted guess repaints the word display first; the letter it marked is
            // the one used now and not at the previous repaint.
            if (area != Area::WordArea || f.game.ClickToContinueFlag)
                return;
            for (int k = 0; k < 26; ++k)
                if (f.game.letters[std::size_t(k)] == 1 && !order.contains(QChar(u'A' + k)))
                    order += QChar(u'A' + k);
        };
        bool injected = false;
        f.platform.duringWait(3, [&] {
            injected = true;
            QVERIFY(f.game.isResolvingGuess());
            for (const QChar key : typed) {
                const bool used = f.game.letters[std::size_t(key.toUpper().unicode() - u'A')] == 1;
                QCOMPARE(f.game.InfoTextArea_KeyDown(QString(key)), !used);
            }
            // Nothing is guessed while the miss is still being resolved.
            QCOMPARE(order, QStringLiteral("Z"));
            QCOMPARE(f.game.guesstogo, qint64(5));
        });
        QVERIFY(f.game.InfoTextArea_KeyDown(QStringLiteral("z")));
        QVERIFY(injected);
        QCOMPARE(order, guessed);
        QCOMPARE(f.game.guesstogo, guessesLeft);
        QCOMPARE(f.log.count(QStringLiteral("play Scratch")), scratches);
        QCOMPARE(f.log.count(QStringLiteral("beep")), beeps);
        if (beeps > 0)  // as the ending begins: before the winning sound and the flashes
            QVERIFY(f.log.entries().indexOf(QStringLiteral("beep")) <
                    f.log.entries().indexOf(QRegularExpression(QStringLiteral("play wingame.*"))));
        QCOMPARE(f.game.ClickToContinueFlag, won);
        QCOMPARE(f.game.tempwins, qint64(won ? 1 : 0));
        QCOMPARE(f.game.ps.totalgames, won ? 1 : 0);
        QVERIFY(!f.game.isResolvingGuess());
    }

    // With sound effects off a used letter in the queue changes nothing and makes no sound.
    void aUsedLetterInTheQueueIsSilentWithSoundOff()
    {
        GameFixture f;
        f.startGame(QStringLiteral("CAT"), 6);
        f.game.ps.soundon = 0;
        f.platform.duringWait(3, [&] {
            f.game.InfoTextArea_KeyDown(QStringLiteral("c"));
            f.game.InfoTextArea_KeyDown(QStringLiteral("c"));
        });
        f.game.doguess(letterNumber('Z'));
        QCOMPARE(f.log.only({"play", "beep"}), QStringList());
        QCOMPARE(f.game.letters[std::size_t('C' - 'A')], qint64(1));
        QCOMPARE(f.game.guesstogo, qint64(5));
    }

    // A letter typed during the flash of a forfeited guess is guessed once the time-out has
    // been resolved; the count of the guess timer then starts again from that guess.
    void aLetterTypedDuringATimeOutIsGuessedAfterIt()
    {
        GameFixture f;
        f.startGame(QStringLiteral("CAT"), 6);
        f.game.ps.timerchoice = 1;
        f.game.thetimelimit = 5;
        f.game.doguess(letterNumber('C'));
        f.game.SecondsSinceGuess = 5;
        f.platform.duringWait(3, [&] {
            QVERIFY(f.game.InfoTextArea_KeyDown(QStringLiteral("a")));
            QCOMPARE(f.game.letters[0], qint64(0));
        });
        f.game.MyTimer_Action();  // the sixth second: a forfeit
        QCOMPARE(f.game.letters[0], qint64(1));
        QCOMPARE(f.game.guesstogo, qint64(5));  // the forfeit only
        QCOMPARE(f.game.SecondsSinceGuess, qint64(0));
        QVERIFY(f.window.guessTimerEnabled());
        QVERIFY(!f.game.ClickToContinueFlag);
    }

    // A tick of the guess timer that comes while a miss or a time-out is being resolved (during
    // the flash of the remaining-guess column) is dropped: it counts no second, sounds nothing and
    // forfeits nothing, so the count starts from 0 once the guess has been resolved.
    void aTickWhileAGuessIsResolvedIsDropped_data()
    {
        QTest::addColumn<bool>("timeOut");  // a forfeited guess, else a typed letter that misses
        QTest::newRow("a missed letter") << false;
        QTest::newRow("a time-out") << true;
    }
    void aTickWhileAGuessIsResolvedIsDropped()
    {
        QFETCH(bool, timeOut);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"), 6);
        f.game.ps.timerchoice = 1;
        f.game.thetimelimit = 5;
        f.game.doguess(letterNumber('C'));  // starts the timer
        f.log.clear();
        bool ticked = false;
        f.platform.duringWait(3, [&] {
            ticked = true;
            QVERIFY(f.game.isResolvingGuess());
            f.game.MyTimer_Action();
        });
        if (timeOut) {
            f.game.SecondsSinceGuess = 5;
            f.game.MyTimer_Action();  // the sixth second: a forfeit
        } else {
            f.game.SecondsSinceGuess = 3;
            f.game.doguess(letterNumber('Z'));
        }
        QVERIFY(ticked);
        QCOMPARE(f.log.count(QStringLiteral("play timesup")), timeOut ? 1 : 0);
        QCOMPARE(f.log.count(QStringLiteral("play tick")), 0);
        QCOMPARE(f.game.guesstogo, qint64(5));
        QCOMPARE(f.game.SecondsSinceGuess, qint64(0));
        QCOMPARE(f.game.tick1flag + f.game.tick2flag, qint64(0));
        QVERIFY(f.window.guessTimerEnabled());
    }

    // Once the game's result is known (its last guess gone, its ending under way) a letter typed
    // or pressed on the strip guesses nothing: it is refused with a beep as it comes, each in its
    // turn, and nothing beeps later. The ending goes on, counts one result, and the next key
    // starts the next game.
    void aLetterOnceTheResultIsKnownIsRefusedAsItComes_data()
    {
        QTest::addColumn<QString>("ending");  // what ends the game: "win", "miss", "time-out"
        QTest::addColumn<int>("pass");        // the pass of event processing the first letter comes in
        QTest::addColumn<bool>("pressed");    // on the strip, else typed
        QTest::newRow("the flash of the losing miss") << "miss" << 3 << false;
        QTest::newRow("the flash of the losing miss, pressed") << "miss" << 3 << true;
        QTest::newRow("the flash of a time-out on the last guess") << "time-out" << 3 << false;
        QTest::newRow("the reveal after a loss") << "miss" << 15 << false;
        QTest::newRow("the reveal after a loss, pressed") << "miss" << 15 << true;
        QTest::newRow("the word flashes after a loss") << "miss" << 70 << false;
        QTest::newRow("the word flashes after a win") << "win" << 30 << false;
        QTest::newRow("the word flashes after a win, pressed") << "win" << 30 << true;
    }
    void aLetterOnceTheResultIsKnownIsRefusedAsItComes()
    {
        QFETCH(QString, ending);
        QFETCH(int, pass);
        QFETCH(bool, pressed);
        const bool won = ending == QLatin1String("win");
        GameFixture f;
        f.startGame(QStringLiteral("CAT"), 4);
        f.game.figurelettericonsxpositions(785);
        if (ending == QLatin1String("time-out")) {
            f.game.ps.timerchoice = 1;
            f.game.thetimelimit = 5;
        }
        markGuessed(f.game, won ? "CA" : "");
        f.game.guesstogo = 1;
        const auto give = [&](char letter) {
            if (!pressed) {
                QVERIFY(f.game.InfoTextArea_KeyDown(QString(QChar(letter))));
                return;
            }
            const qint64 x = f.game.lettericonxpos[std::size_t(letter - 'A')] + 10;
            QVERIFY(f.game.LetterArea_MouseDown(x, 20));
            f.game.LetterArea_MouseUp(x, 20);
        };
        int given = 0;
        for (const char letter : {'Q', 'X', 'J'}) {
            f.platform.duringWait(pass + 2 * given, [&, letter, given] {
                QVERIFY(!f.game.ClickToContinueFlag);
                const int before = f.log.count(QStringLiteral("beep"));
                give(letter);
                QCOMPARE(f.log.count(QStringLiteral("beep")), before + 1);  // now, not later
                QCOMPARE(before, given);
            });
            ++given;
        }
        if (ending == QLatin1String("time-out")) {
            f.game.doguess(letterNumber('C'));  // starts the guess timer
            f.game.SecondsSinceGuess = 5;
            f.game.MyTimer_Action();            // the sixth second: the last guess forfeited
        } else {
            f.game.doguess(letterNumber(won ? 'T' : 'Z'));
        }
        QCOMPARE(f.game.ps.totalgames, 1);
        QCOMPARE(f.game.tempwins + f.game.templosses, qint64(1));
        QCOMPARE(f.game.tempwins, qint64(won ? 1 : 0));
        for (const char letter : {'Q', 'X', 'J'})
            QCOMPARE(f.game.letters[std::size_t(letter - 'A')], qint64(0));
        QCOMPARE(f.game.guesstogo, qint64(won ? 1 : 0));
        QCOMPARE(f.log.count(QStringLiteral("beep")), 3);  // one for each, none at the end
        QCOMPARE(f.log.entries().last(), QStringLiteral("mark MessageArea"));
        QVERIFY(f.game.ClickToContinueFlag);

        // Nothing is left waiting: the next key only starts the next game.
        const quint64 serial = f.game.gameSerial();
        QVERIFY(f.game.InfoTextArea_KeyDown(QStringLiteral("q")));
        QCOMPARE(f.game.gameSerial(), serial + 1);
        QVERIFY(!f.game.isgameinprogress());
        QCOMPARE(f.log.count(QStringLiteral("beep")), 3);
    }

    void newGameResetsTheGameAndKeepsTheFace_data()
    {
        QTest::addColumn<bool>("clearInfo");
        QTest::newRow("information stays") << false;
        QTest::newRow("information cleared") << true;
    }
    void newGameResetsTheGameAndKeepsTheFace()
    {
        QFETCH(bool, clearInfo);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"), 8);
        f.game.ps.clearinfo = clearInfo ? 1 : 0;
        f.game.ps.builtincatindex = 52;  // Planets
        markGuessed(f.game, "CQ");
        f.game.guesstogo = 2;
        f.game.facestate = 1;
        f.game.TimeToUseEnterPictureFlag = f.game.TimeToUsePhotoPictureFlag = f.game.TimeToUseCustomPictureFlag = true;
        f.game.ClickToContinueFlag = true;
        f.game.SecondsSinceGuess = 3;
        f.game.tick1flag = f.game.tick2flag = 1;
        f.game.infotext = QStringLiteral("old");
        const quint64 serial = f.game.gameSerial();

        f.game.newgame();

        QStringList expected;
        if (clearInfo)
            expected << "infotext " << "repaint InfoTextArea";
        expected << "repaint CatPictArea" << "repaint WordArea" << "repaint GuessArea" << "repaint TimerArea"
                 << "repaint ScoreArea" << "repaint LetterArea" << "repaint HangArea" << "mark MessageArea";
        QCOMPARE(f.log.without({"random"}).mid(0, expected.size()), expected);
        // The new word shown, then the bar asked again for what it offers for it.
        QCOMPARE(f.log.entries().mid(f.log.entries().size() - 2), (QStringList{"repaint WordArea", "mark MessageArea"}));
        QVERIFY(!f.game.isgameinprogress());
        QCOMPARE(f.game.guesstogo, qint64(8));
        QCOMPARE(f.game.facestate, qint64(1));
        QVERIFY(!f.game.TimeToUseEnterPictureFlag && !f.game.TimeToUsePhotoPictureFlag &&
                !f.game.TimeToUseCustomPictureFlag);
        QVERIFY(!f.game.ClickToContinueFlag);
        QCOMPARE(f.game.SecondsSinceGuess + f.game.tick1flag + f.game.tick2flag, qint64(0));
        QCOMPARE(f.game.gHINTTYPE, qint64(1));
        QCOMPARE(f.game.infotext, clearInfo ? QString() : QStringLiteral("old"));
        QVERIFY(f.game.gameSerial() != serial);
        // The word comes from Planets, in capitals, with its information text.
        QVERIFY(f.game.BuiltWords == &f.game.CatPlanets);
        QCOMPARE(f.game.theword, f.game.theword.toUpper());
        QVERIFY(!f.game.thenextinfotext.isEmpty());
        QCOMPARE(f.game.wordlength, qint64(f.game.theword.size()));
    }

    void randomSourceDrawsACategoryEveryGame()
    {
        GameFixture f;
        f.startGame(QStringLiteral("CAT"));
        f.game.ps.wordsource = 1;
        f.game.ps.builtincatindex = 5;
        f.platform.queueRandom({17, 3});  // Chess, then its entry 3
        f.game.newgame();
        QCOMPARE(f.log.only({"random"}).first(), QStringLiteral("random 0..72 = 17"));
        QVERIFY(f.game.BuiltWords == &f.game.CatChess);
        QCOMPARE(f.game.theword, toCapitals(f.game.CatChess[3].section(QLatin1Char('|'), 0, 0)));
        QCOMPARE(f.game.ps.builtincatindex, 5);
    }

    // With hints always offered, the bar offers the new word's hint from the start of the game,
    // whatever the source: it paints again once the word and its hint are known, also when it
    // painted while the Enter Word dialog was open, before the hint was typed.
    void theBarOffersTheNewWordsHint_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("hint");
        QTest::newRow("entered word") << 0 << "It hoots";
        QTest::newRow("custom folder error") << 4 << "Please check the QuillgroveCustomFolder for validity. Trouble was found.";
        QTest::newRow("photo folder error") << 2 << "Please check the QuillgrovePhotoFolder for validity. Trouble was found.";
    }
    void theBarOffersTheNewWordsHint()
    {
        QFETCH(int, source);
        QFETCH(QString, hint);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"));
        f.game.ps.hintmode = 1;
        f.game.ps.wordsource = source;
        f.platform.documents = QDir(QDir::tempPath()).filePath(QStringLiteral("no-such-documents-folder"));
        bool dialogShown = false;
        f.window.onDialog = [&](GameDialog) {
            dialogShown = true;
            // Behind the dialog the bar has been asked for the title; whatever it painted then
            // was painted without the hint.
            QCOMPARE(f.log.only({"mark MessageArea"}), QStringList{"mark MessageArea"});
            QCOMPARE(board::messageBarText(f.game), f.game.HintTextTitleString);
            f.log.clear();
            f.game.theword = QStringLiteral("OWL");
            f.game.thenexthinttext = QStringLiteral("It hoots");
        };
        f.game.newgame();
        QCOMPARE(dialogShown, source == 0);
        QCOMPARE(f.game.thenexthinttext, hint);
        QCOMPARE(board::messageBarText(f.game), QStringLiteral("Click here for a hint..."));
        // After the word is shown the bar is asked to paint again.
        const QStringList after = f.log.entries().mid(f.log.entries().lastIndexOf(QStringLiteral("repaint WordArea")));
        QCOMPARE(after, (QStringList{"repaint WordArea", "mark MessageArea"}));
    }

    void sourcesNotReadYetPlayTheFallbackWord_data()
    {
        QTest::addColumn<int>("source");
        QTest::newRow("entered word") << 0;
    }
    void sourcesNotReadYetPlayTheFallbackWord()
    {
        QFETCH(int, source);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"));
        f.game.ps.wordsource = source;
        f.game.EnterPictureFlag = true;
        f.game.newgame();
        QCOMPARE(f.game.theword, QStringLiteral("TROUBLE"));
        QCOMPARE(f.game.wordlength, qint64(7));
        QVERIFY(f.game.thenextinfotext.isEmpty() && f.game.thenexthinttext.isEmpty());
        QVERIFY(!f.game.EnterPictureFlag);
    }

    void photoWords_data()
    {
        // in the photo folder; "fifo:", "broken:", "dir:", "filelink:" and "dirlink:" make special items
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<qint64>>("draws");   // scripted draws of the photo pick (0-based)
        QTest::addColumn<QString>("word");          // empty: the photo-folder error
        QTest::addColumn<QString>("photo");         // the chosen item, empty for none
        QTest::newRow("name up to the dot") << QStringList{"Mount Everest.jpg", "Paris.jpg"} << QList<qint64>{0}
                                            << "MOUNT EVEREST" << "Mount Everest.jpg";
        QTest::newRow("cut at the first dot") << QStringList{"Paris.jpg", "St. Louis.jpg"} << QList<qint64>{1}
                                              << "ST" << "St. Louis.jpg";
        QTest::newRow("no dot") << QStringList{"Alps", "Nile.jpg"} << QList<qint64>{0} << "ALPS" << "Alps";
        QTest::newRow("one item only") << QStringList{"Paris.jpg"} << QList<qint64>{} << QString() << QString();
        QTest::newRow("hidden first file drawn again")
            << QStringList{".hidden.jpg", "Zebra.jpg"} << QList<qint64>{0, 1} << "ZEBRA" << "Zebra.jpg";
        QTest::newRow("hidden twice") << QStringList{".a.jpg", ".b.jpg", "Cat.jpg"} << QList<qint64>{0, 1}
                                      << QString() << ".b.jpg";
        QTest::newRow("name breaks the rules") << QStringList{"Rock & Roll.jpg", "Zebra.jpg"} << QList<qint64>{0}
                                               << QString() << "Rock & Roll.jpg";
        QTest::newRow("a FIFO and a broken link do not count")
            << QStringList{"fifo:pipe", "broken:gone", "Paris.jpg"} << QList<qint64>{} << QString() << QString();
        QTest::newRow("a folder counts") << QStringList{"dir:Grand Canyon", "Paris.jpg"} << QList<qint64>{0}
                                         << "GRAND CANYON" << "Grand Canyon";
        QTest::newRow("links to a file and to a folder count")
            << QStringList{"filelink:Rome", "dirlink:Alps"} << QList<qint64>{1} << "ROME" << "Rome";
        QTest::newRow("sorted by name, capitals before small letters")
            << QStringList{"apple.jpg", "Zebra.jpg", "Moose.jpg"} << QList<qint64>{1} << "ZEBRA" << "Zebra.jpg";
    }
    void photoWords()
    {
        QFETCH(QStringList, files);
        QFETCH(QList<qint64>, draws);
        QFETCH(QString, word);
        QFETCH(QString, photo);
        QTemporaryDir documents;
        QDir folder(documents.path());
        QVERIFY(folder.mkdir(QStringLiteral("QuillgrovePhotoFolder")));
        QVERIFY(folder.cd(QStringLiteral("QuillgrovePhotoFolder")));
        for (const QString &item : files) {
            if (item.startsWith(QLatin1String("fifo:"))) {
                QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(item.mid(5))).constData(), 0600), 0);
            } else if (item.startsWith(QLatin1String("broken:"))) {
                QVERIFY(QFile::link(folder.filePath(QStringLiteral("nowhere")), folder.filePath(item.mid(7))));
            } else if (item.startsWith(QLatin1String("dir:"))) {
                QVERIFY(folder.mkdir(item.mid(4)));
            } else if (item.startsWith(QLatin1String("filelink:"))) {
                QFile target(documents.filePath(QStringLiteral("outside.jpg")));
                QVERIFY(target.open(QIODevice::WriteOnly));
                QVERIFY(QFile::link(target.fileName(), folder.filePath(item.mid(9))));
            } else if (item.startsWith(QLatin1String("dirlink:"))) {
                QVERIFY(QDir(documents.path()).mkpath(QStringLiteral("outside")));
                QVERIFY(QFile::link(documents.filePath(QStringLiteral("outside")), folder.filePath(item.mid(8))));
            } else {
                QFile file(folder.filePath(item));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        GameFixture f;
        f.startGame(QStringLiteral("CAT"));
        f.platform.documents = documents.path();
        f.game.ps.wordsource = 2;
        for (qint64 d : draws)
            f.platform.queueRandom({d});
        f.game.newgame();
        if (word.isEmpty()) {
            QCOMPARE(f.game.theword, QStringLiteral("QUILLGROVEPHOTOFOLDER ERROR"));
            QCOMPARE(f.game.thenexthinttext,
                     QStringLiteral("Please check the QuillgrovePhotoFolder for validity. Trouble was found."));
            QVERIFY(f.game.thenextinfotext.contains(QStringLiteral("QuillgrovePhotoFolder")));
        } else {
            QCOMPARE(f.game.theword, word);
            QVERIFY(f.game.thenextinfotext.isEmpty() && f.game.thenexthinttext.isEmpty());
        }
        QCOMPARE(f.game.PhotoPictureFileItem, photo.isEmpty() ? QString() : folder.filePath(photo));
    }

    // Each new photo game asks for the folder's items; the listing is kept while the folder
    // stands as it was, and whatever changes shows at the next game: items added, removed or
    // renamed, another folder in its place, a link whose target went or came back.
    void photoListingFollowsTheFolder()
    {
        QTemporaryDir documents;
        QDir home(documents.path());
        QVERIFY(home.mkpath(QStringLiteral("QuillgrovePhotoFolder")));
        const QDir folder(home.filePath(QStringLiteral("QuillgrovePhotoFolder")));
        const auto listed = [&] { return words::photoListingNow(documents.path()).value_or(words::PhotoListing{}).first; };
        QVERIFY(writeFile(folder.filePath(QStringLiteral("Paris.jpg")), {}));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("Alps.jpg")), {}));
        const QString target = home.filePath(QStringLiteral("rome.jpg"));
        QVERIFY(writeFile(target, {}) && QFile::link(target, folder.filePath(QStringLiteral("Rome"))));
        QCOMPARE(listed(), (QStringList{"Alps.jpg", "Paris.jpg", "Rome"}));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("Nile.jpg")), {}));
        QCOMPARE(listed(), (QStringList{"Alps.jpg", "Nile.jpg", "Paris.jpg", "Rome"}));

        // Once the folder has stood still for a while its listing is kept: the folder is not
        // read again.
        QTest::qWait(2700);
        QCOMPARE(listed(), (QStringList{"Alps.jpg", "Nile.jpg", "Paris.jpg", "Rome"}));
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(), IN_OPEN) >= 0);
        QCOMPARE(listed(), (QStringList{"Alps.jpg", "Nile.jpg", "Paris.jpg", "Rome"}));
        char event[4096];
        QCOMPARE(::read(watch, event, sizeof event), ssize_t(-1));  // nothing was opened
        ::close(watch);

        // A link's target goes and comes back; the folder itself stays as it was.
        QVERIFY(QFile::rename(target, target + QStringLiteral(".away")));
        QCOMPARE(listed(), (QStringList{"Alps.jpg", "Nile.jpg", "Paris.jpg"}));
        QVERIFY(QFile::rename(target + QStringLiteral(".away"), target));
        QCOMPARE(listed(), (QStringList{"Alps.jpg", "Nile.jpg", "Paris.jpg", "Rome"}));

        QVERIFY(QFile::rename(folder.filePath(QStringLiteral("Paris.jpg")), folder.filePath(QStringLiteral("Lyon.jpg"))));
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("Nile.jpg"))));
        QCOMPARE(listed(), (QStringList{"Alps.jpg", "Lyon.jpg", "Rome"}));

        // Another folder under the name, then none.
        QVERIFY(home.rename(QStringLiteral("QuillgrovePhotoFolder"), QStringLiteral("old")));
        QVERIFY(home.mkpath(QStringLiteral("QuillgrovePhotoFolder")));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("Oslo.jpg")), {}));
        QCOMPARE(listed(), QStringList{"Oslo.jpg"});
        QVERIFY(QDir(folder).removeRecursively());
        QCOMPARE(listed(), QStringList());
    }

    void photoPickRepeatsNothingUntilAllAreUsed()
    {
        GameFixture f;
        f.startGame(QStringLiteral("CAT"));
        f.platform.setLogRandom(false);
        QList<qint64> picks;
        for (int i = 0; i < 3; ++i)
            picks.append(f.game.getrandomphotonumber(3));
        std::sort(picks.begin(), picks.end());
        QCOMPARE(picks, (QList<qint64>{1, 2, 3}));

        // Scripted draws (0-based). The fourth call finds all three used and starts a new cycle;
        // within it a used photo is drawn again until a free one comes.
        f.platform.queueRandom({2, 2, 0, 0, 0, 1});
        QCOMPARE(f.game.getrandomphotonumber(3), qint64(3));
        QCOMPARE(f.game.getrandomphotonumber(3), qint64(1));  // 3 again is refused, then 1
        QCOMPARE(f.game.getrandomphotonumber(3), qint64(2));  // 1 twice refused, then 2
        // The next cycle may begin with the photo that ended the last one; it is then used.
        f.platform.queueRandom({1, 1, 0});
        QCOMPARE(f.game.getrandomphotonumber(3), qint64(2));
        QCOMPARE(f.game.getrandomphotonumber(3), qint64(1));
        // A changed item count starts afresh: all four can come.
        QSet<qint64> seen;
        for (int i = 0; i < 4; ++i)
            seen.insert(f.game.getrandomphotonumber(4));
        QCOMPARE(seen.size(), 4);
        // More than 500 items: only the first 500 can be drawn.
        for (int i = 0; i < 600; ++i)
            QVERIFY(f.game.getrandomphotonumber(600) <= 500);
    }

    void removeExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("Birds.txt") << "Birds.txt" << "Birds";
        QTest::newRow("two dots") << "My Words.old.txt" << "My Words";
        QTest::newRow("no dot") << "README" << "README";
        QTest::newRow("leading dot") << ".txt" << "";
        QTest::newRow("empty") << "" << "";
    }
    void removeExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, result);
        QCOMPARE(Game::removeextension(name), result);
    }
};

QTEST_GUILESS_MAIN(TestGuess)
#include "tst_guess.moc"
