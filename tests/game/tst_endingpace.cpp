// The end of a game speaks once the effects playing then have ended: the game knows each
// sound's length and waits that long (events keep flowing), never asking the output whether it
// still plays.

#include "support/GameFixture.h"

#include <QTest>

namespace {

qint64 letterNumber(QChar c) { return c.unicode() - 'A' + 1; }

// The ticks waited between the first entry that starts with `from` and the first that starts
// with `to`; -1 when either is missing or they come in the other order.
qint64 ticksBetween(const QStringList &log, const QString &from, const QString &to)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (start < 0 && log[i].startsWith(from)) {
            start = i;
        } else if (start >= 0 && log[i].startsWith(to)) {
            qint64 ticks = 0;
            for (qsizetype k = start; k < i; ++k)
                if (log[k].startsWith(QLatin1String("wait ")))
                    ticks += log[k].mid(5).toLongLong();
            return ticks;
        }
    }
    return -1;
}

} // namespace

class TestEndingSpeech : public QObject {
    Q_OBJECT

private slots:
    void speechStartsOnceTheJingleHasEnded_data()
    {
        QTest::addColumn<bool>("win");
        QTest::addColumn<qint64>("jingleMilliseconds");
        QTest::addColumn<bool>("onlyInformation");  // only the information text is spoken
        QTest::addColumn<qint64>("ticksBeforeSpeech");
        // A win speaks at once after the jingle: nothing else takes time in between.
        QTest::newRow("win, 1.5 s jingle") << true << qint64(1500) << false << qint64(90);
        QTest::newRow("win, 2.25 s jingle") << true << qint64(2250) << false << qint64(135);
        // A loss reveals C, A and T first, 15 ticks each; the wait covers the rest of the jingle.
        QTest::newRow("loss, 2 s jingle") << false << qint64(2000) << false << qint64(120);
        // The reveal already outlasted the jingle: speech follows at once.
        QTest::newRow("loss, jingle shorter than the reveal") << false << qint64(500) << false << qint64(45);
        // Only the information text, after one flash (20 ticks): the rest of the jingle.
        QTest::newRow("win, only the information text") << true << qint64(1500) << true << qint64(90);
    }
    void speechStartsOnceTheJingleHasEnded()
    {
        QFETCH(bool, win);
        QFETCH(qint64, jingleMilliseconds);
        QFETCH(bool, onlyInformation);
        QFETCH(qint64, ticksBeforeSpeech);

        GameFixture f;
        f.startGame(QStringLiteral("CAT"));
        const QString jingleName = win ? QStringLiteral("wingame") : QStringLiteral("losegame");
        const assets::Sound jingle(jingleName, QString(), jingleMilliseconds);
        for (auto &sound : f.game.WinGameSounds)
            sound = &jingle;
        for (auto &sound : f.game.LoseGameSounds)
            sound = &jingle;
        f.game.thenextinfotext = QStringLiteral("A small pet.");
        f.game.ps.wordflashes = 1;
        if (onlyInformation) {
            f.game.ps.speakwordwon = f.game.ps.speakphrasewon = 0;
            f.game.ps.speakwordlost = f.game.ps.speakphraselost = 0;
            f.game.ps.speakinfo = 1;
        }

        for (const QChar c : win ? QStringLiteral("CAT") : QStringLiteral("ZQXJVW"))
            f.game.doguess(letterNumber(c));
        QVERIFY(f.game.ClickToContinueFlag);

        const QStringList log = f.log.entries();
        QCOMPARE(ticksBetween(log, QStringLiteral("play ") + jingleName, QStringLiteral("speak ")),
                 ticksBeforeSpeech);
        const QString first = onlyInformation ? QStringLiteral("speak A small pet.") : QStringLiteral("speak CAT.");
        QCOMPARE(f.log.only({QStringLiteral("speak ")}).value(0), first);
    }

    // With nothing to say, the end of a game keeps its pace: the flashes follow at once.
    void nothingToSayMeansNoWait_data()
    {
        QTest::addColumn<bool>("soundOn");
        QTest::newRow("speech switched off") << true;
        QTest::newRow("sound effects off") << false;
    }
    void nothingToSayMeansNoWait()
    {
        QFETCH(bool, soundOn);
        GameFixture f;
        f.startGame(QStringLiteral("CAT"));
        const assets::Sound jingle(QStringLiteral("wingame"), QString(), 1500);
        for (auto &sound : f.game.WinGameSounds)
            sound = &jingle;
        f.game.ps.soundon = soundOn ? 1 : 0;
        if (soundOn)
            f.game.ps.speakwordwon = f.game.ps.speakphrasewon = 0;
        f.game.thenextinfotext = QStringLiteral("A small pet.");

        for (const QChar c : QStringLiteral("CAT"))
            f.game.doguess(letterNumber(c));

        // From the information text to the first flash of the word display, no wait.
        QCOMPARE(ticksBetween(f.log.entries(), QStringLiteral("infotext "), QStringLiteral("repaint WordArea")),
                 qint64(0));
        QVERIFY(f.log.only({QStringLiteral("speak ")}).isEmpty());
    }
};

QTEST_MAIN(TestEndingSpeech)
#include "tst_endingspeech.moc"
