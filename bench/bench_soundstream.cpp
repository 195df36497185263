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

#include <unistd.h>

namespace {

assets::SoundMixer::Samples fadedTone(double hertz, int milliseconds)
{
    const int frames = assets::SoundMixer::kRate * milliseconds / 1000;
    const int fade = std::min(frames / 2, assets::SoundMixer::kRate / 10);
    auto wave = std::make_shared<std::vector<qint16>>(std::size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const double edge = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
        (*wave)[std::size_t(i)] = qint16(std::lround(0.4 * 32767 * edge * std::sin(2 * M_PI * hertz * i / assets::SoundMixer::kRate)));
    }
    return wave;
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
        char line[256];
        if (!std::fgets(line, sizeof line, stdin)) {
            input.setEnabled(false);
            return;
        }
        double hertz = 0;
        int milliseconds = 0;
        if (std::sscanf(line, "play %lf %d", &hertz, &milliseconds) == 2) {
            assets::SoundMixer *mixer = assets::SoundStream::mixer();
            const qint64 at = clock.elapsed();
            const auto told = [&clock, at, hertz, milliseconds] {
                std::printf("heard %g %lld\n", hertz, clock.elapsed() - at - milliseconds);
                std::fflush(stdout);
            };
            if (!mixer || !mixer->play(fadedTone(hertz, milliseconds), assets::SoundMixer::Kind::Effect, told)) {
                std::printf("refused %g\n", hertz);
                std::fflush(stdout);
            }
        } else if (QByteArray(line).trimmed() == "quit") {
            app.quit();
        }
    });
    return app.exec();
}
