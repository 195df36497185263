// An audio server that takes the connection and never answers: the game starts and plays on
// without sound, and never waits for the server.

#include "assets/Sound.h"
#include "assets/SoundStream.h"
#include "platform/QtPlatform.h"
#include "support/TestResources.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestSilentAudioServer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_server = -1;
    int m_connection = -1;  // held open, never answered, until the program ends

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("server")));
        m_server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(m_server >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(std::size_t(path.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        QCOMPARE(::bind(m_server, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(::listen(m_server, 8), 0);
        // Before anything of the game has asked for an audio output.
        qputenv("PULSE_SERVER", "unix:" + path);
    }

    // A sound is found as the sound tables are filled when the main window opens, and the stream
    // starts opening. The game goes on while the server keeps silent: nothing is heard and
    // nothing waits for the server.
    void theGameNeverWaitsForTheServer()
    {
        QTemporaryDir resources;
        testresources::writeSilentSound(QDir(resources.path()), QStringLiteral("gasp"));
        const std::unique_ptr<assets::Sound> gasp =
            assets::Sound::ofFile(QStringLiteral("gasp"), QDir(resources.path()).filePath(QStringLiteral("gasp.wav")));
        QVERIFY(gasp);

        // The stream's thread has called and waits for the answer...
        pollfd calling{m_server, POLLIN, 0};
        QCOMPARE(::poll(&calling, 1, 30000), 1);
        m_connection = ::accept(m_server, nullptr, nullptr);
        QVERIFY(m_connection >= 0);

        // ...while the game plays on.
        QCOMPARE(assets::SoundStream::mixer(), nullptr);
        QVERIFY(!gasp->play());
        QtSound sound;
        sound.play(gasp.get());

        // Still waiting: all of the above came back without the server having answered.
        char bytes[4096];
        ssize_t got;
        while ((got = ::recv(m_connection, bytes, sizeof bytes, MSG_DONTWAIT)) > 0) {
        }
        QCOMPARE(got, ssize_t(-1));
        QVERIFY(errno == EAGAIN || errno == EWOULDBLOCK);
    }
};

QTEST_MAIN(TestSilentAudioServer)
#include "tst_silentaudioserver.moc"
