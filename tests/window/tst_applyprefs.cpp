// Putting the preferences into effect at start (postprefs), changing the maximum of wrong
// guesses, and the Yes/No/Cancel question.

#include "board/BoardCanvas.h"
#include "menus/MenuBar1.h"
#include "support/WindowFixture.h"

#include <QTest>

namespace {

// Counts the paints an area receives.
class PaintCounter : public QObject {
public:
    // Counts through an event filter, so the area paints exactly as it would without it.
    explicit PaintCounter(QWidget *area) { area->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes every event on, so no paint is swallowed.
        return false;
    }
};

// Returns the maxima whose menu items are checked, smallest first; a list holding one value means
// exactly one item is checked.
QList<qint64> checkedMaxima(const MenuBar1 &m)
{
    QList<qint64> checked;
    const std::pair<qint64, QAction *> items[] = {
        {4, m.Guess4Item}, {6, m.Guess6Item}, {8, m.Guess8Item}, {10, m.Guess10Item}, {12, m.Guess12Item}};
    for (const auto &item : items)
        if (item.second->isChecked())
            checked.append(item.first);
    return checked;
}

} // namespace

class TestApplyPrefs : public QObject {
    Q_OBJECT

private slots:
    // With no letter guessed yet, a new maximum takes effect at once: no question is asked, the
    // word stays the same, the tick moves to the new item and the guess area is repainted.
    void changingTheMaximumBeforeAnyGuessAsksNothing()
    {
        WindowFixture f;
        f.start();
        f.window->show();
        // The window must be exposed before the guess area receives paint events.
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.window->ps.soundon = 0;  // the spoken number plays all the same
        const QString word = f.window->theword;
        PaintCounter guessArea(f.window->GuessArea);
        f.log.clear();
        f.window->changemaxguesses(10, true);
        // The announcement is the only entry in the log, so no question was asked.
        QCOMPARE(f.log.entries(), QStringList{QStringLiteral("play ten")});
        QCOMPARE(f.window->ps.maxguesses, 10);
        QCOMPARE(f.window->guesstogo, 10);
        QCOMPARE(f.window->theword, word);
        QCOMPARE(checkedMaxima(f.window->menus()), QList<qint64>{10});
        QVERIFY(guessArea.paints >= 1);

        // Choosing the maximum already set is no special case; without announce nothing plays.
        f.log.clear();
        f.window->changemaxguesses(10, false);
        QCOMPARE(f.log.entries(), QStringList());
        QCOMPARE(checkedMaxima(f.window->menus()), QList<qint64>{10});
    }

