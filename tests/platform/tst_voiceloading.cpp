// The game's voice is loaded at the first text of a run, on the synthesis thread: the window's
// thread hands the text over and goes on. This test is a run of its own, so that nothing has
// loaded the voice before its first text.

#include "platform/SpeechQueue.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

// Where the voice was loaded, as its loading tells it.
std::atomic<QThread *> g_loadedOn = nullptr;
QtMessageHandler g_previous = nullptr;

void noteVoiceLoading(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (QByteArray(context.category) == "quillgrove.speech" && message.startsWith(QLatin1String("voice loaded")))
        g_loadedOn = QThread::currentThread();
    g_previous(type, context, message);
}

// Whether the synthesizer's library is mapped into this process.
bool fliteMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libflite");
}

} // namespace

class TestVoiceLoading : public QObject {
    Q_OBJECT

private slots:
    void theFirstTextLoadsNothingOnTheWindowsThread()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("quillgrove.speech.debug=true"));
        g_previous = qInstallMessageHandler(noteVoiceLoading);
        QVERIFY2(!fliteMapped(), "the synthesizer was loaded before the first text");

        SpeechQueue speech;
        speech.say(QStringLiteral("The Category is Animals."));
        QTRY_VERIFY_WITH_TIMEOUT(g_loadedOn.load(), 20000);
        QVERIFY2(g_loadedOn.load() != QThread::currentThread(), "the voice was loaded on the window's thread");
        QVERIFY(fliteMapped());
        QTRY_VERIFY_WITH_TIMEOUT(speech.idle(), 30000);
        qInstallMessageHandler(g_previous);
    }
};

QTEST_GUILESS_MAIN(TestVoiceLoading)
#include "tst_voiceloading.moc"
