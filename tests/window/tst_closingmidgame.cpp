// Closing the game in the middle of a wait (the flash of a miss, the reveal after a loss, the
// word flashes) ends it at once: the wait returns, the game leaves the event loop, nothing more
// is played or said, and the record is saved once, a game already counted counted once and a
// game not yet decided not counted. Closed by the close button, by File > Quit and by SIGTERM.

#include "app/QuillgroveSignals.h"
#include "menus/MenuBar1.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

enum class Closer { CloseButton, QuitItem, Sigterm };

struct Counts {
    qint32 games, wins, losses;
    bool operator==(const Counts &) const = default;
};

Counts countsOf(const ThePrefsStruct &ps) { return {ps.totalgames, ps.totalwins, ps.totallosses}; }

char *toString(const Counts &c)
{
    return qstrdup(qPrintable(QStringLiteral("%1 games, %2 won, %3 lost").arg(c.games).arg(c.wins).arg(c.losses)));
}

} // namespace

Q_DECLARE_METATYPE(Closer)
Q_DECLARE_METATYPE(Counts)

class TestClosingMidGame : public QObject {
    Q_OBJECT

private slots:
    void closingEndsTheWaitAndTheGame_data()
    {
        QTest::addColumn<Closer>("closer");
        QTest::addColumn<QString>("guessed");   // letters of CAT guessed before
        QTest::addColumn<int>("guessesLeft");
        QTest::addColumn<QChar>("letter");      // the guess that waits
        QTest::addColumn<int>("closeAtPass");   // the pass of event processing that closes
        QTest::addColumn<Counts>("saved");

        const Counts before{10, 6, 4};
        const struct {
            const char *wait;
            QString guessed;
            int guessesLeft;
            QChar letter;
            int pass;
            Counts saved;
        } waits[] = {
            // The last guess misses: closed during its 10-tick flash, the game is not decided.
            {"flash of the last miss", QString(), 1, u'Z', 5, before},
            // Then C, A and T are revealed, 15 ticks each: closed while A shows.
            {"reveal after a loss", QString(), 1, u'Z', 10 + 20, {11, 6, 5}},
            // The last letter wins; the word flashes 20 ticks at a time.
            {"word flashes after a win", QStringLiteral("CA"), 3, u'T', 30, {11, 7, 4}},
        };
        const struct {
            const char *name;
            Closer closer;
        } closers[] = {{"close button", Closer::CloseButton}, {"File > Quit", Closer::QuitItem},
                       {"SIGTERM", Closer::Sigterm}};
        for (const auto &w : waits)
            for (const auto &c : closers)
                QTest::addRow("%s, %s", w.wait, c.name)
                    << c.closer << w.guessed << w.guessesLeft << w.letter << w.pass << w.saved;
    }
    void closingEndsTheWaitAndTheGame()
    {
        QFETCH(Closer, closer);
        QFETCH(QString, guessed);
        QFETCH(int, guessesLeft);
        QFETCH(QChar, letter);
        QFETCH(int, closeAtPass);
        QFETCH(Counts, saved);

        WindowFixture f;
        f.platform.quitEndsEventLoop = true;
        f.window->show();
        f.start();
        Window1 &w = *f.window;
        w.ps.totalgames = 10;
        w.ps.totalwins = 6;
        w.ps.totallosses = 4;
        w.ps.soundon = 1;
        w.ps.spellwordwon = w.ps.spellwordlost = 1;
        w.ps.speakinfo = 1;
        w.ps.wordflashes = 3;
        w.theword = QStringLiteral("CAT");
        w.wordlength = 3;
        w.thenextinfotext = QStringLiteral("A small pet.");
        w.letters.fill(0);
        for (const QChar c : guessed)
            w.letters[std::size_t(c.unicode() - 'A')] = 1;
        w.guesstogo = guessesLeft;
        w.ClickToContinueFlag = false;

        QuitSignals quitSignals(w);
        quitSignals.setEnabled(true);
        f.platform.duringWait(closeAtPass, [&] {
            switch (closer) {
            case Closer::CloseButton:
                w.close();
                break;
            case Closer::QuitItem:
                w.menus().FileQuit->trigger();
                break;
            case Closer::Sigterm:
                ::raise(SIGTERM);
                QCoreApplication::processEvents();  // the signal is read by the event loop
                break;
            }
        });
        f.log.clear();
        QTimer::singleShot(0, &w, [&] { w.doguess(letter.unicode() - 'A' + 1); });
        QTimer neverEnds;  // a game that did not leave its event loop would hang the test run
        neverEnds.setSingleShot(true);
        connect(&neverEnds, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        neverEnds.start(60000);
        const int status = QCoreApplication::exec();
        neverEnds.stop();

        QCOMPARE(status, 0);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.isResolvingGuess());
        const QStringList log = f.log.entries();
        QCOMPARE(log.count(QStringLiteral("quit 0")), 1);
        const QStringList afterQuit = log.mid(log.indexOf(QStringLiteral("quit 0")) + 1);
        const QStringList heardOrWaited{QStringLiteral("play "), QStringLiteral("speak "), QStringLiteral("wait ")};
        for (const QString &entry : afterQuit)
            QVERIFY2(!heardOrWaited.contains(entry.section(u' ', 0, 0) + u' '), qPrintable(entry));

        ThePrefsStruct stored;
        QVERIFY(stored.setStringValue(testfiles::readFile(f.prefsPath())));
        QCOMPARE(countsOf(stored), saved);
        QCOMPARE(countsOf(w.ps), saved);  // nothing counted once the game had closed
    }
};

QTEST_MAIN(TestClosingMidGame)
#include "tst_closingmidgame.moc"