    // Only Yes lets the change go ahead; No and Cancel both leave the game as it was.
    void aGameInProgressAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("Yes") << int(MessagePort::Answer::Yes) << true;
        QTest::newRow("No") << int(MessagePort::Answer::No) << false;
        QTest::newRow("Cancel") << int(MessagePort::Answer::Cancel) << false;
    }
    void aGameInProgressAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        WindowFixture f;
        f.start();
        // Sets a known maximum of 8 without an announcement, so the refused rows can check that it
        // is kept.
        f.window->changemaxguesses(8, false);
        f.window->letters[4] = 1;  // E has been guessed
        // Seven guesses left out of 8 marks the game as under way.
        f.window->guesstogo = 7;
        f.platform.queueAnswer(MessagePort::Answer(answer));
        f.log.clear();
        f.window->changemaxguesses(4, true);
        const QString question =
            QStringLiteral("ask A game is in progress and will be reset if you continue. OK?");
        // value(0) gives an empty string when nothing was logged, so the comparison fails instead
        // of reading past the end.
        QCOMPARE(f.log.entries().value(0), question);
        if (goesOn) {
            // A new game started before the new maximum was stored.
            QCOMPARE(f.window->letters[4], 0);
            QCOMPARE(f.window->ps.maxguesses, 4);
            QCOMPARE(f.window->guesstogo, 4);
            QCOMPARE(checkedMaxima(f.window->menus()), QList<qint64>{4});
            // Other entries made by the new game are filtered out; the question comes before the
            // announcement of the new maximum.
            QCOMPARE(f.log.only({QStringLiteral("ask"), QStringLiteral("play")}),
                     (QStringList{question, QStringLiteral("play four")}));
        } else {
            QCOMPARE(f.log.entries(), QStringList{question});
            QCOMPARE(f.window->letters[4], 1);
            QCOMPARE(f.window->ps.maxguesses, 8);
            QCOMPARE(f.window->guesstogo, 7);
            QCOMPARE(checkedMaxima(f.window->menus()), QList<qint64>{8});
        }
    }

    // A game already won or lost, waiting for a click, still counts as one that the change would
    // reset.
    void aFinishedGameStillAsks()
    {
        WindowFixture f;
        f.start();
        f.window->letters[0] = 1;
        f.window->ClickToContinueFlag = true;
        f.log.clear();
        f.window->changemaxguesses(12, true);  // no answer queued: Cancel
        QCOMPARE(f.log.entries().size(), 1);
        QVERIFY(f.log.entries()[0].startsWith(QStringLiteral("ask ")));
        // 6 is the maximum the start left, unchanged because the answer was Cancel.
        QCOMPARE(f.window->ps.maxguesses, 6);
    }

    void yesnocancelIsTrueOnlyForYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Yes") << int(MessagePort::Answer::Yes) << true;
        QTest::newRow("No") << int(MessagePort::Answer::No) << false;
        QTest::newRow("Cancel") << int(MessagePort::Answer::Cancel) << false;
    }
    // yesnocancel logs the question once and turns the queued answer into a bool.
    void yesnocancelIsTrueOnlyForYes()
    {
        QFETCH(int, answer);
        QFETCH(bool, expected);
        WindowFixture f;
        f.platform.queueAnswer(MessagePort::Answer(answer));
        QCOMPARE(f.window->yesnocancel(QStringLiteral("Reset Current Statistics. Are you sure?")), expected);
        QCOMPARE(f.log.entries(), QStringList{QStringLiteral("ask Reset Current Statistics. Are you sure?")});
    }

    // What the start applies from the record, given some stored fields.
    void startAppliesTheRecord_data()
    {
        QTest::addColumn<int>("timerchoice");
        QTest::addColumn<qint64>("timeLimit");
        QTest::newRow("no limit") << 0 << qint64(0);
        QTest::newRow("five") << 1 << qint64(5);
        QTest::newRow("ten") << 2 << qint64(10);
        QTest::newRow("twenty") << 3 << qint64(20);
    }
    // postprefs applies the stored record. Timer choices 0, 1, 2 and 3 give limits of 0, 5, 10 and
    // 20, the start count goes up by one, the guesses left come from the maximum, and the state of
    // any earlier game is cleared.
    void startAppliesTheRecord()
    {
        QFETCH(int, timerchoice);
        QFETCH(qint64, timeLimit);
        WindowFixture f;
        f.open();
        f.window->inittheprefs();
        f.window->ps.timerchoice = timerchoice;
        f.window->ps.programstarts = 41;
        f.window->ps.maxguesses = 8;
        // Leftovers of an earlier game, each of which postprefs must reset.
        f.window->letters[3] = 1;
        f.window->SecondsSinceGuess = 4;
        f.window->tick1flag = 1;
        f.window->tick2flag = 1;
        // The timer is running before postprefs, so the check after it shows that postprefs
        // stopped it.
        QVERIFY(f.window->guessTimerEnabled());
        f.window->postprefs();
        QCOMPARE(f.window->thetimelimit, timeLimit);
        QCOMPARE(f.window->ps.programstarts, 42);
        QCOMPARE(f.window->guesstogo, 8);
        QCOMPARE(f.window->letters[3], 0);
        QCOMPARE(f.window->SecondsSinceGuess, 0);
        QCOMPARE(f.window->tick1flag, 0);
        QCOMPARE(f.window->tick2flag, 0);
        // Stopped until the first accepted guess starts it.
        QVERIFY(!f.window->guessTimerEnabled());
    }

    // A stored word source of 4 becomes 3 with built-in category 5, while the custom category
    // index is kept as stored.
    void aStoredCustomSourceFallsBackToAuthors()
    {
        WindowFixture f;
        f.open();
        f.window->inittheprefs();
        f.window->ps.wordsource = 4;
        f.window->ps.builtincatindex = 12;
        f.window->ps.customcatindex = 7;
        f.window->postprefs();
        QCOMPARE(f.window->ps.wordsource, 3);
        QCOMPARE(f.window->ps.builtincatindex, 5);
        QCOMPARE(f.window->ps.customcatindex, 7);
        // The first game's word, information and hint come from an entry of "Authors".
        QCOMPARE(f.window->BuiltInCategories.at(5), QStringLiteral("Authors"));
        QVERIFY(f.window->BuiltWords == &f.window->CatAuthors);
        QVERIFY(!f.window->theword.isEmpty());
        // Each entry reads word|information|hint; the word is compared in capitals, as theword
        // holds it.
        const auto fromAuthors = [&] {
            for (const QString &entry : f.window->CatAuthors)
                if (toCapitals(entry.section(QLatin1Char('|'), 0, 0)) == f.window->theword &&
                    entry.section(QLatin1Char('|'), 1, 1) == f.window->thenextinfotext &&
                    entry.section(QLatin1Char('|'), 2, 2) == f.window->thenexthinttext)
                    return true;
            return false;
        };
        // On failure the message shows the chosen word.
        QVERIFY2(fromAuthors(), qPrintable(f.window->theword));
    }

    void theGameStateIsSpokenOnlyWhenBothAreOn_data()
    {
        QTest::addColumn<int>("speakgamestate");
        QTest::addColumn<int>("soundon");
        QTest::addColumn<bool>("spoken");
        QTest::newRow("both on") << 1 << 1 << true;
        QTest::newRow("sound off") << 1 << 0 << false;
        QTest::newRow("not asked") << 0 << 1 << false;
    }
    // Speech needs both speakgamestate and soundon. When it is spoken, the summary gives 8 guesses
    // left and no letters guessed, because postprefs clears the stale letter first.
    void theGameStateIsSpokenOnlyWhenBothAreOn()
    {
        QFETCH(int, speakgamestate);
        QFETCH(int, soundon);
        QFETCH(bool, spoken);
        WindowFixture f;
        f.open();
        f.window->inittheprefs();
        f.window->ps.speakgamestate = uint8_t(speakgamestate);
        f.window->ps.soundon = uint8_t(soundon);
        f.window->ps.maxguesses = 8;
        f.window->letters[0] = 1;  // from before: the start clears it first
        f.log.clear();
        f.window->postprefs();
        // All speak entries are joined, so a summary spread over several entries is still found.
        const QString speech = f.log.only({QStringLiteral("speak ")}).join(QLatin1Char('\n'));
        QCOMPARE(!speech.isEmpty(), spoken);
        if (spoken) {
            QVERIFY2(speech.contains(QStringLiteral("8 guesses remaining.")), qPrintable(speech));
            QVERIFY2(speech.contains(QStringLiteral("No letters have been guessed yet.")), qPrintable(speech));
        }
    }
};

// QTEST_MAIN supplies main, which makes the application and runs every private slot above, each
// data row in turn.
QTEST_MAIN(TestApplyPrefs)
#include "tst_applyprefs.moc"
