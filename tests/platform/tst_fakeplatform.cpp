// The recording fake keeps tests honest: whatever a test queues for the game (a dialog's
// script, a chosen file, an answer, a random value, input during a wait) and the game never
// takes is reported, with the line that queued it, so a test cannot pass on checks that never ran.

#include "support/FakePlatform.h"

#include <QDialog>
#include <QTest>

class TestFakePlatform : public QObject {
    Q_OBJECT

    // Queues one thing of the kind (two values for "random").
    static void queue(FakePlatform &p, const QString &kind)
    {
        if (kind == QLatin1String("dialog"))
            p.queueModal([](QDialog &dialog) { dialog.accept(); });
        else if (kind == QLatin1String("file"))
            p.queueFile(QStringLiteral("/nowhere/p.jpg"));
        else if (kind == QLatin1String("answer"))
            p.queueAnswer(MessagePort::Answer::Yes);
        else if (kind == QLatin1String("random"))
            p.queueRandom({2, 3});
        else if (kind == QLatin1String("wait"))
            p.duringWait(2, [] {});
    }

    // The game's side: one dialog shown, one chooser, one question, one draw, one pass of events.
    static void useOnce(FakePlatform &p, const QString &kind)
    {
        if (kind == QLatin1String("dialog")) {
            QDialog dialog;
            p.runModal(dialog);
        } else if (kind == QLatin1String("file")) {
            p.chooseOpenFile(nullptr, QStringLiteral("Choose"), QString());
        } else if (kind == QLatin1String("answer")) {
            p.askYesNoCancel(QStringLiteral("OK?"));
        } else if (kind == QLatin1String("random")) {
            p.between(1, 5);
        } else if (kind == QLatin1String("wait")) {
            p.processEvents(p.ticks() + 1);
        }
    }

private slots:
    void whatIsQueuedAndNotUsedIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("uses");
        QTest::addColumn<QString>("left");
        QTest::newRow("dialog script, dialog never shown") << "dialog" << 0 << "dialog script";
        QTest::newRow("dialog script used") << "dialog" << 1 << "";
        QTest::newRow("chosen file, chooser never shown") << "file" << 0 << "chosen file";
        QTest::newRow("chosen file used") << "file" << 1 << "";
        QTest::newRow("answer, question never asked") << "answer" << 0 << "answer";
        QTest::newRow("answer used") << "answer" << 1 << "";
        QTest::newRow("two random values, one drawn") << "random" << 1 << "random value";
        QTest::newRow("two random values, both drawn") << "random" << 2 << "";
        QTest::newRow("input two passes on, one pass") << "wait" << 1 << "action during a wait";
        QTest::newRow("input two passes on, two passes") << "wait" << 2 << "";
    }
    void whatIsQueuedAndNotUsedIsReported()
    {
        QFETCH(QString, kind);
        QFETCH(int, uses);
        QFETCH(QString, left);
        EventLog log;
        FakePlatform platform(log);
        queue(platform, kind);
        for (int i = 0; i < uses; ++i)
            useOnce(platform, kind);

        const QStringList unused = platform.unusedQueued();
        if (left.isEmpty()) {
            QCOMPARE(unused, QStringList());
        } else {
            QCOMPARE(unused.size(), 1);
            QVERIFY2(unused.first().startsWith(left), qPrintable(unused.first()));
            // It names the test's own line that queued it.
            QVERIFY2(unused.first().contains(QLatin1String("tst_fakeplatform.cpp:")), qPrintable(unused.first()));
        }

        // Used up, so that this test itself ends clean.
        for (int i = 0; i < 3 && !platform.unusedQueued().isEmpty(); ++i)
            useOnce(platform, kind);
        QCOMPARE(platform.unusedQueued(), QStringList());
    }
};

QTEST_MAIN(TestFakePlatform)
#include "tst_fakeplatform.moc"
