// Plays tones on the game's sound stream, on the machine's audio output, as told on standard
// input, so a script can record the output, stop or kill the audio server, and load the machine
// in between. One command a line:
//
//     play HERTZ MILLISECONDS   a tone (faded in and out over up to 100 ms); prints "refused HERTZ" when
//                               nothing would be heard, else, once it has been heard,
//                               "heard HERTZ LATENCY" with the milliseconds from play() to its
//                               first sample being heard (when it was told over, less its length)
//     quit                      closes the stream as the game does, and ends
//
// A tone lasts 1 ms to 10 minutes, at a pitch above 0 and below half the stream's rate; any other
// line is answered "bad LINE: WHY" and nothing is played.
//
// With no command it just sits idle: a script can count its wakeups and processor time.
// Run with QT_LOGGING_RULES="quillgrove.sound.debug=true" to see what the stream does.

#include "assets/SoundStream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <variant>

#include <unistd.h>

namespace {

// The longest tone a command may ask for: 10 minutes are some 50 MB of samples.
constexpr qint64 kLongestMilliseconds = 10 * 60 * 1000;

assets::SoundMixer::Samples fadedTone(double hertz, qint64 milliseconds)
{
    const qint64 frames = qint64(assets::SoundMixer::kRate) * milliseconds / 1000;
    const qint64 fade = std::max<qint64>(1, std::min<qint64>(frames / 2, assets::SoundMixer::kRate / 10));
    auto wave = std::make_shared<std::vector<qint16>>(std::size_t(frames));
    for (qint64 i = 0; i < frames; ++i) {
        const double edge = std::min({1.0, double(i) / double(fade), double(frames - 1 - i) / double(fade)});
        (*wave)[std::size_t(i)] = qint16(std::lround(
            0.4 * 32767 * edge * std::sin(2 * M_PI * hertz * double(i) / assets::SoundMixer::kRate)));
    }
    return wave;
}

struct Play {
    double hertz = 0;
    qint64 milliseconds = 0;
};

// The tone a "play" line asks for, or why it asks for none.
std::variant<Play, QString> parsePlay(const QList<QByteArray> &words)
{
    if (words.size() != 3)
        return QStringLiteral("play takes HERTZ MILLISECONDS");
    bool hertzOk = false;
    bool millisecondsOk = false;
    const Play play{words[1].toDouble(&hertzOk), words[2].toLongLong(&millisecondsOk)};
    if (!hertzOk || !std::isfinite(play.hertz) || play.hertz <= 0 || play.hertz >= assets::SoundMixer::kRate / 2.0)
        return QStringLiteral("HERTZ must be a number above 0 and below %1").arg(assets::SoundMixer::kRate / 2);
    if (!millisecondsOk || play.milliseconds < 1 || play.milliseconds > kLongestMilliseconds)
        return QStringLiteral("MILLISECONDS must be a whole number from 1 to %1").arg(kLongestMilliseconds);
    return play;
}

// One line on standard output, in one write: a tone is told heard on the sound thread.
void answer(QByteArray line)
{
    line += '\n';
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    assets::SoundStream::mixer();  // starts opening the output

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (!std::fgets(buffer, sizeof buffer, stdin)) {
            input.setEnabled(false);
            return;
        }
        QByteArray line(buffer);
        if (!line.endsWith('\n') && !std::feof(stdin)) {
            // Longer than any command: the rest of it is read and dropped with it.
            int c;
            while ((c = std::fgetc(stdin)) != EOF && c != '\n') {
            }
            answer("bad " + line.left(40) + "...: too long");
            return;
        }
        line = line.simplified();
        const QList<QByteArray> words = line.split(' ');
        if (line.isEmpty()) {
            return;
        } else if (words[0] == "play") {
            const std::variant<Play, QString> parsed = parsePlay(words);
            if (const QString *why = std::get_if<QString>(&parsed)) {
                answer("bad " + line + ": " + why->toUtf8());
                return;
            }
            const double hertz = std::get<Play>(parsed).hertz;
            const qint64 milliseconds = std::get<Play>(parsed).milliseconds;
            assets::SoundMixer *mixer = assets::SoundStream::mixer();
            const qint64 at = clock.elapsed();
            const auto told = [&clock, at, hertz, milliseconds] {
                answer(QByteArray("heard ") + QByteArray::number(hertz) + ' '
                       + QByteArray::number(clock.elapsed() - at - milliseconds));
            };
            if (!mixer || !mixer->play(fadedTone(hertz, milliseconds), assets::SoundMixer::Kind::Effect, told))
                answer(QByteArray("refused ") + QByteArray::number(hertz));
        } else if (line == "quit") {
            app.quit();
        } else {
            answer("bad " + line + ": the commands are play HERTZ MILLISECONDS and quit");
        }
    });
    return app.exec();
}
