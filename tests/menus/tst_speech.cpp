// What the game says: every text through SpeakIt, which speaks only with sound effects on.

#include "support/GameFixture.h"

#include <QTest>

class TestSpeech : public QObject {
    Q_OBJECT

private slots:
    void speakItIsGatedBySoundEffects()
    {
        GameFixture f;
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
        QTest::newRow("CAT") << "CAT" << "C., A., T., ";
        QTest::newRow("phrase skips the blank") << "NEW YORK" << "N., E., W., Y., O., R., K., ";
        QTest::newRow("accented letters as they are") << "CAFÉ" << "C., A., F., É., ";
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
        f.game.ps.builtincatindex = 52;
        f.game.ps.customcatindex = 2;
        f.game.CustomCategories[2] = QStringLiteral("My Birds");
        f.game.guesstogo = 5;
        if (inProgress)
            f.game.letters[7] = 1;
        const GameState before = f.game;
        f.game.speakthegamestate();
        QCOMPARE(f.log.entries(), spoken);
        QCOMPARE(f.game.ps.wordsource, before.ps.wordsource);
        QCOMPARE(f.game.guesstogo, before.guesstogo);
    }
};

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
