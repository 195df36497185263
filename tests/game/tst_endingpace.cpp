// The end of a game keeps its own pace: the texts are queued as soon as the information text
// shows, the word display flashes while they are spoken, and nothing in the ending waits for the
// winning or losing sound, with sound on or off (the speech is heard over the sound, which the
// stream lowers under it; the stream's and the speech's tests cover that).

#include "support/GameFixture.h"

#include <QTest>

namespace {

qint64 letterNumber(QChar c) { return c.unicode() - 'A' + 1; }

// The ticks waited between the first entry that starts with `from` and the first after it that
// starts with `to`; -1 when either is missing.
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

enum class Output { SoundOn, SoundOff };

} // namespace

Q_DECLARE_METATYPE(Output)

class TestEndingPace : public QObject {
    Q_OBJECT

private slots:
    void theEndingDoesNotWaitForTheJingle_data()
    {
        QTest::addColumn<bool>("win");
        QTest::addColumn<Output>("output");
        QTest::addColumn<bool>("onlyInformation");  // of the texts, only the information text is on
        QTest::addColumn<qint64>("revealTicks");    // from the counted result to the texts
        QTest::addColumn<qint64>("endingTicks");    // from the counted result to click-to-continue

        // Three flashes: 20 ticks lit, 20 dark between them, no pause after the last.
        const qint64 flashes = 3 * 20 + 2 * 20;
        // A loss reveals C, A and T, 15 ticks each.
        const qint64 reveal = 3 * 15;
        for (const bool win : {true, false}) {
            const char *result = win ? "won" : "lost";
            const qint64 r = win ? 0 : reveal;
            QTest::addRow("%s, sound on", result) << win << Output::SoundOn << false << r << r + flashes;
            QTest::addRow("%s, sound off", result) << win << Output::SoundOff << false << r << r + flashes;
            QTest::addRow("%s, only the information text", result)
                << win << Output::SoundOn << true << r + flashes << r + flashes;
        }
    }
    void theEndingDoesNotWaitForTheJingle()
    {
        QFETCH(bool, win);
        QFETCH(Output, output);
        QFETCH(bool, onlyInformation);
        QFETCH(qint64, revealTicks);
        QFETCH(qint64, endingTicks);

        GameFixture f;
        f.startGame(QStringLiteral("CAT"), 4);
        const assets::Sound jingle(QStringLiteral("jingle"), QString());
        for (auto &sound : f.game.WinGameSounds)
            sound = &jingle;
        for (auto &sound : f.game.LoseGameSounds)
            sound = &jingle;
        f.game.ps.soundon = output == Output::SoundOff ? 0 : 1;
        f.game.ps.wordflashes = 3;
        f.game.ps.speakinfo = 1;
        f.game.thenextinfotext = QStringLiteral("A small pet.");
        if (onlyInformation) {
            f.game.ps.speakwordwon = f.game.ps.speakphrasewon = 0;
            f.game.ps.speakwordlost = f.game.ps.speakphraselost = 0;
        }

        for (const QChar c : win ? QStringLiteral("CAT") : QStringLiteral("ZQXJ"))
            f.game.doguess(letterNumber(c));
        QVERIFY(f.game.ClickToContinueFlag);

        const QStringList log = f.log.entries();
        const QString counted = QStringLiteral("repaint ScoreArea");
        QCOMPARE(ticksBetween(log, counted, QStringLiteral("mark MessageArea")), endingTicks);
        if (output == Output::SoundOff) {
            QVERIFY(f.log.only({QStringLiteral("speak "), QStringLiteral("play jingle")}).isEmpty());
            return;
        }
        QCOMPARE(f.log.count(QStringLiteral("play jingle")), 1);
        QCOMPARE(ticksBetween(log, counted, QStringLiteral("speak ")), revealTicks);
        // The texts are queued together, before the word display first flashes.
        const QStringList texts = onlyInformation
                                      ? QStringList{"speak A small pet."}
                                      : QStringList{"speak CAT.", QStringLiteral("speak %1 ").arg(win ? "win" : "lose")};
        const QStringList spoken = f.log.only({QStringLiteral("speak ")});
        QCOMPARE(spoken.size(), onlyInformation ? 1 : 3);
        QCOMPARE(spoken.first(), texts.first());
        if (!onlyInformation) {
            QVERIFY(spoken.at(1).startsWith(texts.at(1)));
            QCOMPARE(ticksBetween(log, QStringLiteral("infotext "), QStringLiteral("speak ")), qint64(0));
            QCOMPARE(ticksBetween(log, QStringLiteral("speak CAT."), QStringLiteral("play guessclick")), qint64(0));
        }
        QCOMPARE(spoken.last(), QStringLiteral("speak A small pet."));  // after the flashes
    }
};

QTEST_MAIN(TestEndingPace)
#include "tst_endingpace.moc"
