// What the game says: every text through SpeakIt, which speaks only with sound effects on; and
// the Speech menu's speaking commands, each after stopping the guess timer.

#include "menus/SpeechCommands.h"
#include "support/GameFixture.h"

#include <QTest>

// Each slot builds its own GameFixture, whose log records every utterance as "speak " followed by
// its text, so the checks compare the exact sentences and their order rather than any audio.
class TestSpeech : public QObject {
    Q_OBJECT

private slots:
    void speakItIsGatedBySoundEffects()
    {
        GameFixture f;
        // With sound on the first text is logged; after soundon drops to 0, both SpeakIt and
        // SpellIt stay silent, so the log ends with exactly one entry.
        f.game.ps.soundon = 1;
        f.game.SpeakIt(QStringLiteral("Way to go!"));
        f.game.ps.soundon = 0;
        f.game.SpeakIt(QStringLiteral("not heard"));
        f.game.SpellIt(QStringLiteral("CAT"));
        QCOMPARE(f.log.entries(), QStringList{"speak Way to go!"});
    }

    void spelling_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("spoken");
        // Each letter is followed by "., " and the pieces are joined with nothing else, so CAT
        // becomes "C., A., T., " in one utterance.
        QTest::newRow("CAT") << "CAT" << "C., A., T., ";
        // The blank between the two words adds nothing, so the seven letters of NEW YORK give
        // seven pieces.
        QTest::newRow("phrase skips the blank") << "NEW YORK" << "N., E., W., Y., O., R., K., ";
        QTest::newRow("accented letters as they are") << "CAFÉ" << "C., A., F., É., ";
        // A word holding only a blank still yields one utterance, with empty text, rather than
        // none at all.
        QTest::newRow("nothing to spell") << " " << "";
    }
    void spelling()
    {
        QFETCH(QString, word);
        QFETCH(QString, spoken);
        GameFixture f;
        f.game.ps.soundon = 1;
        f.game.SpellIt(word);
        QCOMPARE(f.log.entries(), QStringList{"speak " + spoken});
    }

    void gameState_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("inProgress");
        QTest::addColumn<QStringList>("spoken");
        // speakthegamestate gives four sentences in a fixed order: category, maximum guesses,
        // guesses left, then whether any letter has been guessed; "8guesses" has no space before
        // the unit.
        QTest::newRow("category, fresh game")
            << 3 << false
            << QStringList{"speak The Category is Planets.", "speak Maximum Guesses is set to 8guesses.",
                           "speak 5 guesses remaining.", "speak No letters have been guessed yet."};
        QTest::newRow("entered word, in progress")
            << 0 << true
            << QStringList{"speak The Category is Enter Word.", "speak Maximum Guesses is set to 8guesses.",
                           "speak 5 guesses remaining.", "speak The game is in progress."};
        QTest::newRow("random words") << 1 << false
                                      << QStringList{"speak The Category is Use Random Words.",
                                                     "speak Maximum Guesses is set to 8guesses.",
                                                     "speak 5 guesses remaining.",
                                                     "speak No letters have been guessed yet."};
        QTest::newRow("photo words") << 2 << false
                                     << QStringList{"speak The Category is Use Photo Words.",
                                                    "speak Maximum Guesses is set to 8guesses.",
                                                    "speak 5 guesses remaining.",
                                                    "speak No letters have been guessed yet."};
        QTest::newRow("custom category") << 4 << false
                                         << QStringList{"speak The Category is My Birds.",
                                                        "speak Maximum Guesses is set to 8guesses.",
                                                        "speak 5 guesses remaining.",
                                                        "speak No letters have been guessed yet."};
    }
    void gameState()
    {
        QFETCH(int, source);
        QFETCH(bool, inProgress);
        QFETCH(QStringList, spoken);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"), 8);
        f.game.ps.wordsource = source;
        // Built-in index 52 is the one the rows expect to be spoken as Planets; custom index 2
        // points at the name stored two lines below.
        f.game.ps.builtincatindex = 52;
        f.game.ps.customcatindex = 2;
        f.game.CustomCategories[2] = QStringLiteral("My Birds");
        f.game.guesstogo = 5;
        if (inProgress)
            f.game.letters[7] = 1;
        // The snapshot lets the checks below show that speaking the state leaves the word source
        // and the guesses left as they were.
        const GameState before = f.game;
        f.game.speakthegamestate();
        QCOMPARE(f.log.entries(), spoken);
        QCOMPARE(f.game.ps.wordsource, before.ps.wordsource);
        QCOMPARE(f.game.guesstogo, before.guesstogo);
    }

    // The timer stops first, then one utterance per sentence, word for word.
    void speechCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("spoken");
        QTest::newRow("remaining guesses") << "remaining" << QStringList{"speak 1 guesses remaining."};
        QTest::newRow("current statistics, losing streak")
            << "current" << QStringList{"speak Games: 7, Wins: 4, Losses: 3, Winning Streak: minus 2"};
        QTest::newRow("cumulative statistics")
            << "cumulative" << QStringList{"speak Total Games: 120, Total Wins: 70, Total Losses: 50, Program Starts: 9"};
        QTest::newRow("information area") << "info" << QStringList{"speak Mars has two moons."};
        QTest::newRow("current category") << "category" << QStringList{"speak The Category is Planets."};
        QTest::newRow("game state")
            << "state"
            << QStringList{"speak The Category is Planets.", "speak Maximum Guesses is set to 6guesses.",
                           "speak 1 guesses remaining.", "speak The game is in progress."};
    }
    void speechCommands()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, spoken);
        GameFixture f;
        // No maximum is passed here, and the game-state row then speaks 6 as the maximum.
        f.startGame(QStringLiteral("PHOBOS"));
        Game &g = f.game;
        g.ps.soundon = 1;
        g.ps.wordsource = 3;
        g.ps.builtincatindex = 52;
        // One guess left still reads "1 guesses remaining", with no singular form.
        g.guesstogo = 1;
        // Letter 0 is A, which is not in PHOBOS; it is set so the game counts as in progress.
        g.letters[0] = 1;
        g.tempwins = 4;
        g.templosses = 3;
        // A negative streak count is a run of losses; it is spoken as "minus 2", and Games is wins
        // plus losses, 4 + 3 = 7.
        g.tempstreakcount = -2;
        g.ps.totalgames = 120;
        g.ps.totalwins = 70;
        g.ps.totallosses = 50;
        g.ps.programstarts = 9;
        g.infotext = QStringLiteral("Mars has two moons.");
        f.window.setGuessTimerEnabled(true);
        f.log.clear();
        // The commands read their values from the game they are given, so the fields must be set
        // before any command is called.
        SpeechCommands speech(g);
        if (command == QLatin1String("remaining"))
            speech.speakRemainingGuesses();
        else if (command == QLatin1String("current"))
            speech.speakCurrentStatistics();
        else if (command == QLatin1String("cumulative"))
            speech.speakCumulativeStatistics();
        else if (command == QLatin1String("info"))
            speech.speakInformationArea();
        else if (command == QLatin1String("category"))
            speech.speakCurrentCategory();
        else
            speech.speakGameState();
        // Every command first stops the guess timer and repaints the timer area, and only then
        // speaks, so those two entries lead the log.
        QCOMPARE(f.log.entries(), QStringList({"timer off", "repaint TimerArea"}) + spoken);

        // With sound effects off the timer still stops, and nothing is said.
        g.ps.soundon = 0;
        f.log.clear();
        speech.speakCurrentStatistics();
        speech.speakLettersAndWords();
        speech.speakHint();
        QCOMPARE(f.log.only({"speak"}), QStringList());
        QCOMPARE(f.log.count(QStringLiteral("timer off")), 3);
    }

    void currentStatisticsStreaks_data()
    {
        QTest::addColumn<int>("wins");
        QTest::addColumn<int>("losses");
        QTest::addColumn<int>("streak");
        QTest::addColumn<QString>("spoken");
        // With no games played the total is 0 + 0 and the streak reads plain 0, with no "minus".
        QTest::newRow("no game played") << 0 << 0 << 0 << "Games: 0, Wins: 0, Losses: 0, Winning Streak: 0";
        QTest::newRow("winning streak") << 5 << 1 << 3 << "Games: 6, Wins: 5, Losses: 1, Winning Streak: 3";
        // A streak of -3 reads "minus 3"; the game count is 0 + 3 = 3.
        QTest::newRow("three losses in a row")
            << 0 << 3 << -3 << "Games: 3, Wins: 0, Losses: 3, Winning Streak: minus 3";
    }
    void currentStatisticsStreaks()
    {
        QFETCH(int, wins);
        QFETCH(int, losses);
        QFETCH(int, streak);
        QFETCH(QString, spoken);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"));
        f.game.ps.soundon = 1;
        f.game.tempwins = wins;
        f.game.templosses = losses;
        f.game.tempstreakcount = streak;
        SpeechCommands(f.game).speakCurrentStatistics();
        QCOMPARE(f.log.only({"speak"}), QStringList{"speak " + spoken});
    }

    // The shape of the puzzle, with the worked examples of the game's speech.
    void lettersAndWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("guessed");
        QTest::addColumn<QStringList>("spoken");
        // First the word count, then one utterance per word with its length and each letter in
        // turn, spoken as itself once revealed and as "blank" otherwise.
        QTest::newRow("NEW YORK, E and O guessed")
            << "NEW YORK" << "EO"
            << QStringList{"2 words. ", "Word 1, 3 letters, blank, E., blank, ",
                           "Word 2, 4 letters, blank, O., blank, blank, "};
        // When no letter of the puzzle is revealed, the per-letter part is left out and each word
        // gives only its length.
        QTest::newRow("NEW YORK, nothing revealed")
            << "NEW YORK" << "" << QStringList{"2 words. ", "Word 1, 3 letters, ", "Word 2, 4 letters, "};
        // Z is not in NEW YORK, so guessing it reveals nothing and the speech matches the case
        // with nothing guessed.
        QTest::newRow("a missed letter reveals nothing")
            << "NEW YORK" << "Z" << QStringList{"2 words. ", "Word 1, 3 letters, ", "Word 2, 4 letters, "};
        // Guessing E reveals É, spoken with its accent; a single word drops the "Word 1, " prefix.
        QTest::newRow("CAFÉ, E guessed") << "CAFÉ" << "E"
                                         << QStringList{"1 word. ", "4 letters, blank, blank, blank, É., "};
        // One letter is spoken as "1 letter", in the singular, as "1 word" is.
        QTest::newRow("one word of one letter") << "I" << "" << QStringList{"1 word. ", "1 letter, "};
        // OX has no revealed letter yet still lists its blanks, because EYE has one: once any
        // letter in the puzzle is shown, every word is spelled out letter by letter.
        QTest::newRow("a word none of whose letters is guessed")
            << "OX EYE" << "E"
            << QStringList{"2 words. ", "Word 1, 2 letters, blank, blank, ", "Word 2, 3 letters, E., blank, E., "};
        QTest::newRow("all revealed") << "GO" << "GO" << QStringList{"1 word. ", "2 letters, G., O., "};
    }
    void lettersAndWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, guessed);
        QFETCH(QStringList, spoken);
        GameFixture f;
        f.startGame(word);
        f.game.ps.soundon = 1;
        for (const QChar c : guessed)
            f.game.letters[std::size_t(c.unicode() - u'A')] = 1;
        SpeechCommands(f.game).speakLettersAndWords();
        QStringList expected;
        for (const QString &s : spoken)
            expected.append("speak " + s);
        QCOMPARE(f.log.only({"speak"}), expected);
    }

    void hints_data()
    {
        QTest::addColumn<int>("hintmode");
        QTest::addColumn<int>("guessesLeft");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("spoken");
        // Every case that yields no hint speaks this same sentence.
        const QString none = "Sorry, there is no hint available at this time.";
        // Hint mode 0 never gives the hint, even when hint text is present.
        QTest::newRow("never") << 0 << 1 << "A red planet" << none;
        QTest::newRow("always") << 1 << 5 << "A red planet" << "A red planet";
        // Mode 2 gives the hint only when exactly one guess remains; with two left the next row
        // gets the no-hint sentence.
        QTest::newRow("last guess, one left") << 2 << 1 << "A red planet" << "A red planet";
        QTest::newRow("last guess, two left") << 2 << 2 << "A red planet" << none;
        // Even in mode 1 an empty hint text is replaced by the no-hint sentence.
        QTest::newRow("always, but no hint") << 1 << 1 << "" << none;
    }
    void hints()
    {
        QFETCH(int, hintmode);
        QFETCH(int, guessesLeft);
        QFETCH(QString, hint);
        QFETCH(QString, spoken);
        GameFixture f;
        f.startGame(QStringLiteral("MARS"));
        f.game.ps.soundon = 1;
        f.game.ps.hintmode = hintmode;
        f.game.guesstogo = guessesLeft;
        f.game.thenexthinttext = hint;
        SpeechCommands(f.game).speakHint();
        QCOMPARE(f.log.only({"speak"}), QStringList{"speak " + spoken});
    }
};

// Qt's test main that creates a QCoreApplication rather than a QApplication and runs every private
// slot above.
QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
