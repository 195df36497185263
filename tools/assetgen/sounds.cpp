// The game's sounds, synthesised here: 16-bit PCM mono WAV files at 44,100 Hz. Every sound
// starts and ends in silence behind short fades, so none of them clicks, and peaks at -3 dBFS.
// Each file ends in a quarter of a second of silence, longer than the audio output holds ahead
// of what is heard, so a stream stopped after a sound's last sample drops none of the sound.
// The five spoken numbers are real speech rendered by espeak-ng, then trimmed, brought from
// espeak-ng's own rate to 44,100 Hz and levelled like the rest. Every file is stored as the
// game's sound stream plays it, so the game uses the samples as they are.
//
// The families are told apart by ear: a found letter is bright and rising, a missed letter
// dull and falling, a won game a happy fanfare, a lost game a sad falling phrase; within each
// family every sound has its own instrument and shape.

#include "AssetSink.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A mono signal, samples in -1..1.
struct Signal {
    int rate = kRate;
    std::vector<double> s;

    Signal() = default;
    explicit Signal(double seconds, int sampleRate = kRate)
        : rate(sampleRate), s(std::size_t(std::lround(seconds * sampleRate)), 0.0)
    {
    }
};

using Curve = std::function<double(double)>;  // a value over time (seconds)

double midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Curve steady(double value)
{
    return [value](double) { return value; };
}

// From `from` to `to` in `seconds`, evenly in pitch (exponential), then holding `to`.
Curve glide(double from, double to, double seconds)
{
    return [=](double t) { return from * std::pow(to / from, std::clamp(t / seconds, 0.0, 1.0)); };
}

// Rises from 0 to 1 over `length` seconds along half a cosine: a fade that does not click.
double ramp(double t, double length)
{
    if (length <= 0 || t >= length)
        return 1.0;
    if (t <= 0)
        return 0.0;
    return 0.5 - 0.5 * std::cos(kPi * t / length);
}

// The same noise at every build, so the files do not change when the generator does not.
class Noise {
public:
    explicit Noise(quint32 seed) : m_state(seed ? seed : 1) {}
    double next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return double(m_state) / 2147483648.0 - 1.0;
    }

private:
    quint32 m_state;
};

// A state-variable filter in trapezoidal form: stable while its cutoff moves.
class Filter {
public:
    enum Mode { LowPass, BandPass, HighPass };

    double process(double in, double cutoff, double q, Mode mode, int rate)
    {
        const double g = std::tan(kPi * std::clamp(cutoff, 10.0, 0.45 * rate) / rate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - m_ic2;
        const double v1 = a1 * m_ic1 + a2 * v3;
        const double v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
        m_ic1 = 2 * v1 - m_ic1;
        m_ic2 = 2 * v2 - m_ic2;
        switch (mode) {
        case LowPass: return v2;
        case BandPass: return v1;
        case HighPass: break;
        }
        return in - k * v1 - v2;
    }

private:
    double m_ic1 = 0;
    double m_ic2 = 0;
};

// One partial of a tone: its frequency as a multiple of the note's, its level, how fast it
// dies away (per second; 0 holds) and how long it takes to come in.
struct Partial {
    double ratio;
    double level;
    double decay = 0;
    double attack = 0;
};

// An instrument: its partials, its fades and its vibrato.
struct Tone {
    std::vector<Partial> partials;
    double attack = 0.004;
    double release = 0.03;
    double vibratoRate = 0;   // Hz
    double vibratoDepth = 0;  // semitones
    double vibratoDelay = 0;  // seconds before the vibrato sets in
    double tremoloRate = 0;   // Hz
    double tremoloDepth = 0;  // 0..1
};

// Adds a note of `seconds` at `start`, its pitch following `pitch` (time from the note's start).
void addNote(Signal &out, double start, double seconds, const Curve &pitch, const Tone &tone, double level)
{
    const std::size_t first = std::size_t(std::lround(start * out.rate));
    const std::size_t count = std::size_t(std::lround(seconds * out.rate));
    if (first + count > out.s.size())
        out.s.resize(first + count, 0.0);
    std::vector<double> phase(tone.partials.size(), 0.0);
    // Each partial's decay, kept as a running product rather than an exponential per sample.
    std::vector<double> fall(tone.partials.size(), 1.0), fallStep(tone.partials.size(), 1.0);
    for (std::size_t p = 0; p < tone.partials.size(); ++p)
        fallStep[p] = std::exp(-tone.partials[p].decay / out.rate);
    const double step = 2 * kPi / out.rate;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / out.rate;
        double f = pitch(t);
        if (tone.vibratoDepth > 0 && t > tone.vibratoDelay) {
            const double depth = tone.vibratoDepth * ramp(t - tone.vibratoDelay, 0.15);
            f *= std::pow(2.0, depth / 12.0 * std::sin(2 * kPi * tone.vibratoRate * (t - tone.vibratoDelay)));
        }
        double v = 0;
        for (std::size_t p = 0; p < tone.partials.size(); ++p) {
            const Partial &partial = tone.partials[p];
            const double fp = f * partial.ratio;
            phase[p] += step * fp;
            if (phase[p] >= 2 * kPi)
                phase[p] -= 2 * kPi * std::floor(phase[p] / (2 * kPi));
            const double a = partial.level * fall[p];
            fall[p] *= fallStep[p];
            if (fp >= 0.45 * out.rate || a < 1e-5)
                continue;  // above what the file can hold (it would fold back as noise), or died away
            v += (t < partial.attack ? a * ramp(t, partial.attack) : a) * std::sin(phase[p]);
        }
        double envelope = ramp(t, tone.attack) * ramp(seconds - t, tone.release);
        if (tone.tremoloDepth > 0)
            envelope *= 1.0 - tone.tremoloDepth * (0.5 - 0.5 * std::cos(2 * kPi * tone.tremoloRate * t));
        out.s[first + i] += level * envelope * v;
    }
}

// Adds filtered noise of `seconds` at `start`, shaped by `envelope` (time from its start).
void addNoise(Signal &out, double start, double seconds, quint32 seed, Filter::Mode mode, const Curve &cutoff,
              double q, const Curve &envelope, double level)
{
    const std::size_t first = std::size_t(std::lround(start * out.rate));
    const std::size_t count = std::size_t(std::lround(seconds * out.rate));
    if (first + count > out.s.size())
        out.s.resize(first + count, 0.0);
    Noise noise(seed);
    Filter filter;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / out.rate;
        const double v = filter.process(noise.next(), cutoff(t), q, mode, out.rate);
        out.s[first + i] += level * envelope(t) * ramp(t, 0.0015) * ramp(seconds - t, 0.004) * v;
    }
}

// Runs a whole signal through a filter whose cutoff follows `cutoff`.
void filter(Signal &signal, Filter::Mode mode, const Curve &cutoff, double q)
{
    Filter f;
    for (std::size_t i = 0; i < signal.s.size(); ++i)
        signal.s[i] = f.process(signal.s[i], cutoff(double(i) / signal.rate), q, mode, signal.rate);
}

// Adds `part` into `out` at `start`.
void mix(Signal &out, const Signal &part, double start, double level)
{
    const std::size_t first = std::size_t(std::lround(start * out.rate));
    if (first + part.s.size() > out.s.size())
        out.s.resize(first + part.s.size(), 0.0);
    for (std::size_t k = 0; k < part.s.size(); ++k)
        out.s[first + k] += level * part.s[k];
}

Curve decaying(double rate)
{
    return [rate](double t) { return std::exp(-rate * t); };
}

// --- instruments ---

Tone bell()
{
    return {{{1, 1, 3.0}, {2.0, 0.5, 4.5}, {2.76, 0.4, 6}, {5.40, 0.2, 9}, {8.93, 0.1, 14}}, 0.003, 0.05};
}

Tone glockenspiel()
{
    return {{{1, 1, 3.5}, {2.71, 0.45, 8}, {5.15, 0.25, 14}, {8.5, 0.1, 20}}, 0.003, 0.05};
}

Tone marimba()
{
    return {{{1, 1, 8}, {3.93, 0.35, 22}, {9.25, 0.08, 40}}, 0.003, 0.04};
}

Tone glass()
{
    return {{{1, 1, 18}, {2.32, 0.5, 30}, {4.25, 0.25, 45}}, 0.002, 0.04};
}

// A plucked string: every harmonic, the higher ones dying sooner.
Tone pluck(double decay, int harmonics = 10)
{
    Tone tone;
    for (int n = 1; n <= harmonics; ++n)
        tone.partials.push_back({double(n), 1.0 / std::pow(n, 1.2), decay * (1 + 0.45 * (n - 1))});
    tone.attack = 0.002;
    tone.release = 0.05;
    return tone;
}

// A brass voice: a full set of harmonics whose upper ones come in a little late.
Tone brass(int harmonics = 16)
{
    Tone tone;
    for (int n = 1; n <= harmonics; ++n)
        tone.partials.push_back({double(n), 1.0 / std::pow(n, 0.75), 0, 0.012 + 0.006 * n});
    tone.attack = 0.015;
    tone.release = 0.06;
    tone.vibratoRate = 5.5;
    tone.vibratoDepth = 0.12;
    tone.vibratoDelay = 0.15;
    return tone;
}

Tone organ()
{
    return {{{1, 1}, {2, 0.55}, {3, 0.25}, {4, 0.15}, {6, 0.06}}, 0.02, 0.08};
}

// A soft electric piano: a round tone with a short bright strike.
Tone electricPiano()
{
    return {{{1, 1, 2.2}, {2, 0.25, 5}, {3, 0.1, 8}, {14, 0.06, 40}}, 0.002, 0.06};
}

// A hollow, dull tone (odd harmonics only).
Tone hollow(double decay, int harmonics = 7)
{
    Tone tone;
    for (int n = 1; n <= harmonics; n += 2)
        tone.partials.push_back({double(n), 1.0 / (n * n), decay * (1 + 0.3 * (n - 1))});
    tone.attack = 0.004;
    tone.release = 0.04;
    return tone;
}

// A sawtooth with every harmonic up to the top of the file's range.
Tone sawtooth(double fundamental)
{
    Tone tone;
    for (int n = 1; n * fundamental < 0.45 * kRate && n <= 120; ++n)
        tone.partials.push_back({double(n), 1.0 / n});
    tone.attack = 0.006;
    tone.release = 0.04;
    return tone;
}

Tone soft(double decay = 0)
{
    return {{{1, 1, decay}, {2, 0.18, decay * 1.5}, {3, 0.06, decay * 2}}, 0.004, 0.03};
}

// --- found letter: bright and rising ---

Signal gotletter()  // two bell strokes, a major third apart
{
    Signal s(0.45);
    addNote(s, 0.0, 0.35, steady(midi(88)), bell(), 0.7);
    addNote(s, 0.075, 0.37, steady(midi(92)), bell(), 0.8);
    return s;
}

Signal gotletter2()  // marimba, a fifth up
{
    Signal s(0.38);
    addNote(s, 0.0, 0.3, steady(midi(84)), marimba(), 0.8);
    addNote(s, 0.07, 0.31, steady(midi(91)), marimba(), 0.9);
    addNoise(s, 0.0, 0.02, 21, Filter::BandPass, steady(3000), 1.2, decaying(250), 0.15);
    return s;
}

Signal gotletter3()  // a quick arpeggio up a major chord
{
    Signal s(0.32);
    Tone tone{{{1, 1, 9}, {3, 0.22, 14}, {5, 0.08, 18}}, 0.002, 0.03};
    const double notes[] = {81, 85, 88, 93};
    for (int i = 0; i < 4; ++i)
        addNote(s, 0.045 * i, i == 3 ? 0.14 : 0.09, steady(midi(notes[i])), tone, 0.7 + 0.1 * i);
    return s;
}

Signal gotletter4()  // a bubble that pops upwards, with a sparkle on top
{
    Signal s(0.3);
    Tone tone = soft(7);
    tone.release = 0.06;
    addNote(s, 0.0, 0.22, glide(620, 1480, 0.11), tone, 0.9);
    addNote(s, 0.1, 0.2, steady(2960), glockenspiel(), 0.25);
    return s;
}

Signal gotletter5()  // glockenspiel: a grace note and its octave
{
    Signal s(0.48);
    addNote(s, 0.0, 0.08, steady(midi(86)), glockenspiel(), 0.45);
    addNote(s, 0.035, 0.44, steady(midi(98)), glockenspiel(), 0.9);
    return s;
}

Signal gotletter6()  // a plucked run up the pentatonic scale
{
    Signal s(0.42);
    const double notes[] = {84, 86, 88, 91};
    for (int i = 0; i < 4; ++i)
        addNote(s, 0.05 * i, i == 3 ? 0.27 : 0.12, steady(midi(notes[i])), pluck(10, 8), 0.75);
    return s;
}

Signal gotletter7()  // three high glass tinks climbing a chord
{
    Signal s(0.36);
    const double notes[] = {96, 100, 103};
    for (int i = 0; i < 3; ++i)
        addNote(s, 0.04 * i, 0.28, steady(midi(notes[i])), glass(), 0.6 + 0.15 * i);
    return s;
}

Signal gotletter8()  // electric piano, a fifth up, shimmering
{
    Signal s(0.48);
    Tone tone = electricPiano();
    tone.tremoloRate = 7;
    tone.tremoloDepth = 0.25;
    addNote(s, 0.0, 0.25, steady(midi(77)), tone, 0.8);
    addNote(s, 0.085, 0.39, steady(midi(84)), tone, 0.9);
    return s;
}

// --- missed letter: dull and falling ---

Signal missletter()  // a thunk
{
    Signal s(0.28);
    addNote(s, 0.0, 0.28, glide(220, 95, 0.12), {{{1, 1, 14}, {2, 0.45, 24}, {3, 0.2, 34}}, 0.002, 0.05}, 1.0);
    addNoise(s, 0.0, 0.05, 11, Filter::LowPass, steady(900), 0.7, decaying(90), 0.5);
    return s;
}

Signal missletter2()  // a hollow wooden bonk
{
    Signal s(0.24);
    addNote(s, 0.0, 0.24, glide(360, 250, 0.06), {{{1, 1, 18}, {2.4, 0.35, 40}, {3.9, 0.12, 60}}, 0.001, 0.04},
            1.0);
    return s;
}

Signal missletter3()  // a muffled "bwomp" sliding down
{
    Signal s(0.38);
    Tone tone = sawtooth(105);
    tone.release = 0.1;
    addNote(s, 0.0, 0.38, glide(230, 105, 0.32), tone, 1.0);
    filter(s, Filter::LowPass, glide(900, 300, 0.35), 0.9);
    return s;
}

Signal missletter4()  // two dull notes a minor third down
{
    Signal s(0.42);
    addNote(s, 0.0, 0.16, steady(midi(55)), hollow(7), 1.0);
    addNote(s, 0.13, 0.29, steady(midi(52)), hollow(6), 1.0);
    return s;
}

Signal missletter5()  // a spring that sags: "boing" falling
{
    Signal s(0.42);
    Tone tone = soft(5);
    tone.vibratoRate = 22;
    tone.vibratoDepth = 1.2;
    tone.release = 0.08;
    addNote(s, 0.0, 0.42, glide(320, 120, 0.35), tone, 1.0);
    return s;
}

Signal missletter6()  // a drum thud
{
    Signal s(0.22);
    addNote(s, 0.0, 0.22, glide(135, 80, 0.15), {{{1, 1, 16}, {1.5, 0.35, 26}, {2.2, 0.2, 36}}, 0.001, 0.04}, 1.0);
    addNoise(s, 0.0, 0.12, 61, Filter::LowPass, steady(600), 0.8, decaying(25), 0.8);
    return s;
}

Signal missletter7()  // a low buzz that droops
{
    Signal s(0.3);
    Tone tone = hollow(0, 15);
    tone.release = 0.07;
    addNote(s, 0.0, 0.3, glide(150, 85, 0.25), tone, 1.0);
    filter(s, Filter::LowPass, glide(700, 380, 0.28), 0.8);
    return s;
}

Signal missletter8()  // a low tom
{
    Signal s(0.32);
    addNote(s, 0.0, 0.32, glide(150, 105, 0.15), {{{1, 1, 10}, {1.59, 0.5, 14}, {2.14, 0.3, 20}}, 0.001, 0.05},
            1.0);
    addNoise(s, 0.0, 0.06, 81, Filter::BandPass, steady(220), 1.5, decaying(40), 0.6);
    return s;
}

Signal missletter9()  // "uh-oh": two sagging hums
{
    Signal s(0.38);
    Tone tone{{{1, 1}, {2, 0.35}, {3, 0.12}}, 0.01, 0.04};
    addNote(s, 0.0, 0.12, glide(300, 235, 0.12), tone, 0.9);
    addNote(s, 0.15, 0.22, glide(240, 160, 0.2), tone, 1.0);
    filter(s, Filter::LowPass, steady(1200), 0.7);
    return s;
}

Signal missletter10()  // a clunk
{
    Signal s(0.2);
    addNote(s, 0.0, 0.2, glide(155, 150, 0.2), {{{1, 1, 20}, {2.71, 0.6, 35}, {4.45, 0.3, 50}}, 0.001, 0.04},
            1.0);
    addNoise(s, 0.0, 0.05, 101, Filter::LowPass, steady(500), 0.7, decaying(60), 0.6);
    return s;
}

Signal missletter11()  // three muted plucks stepping down
{
    Signal s(0.42);
    const double notes[] = {62, 59, 55};
    for (int i = 0; i < 3; ++i)
        addNote(s, 0.09 * i, i == 2 ? 0.24 : 0.12, steady(midi(notes[i])), pluck(14, 6), 0.9);
    filter(s, Filter::LowPass, steady(1100), 0.7);
    return s;
}

// --- won game: happy fanfares ---

Signal wingame()  // brass: da-da-da-daa, da-DAAA on a full chord
{
    Signal s(1.65);
    const struct {
        double note, start, length;
    } calls[] = {{67, 0.0, 0.11}, {72, 0.12, 0.11}, {76, 0.24, 0.11}, {79, 0.36, 0.2}, {76, 0.58, 0.1}};
    for (const auto &c : calls)
        addNote(s, c.start, c.length, steady(midi(c.note)), brass(), 0.55);
    Tone held = brass();
    held.release = 0.25;
    for (const double note : {72.0, 76.0, 79.0, 84.0})
        addNote(s, 0.7, 0.95, steady(midi(note)), held, 0.3);
    addNote(s, 0.7, 0.9, steady(midi(96)), bell(), 0.12);
    filter(s, Filter::LowPass, steady(5000), 0.7);
    return s;
}

Signal wingame2()  // marimba bounce up to a ringing bell and a rolled chord
{
    Signal s(1.5);
    const double run[] = {77, 81, 84, 89, 84};
    for (int i = 0; i < 5; ++i)
        addNote(s, 0.09 * i, 0.3, steady(midi(run[i])), marimba(), 0.6);
    addNote(s, 0.52, 0.95, steady(midi(89)), bell(), 0.5);
    const double chord[] = {77, 81, 84};
    for (int k = 0; k < 8; ++k)
        addNote(s, 0.52 + 0.06 * k, 0.3, steady(midi(chord[k % 3])), marimba(), 0.45 * std::pow(0.85, k));
    return s;
}

// --- lost game: sad falling phrases ---

Signal losegame()  // a muted trombone sliding down: wah, wah, wah, waaah
{
    Signal s(1.95);
    const double notes[] = {58, 57, 56, 55};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        Tone tone = brass(18);
        tone.vibratoDepth = last ? 0.35 : 0;
        tone.vibratoRate = 5;
        tone.vibratoDelay = 0.2;
        tone.release = last ? 0.3 : 0.06;
        const double start = 0.33 * i;
        const double length = last ? 0.9 : 0.3;
        Signal note(length);
        addNote(note, 0.0, length, steady(midi(notes[i])), tone, 1.0);
        // The mute opens and closes over each note.
        filter(note, Filter::LowPass,
               [length](double t) { return 350 + 1200 * std::sin(kPi * std::clamp(t / length, 0.0, 1.0)); }, 1.4);
        mix(s, note, start, 0.6);
    }
    return s;
}

Signal losegame2()  // an organ stepping down a minor chord onto a low note
{
    Signal s(1.45);
    Tone tone = organ();
    tone.tremoloRate = 4.5;
    tone.tremoloDepth = 0.2;
    addNote(s, 0.0, 0.32, steady(midi(76)), tone, 0.5);
    addNote(s, 0.28, 0.32, steady(midi(72)), tone, 0.5);
    tone.release = 0.35;
    addNote(s, 0.56, 0.89, steady(midi(69)), tone, 0.5);
    addNote(s, 0.56, 0.89, steady(midi(57)), tone, 0.35);
    return s;
}

Signal losegame3()  // a slide whistle falling all the way down
{
    Signal s(1.1);
    Tone tone{{{1, 1}, {2, 0.08}}, 0.03, 0.2};
    tone.vibratoRate = 6;
    tone.vibratoDepth = 0.3;
    tone.vibratoDelay = 0.1;
    addNote(s, 0.0, 1.1, glide(1050, 260, 1.0), tone, 1.0);
    for (std::size_t i = 0; i < s.s.size(); ++i)
        s.s[i] *= 1.0 - 0.45 * double(i) / double(s.s.size());
    return s;
}

Signal losegame4()  // a music box winding down a minor scale
{
    Signal s(1.5);
    const double notes[] = {88, 86, 84, 83, 81};
    for (int i = 0; i < 5; ++i)
        addNote(s, 0.18 * i, i == 4 ? 0.78 : 0.4, steady(midi(notes[i])), glockenspiel(), 0.7);
    return s;
}

Signal losegame5()  // a guitar walking down to a long low note
{
    Signal s(1.6);
    const double notes[] = {62, 60, 58, 57};
    for (int i = 0; i < 4; ++i)
        addNote(s, 0.25 * i, i == 3 ? 0.85 : 0.3, steady(midi(notes[i])), pluck(3, 12), 0.8);
    filter(s, Filter::LowPass, steady(3000), 0.7);
    return s;
}

Signal losegame6()  // a tuba sighing down a fourth
{
    Signal s(1.35);
    Tone tone = brass(12);
    tone.vibratoRate = 4.5;
    tone.vibratoDepth = 0.25;
    tone.vibratoDelay = 0.2;
    tone.release = 0.12;
    addNote(s, 0.0, 0.45, steady(midi(53)), tone, 0.8);
    tone.release = 0.3;
    addNote(s, 0.5, 0.85, glide(midi(48.3), midi(48), 0.1), tone, 0.8);
    filter(s, Filter::LowPass, steady(650), 0.8);
    return s;
}

Signal losegame7()  // an accordion, reedy and wavering, sighing down to a held note
{
    Signal s(1.6);
    const struct {
        double note, start, length;
    } notes[] = {{69, 0.0, 0.34}, {67, 0.3, 0.34}, {64, 0.6, 1.0}};
    for (const auto &n : notes) {
        Tone reed = sawtooth(midi(n.note));
        reed.attack = 0.03;
        reed.release = n.length > 0.5 ? 0.35 : 0.06;
        // Two reeds a little apart: the accordion's wavering.
        addNote(s, n.start, n.length, steady(midi(n.note)), reed, 0.4);
        addNote(s, n.start, n.length, steady(midi(n.note) * 1.006), reed, 0.4);
    }
    addNote(s, 0.6, 1.0, steady(midi(52)), soft(1.5), 0.3);
    filter(s, Filter::LowPass, steady(2200), 0.9);
    return s;
}

// --- fixed effects ---

Signal tick()  // the guess timer's warning tick
{
    Signal s(0.06);
    addNote(s, 0.0, 0.06, steady(2400), {{{1, 1, 150}, {1.63, 0.5, 220}}, 0.0005, 0.01}, 1.0);
    addNoise(s, 0.0, 0.015, 5, Filter::HighPass, steady(3000), 0.7, decaying(400), 0.4);
    return s;
}

Signal timesup()  // a buzzer
{
    Signal s(0.55);
    Tone tone;  // square waves: odd harmonics, so the buzz is even on both sides
    for (int n = 1; n * 180 < 0.45 * kRate; n += 2)
        tone.partials.push_back({double(n), 1.0 / n});
    tone.release = 0.04;
    addNote(s, 0.0, 0.55, steady(120), tone, 0.5);
    addNote(s, 0.0, 0.55, steady(180), tone, 0.35);
    filter(s, Filter::BandPass, steady(1100), 0.8);
    // Driven hard, as a buzzer is: rasping and even.
    double peak = 0;
    for (const double v : s.s)
        peak = std::max(peak, std::abs(v));
    for (double &v : s.s)
        v = std::tanh(4 * v / peak);
    filter(s, Filter::LowPass, steady(5000), 0.7);
    return s;
}

Signal gasp()  // a sharp breath in
{
    Signal s(0.45);
    const Curve swell = [](double t) { return t < 0.3 ? std::pow(t / 0.3, 1.5) : std::exp(-(t - 0.3) * 28); };
    addNoise(s, 0.0, 0.45, 31, Filter::BandPass, glide(750, 820, 0.35), 4, swell, 1.0);
    addNoise(s, 0.0, 0.45, 37, Filter::BandPass, glide(1300, 1450, 0.35), 5, swell, 0.8);
    addNoise(s, 0.0, 0.45, 41, Filter::HighPass, steady(2500), 0.7, swell, 0.25);
    return s;
}

Signal doordrop()  // a latch lets go and the trapdoor slams down
{
    Signal s(0.6);
    addNoise(s, 0.0, 0.04, 51, Filter::BandPass, steady(2500), 2, decaying(150), 0.35);
    addNote(s, 0.0, 0.05, steady(1300), {{{1, 1, 120}}, 0.0005, 0.01}, 0.2);
    addNote(s, 0.07, 0.53, glide(80, 45, 0.2), {{{1, 1, 7}, {2.1, 0.3, 16}, {3.3, 0.25, 25}}, 0.002, 0.08}, 1.0);
    addNoise(s, 0.07, 0.3, 53, Filter::LowPass, steady(250), 0.8, decaying(12), 1.2);
    addNote(s, 0.2, 0.1, steady(220), {{{1, 1, 40}, {2.4, 0.3, 60}}, 0.001, 0.02}, 0.3);
    addNote(s, 0.3, 0.08, steady(230), {{{1, 1, 45}, {2.4, 0.3, 60}}, 0.001, 0.02}, 0.15);
    return s;
}

Signal showletter()  // a soft blip
{
    Signal s(0.1);
    addNote(s, 0.0, 0.1, steady(midi(81)), soft(25), 1.0);
    return s;
}

Signal guessclick()  // a tiny click
{
    Signal s(0.05);
    addNote(s, 0.0, 0.05, steady(1800), {{{1, 1, 260}}, 0.0005, 0.01}, 1.0);
    addNoise(s, 0.0, 0.01, 71, Filter::BandPass, steady(4000), 1.5, decaying(600), 0.6);
    return s;
}

Signal scratch()  // three quick scratches
{
    Signal s(0.24);
    const Curve strokes = [](double t) {
        double e = 0;
        for (int k = 0; k < 3; ++k) {
            const double u = (t - 0.07 * k) / 0.06;
            if (u > 0 && u < 1)
                e += std::sin(kPi * u) * (1.0 - 0.2 * k);
        }
        return e;
    };
    addNoise(s, 0.0, 0.24, 91, Filter::BandPass,
             [](double t) { return 2700 + 1300 * std::sin(2 * kPi * 14 * t); }, 1.6, strokes, 1.0);
    return s;
}

Signal caseNotes(double from, double to)  // two soft notes for the case arrows
{
    Signal s(0.25);
    Tone tone{{{1, 1, 6}, {2, 0.3, 10}, {3, 0.12, 14}}, 0.003, 0.04};
    addNote(s, 0.0, 0.12, steady(midi(from)), tone, 0.9);
    addNote(s, 0.09, 0.16, steady(midi(to)), tone, 0.9);
    return s;
}

Signal letterBackClick()  // a soft pop
{
    Signal s(0.06);
    addNote(s, 0.0, 0.06, glide(900, 450, 0.02), {{{1, 1, 60}}, 0.001, 0.01}, 1.0);
    return s;
}

Signal backgroundClick()  // a knock on wood
{
    Signal s(0.08);
    addNote(s, 0.0, 0.08, steady(880), {{{1, 1, 70}, {1.84, 0.5, 110}, {2.78, 0.25, 160}}, 0.0005, 0.015}, 1.0);
    return s;
}

Signal wordBackClick()  // a low, soft tock
{
    Signal s(0.08);
    addNote(s, 0.0, 0.08, steady(330), {{{1, 1, 50}, {2.3, 0.2, 90}}, 0.001, 0.02}, 1.0);
    addNoise(s, 0.0, 0.03, 131, Filter::LowPass, steady(800), 0.7, decaying(120), 0.4);
    return s;
}

Signal scoreClick()  // a glassy tink
{
    Signal s(0.1);
    addNote(s, 0.0, 0.1, steady(2650), {{{1, 1, 45}, {2.32, 0.3, 70}}, 0.0005, 0.02}, 1.0);
    return s;
}

// Qt's painting leaves the upper halves of the AVX registers in use; every call from the
// synthesis loops into the maths library's AVX code then pays a heavy penalty (the sounds took
// ten times longer). Clearing them first avoids it.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx"))) void clearUpperHalves() { _mm256_zeroupper(); }
void cleanVectorState()
{
    if (__builtin_cpu_supports("avx"))
        clearUpperHalves();
}
#else
void cleanVectorState() {}
#endif

// --- finishing and writing ---

// How loud a sound is at its loudest: the power of its loudest 50 ms in dBFS, leaving out what
// lies below 120 Hz, which small speakers hardly play.
double loudness(const Signal &signal)
{
    const double rc = 1.0 / (2 * kPi * 120.0);
    const double a = rc / (rc + 1.0 / signal.rate);
    std::vector<double> power(signal.s.size());
    double previousIn = 0, previousOut = 0;
    for (std::size_t i = 0; i < signal.s.size(); ++i) {
        const double out = a * (previousOut + signal.s[i] - previousIn);
        previousIn = signal.s[i];
        previousOut = out;
        power[i] = out * out;
    }
    const std::size_t window = std::size_t(0.05 * signal.rate);
    double sum = 0, loudest = 0;
    for (std::size_t i = 0; i < power.size(); ++i) {
        sum += power[i];
        if (i >= window)
            sum -= power[i - window];
        loudest = std::max(loudest, sum);
    }
    return 10 * std::log10(std::max(loudest / double(window), 1e-12));
}

// Removes any offset and rumble, fades both ends and brings the peak to `peakDb`, but turns
// a dense sound down to the loudness ceiling so that no sound of a family stands out.
Signal finish(Signal signal, double peakDb = -3.0, double fadeIn = 0.002, double fadeOut = 0.01)
{
    constexpr double loudnessCeilingDb = -10.0;
    std::vector<double> &s = signal.s;
    if (s.empty())
        return signal;
    // A gentle high-pass at 25 Hz.
    const double rc = 1.0 / (2 * kPi * 25.0);
    const double a = rc / (rc + 1.0 / signal.rate);
    double previousIn = s[0], previousOut = 0;
    for (double &v : s) {
        const double out = a * (previousOut + v - previousIn);
        previousIn = v;
        previousOut = out;
        v = out;
    }
    const double seconds = double(s.size()) / signal.rate;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / signal.rate;
        s[i] *= ramp(t, fadeIn) * ramp(seconds - t - 1.0 / signal.rate, fadeOut);
    }
    double peak = 0;
    for (const double v : s)
        peak = std::max(peak, std::abs(v));
    if (peak <= 0)
        assetFailure(QStringLiteral("a sound came out silent"));
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (double &v : s)
        v *= gain;
    const double excess = loudness(signal) - loudnessCeilingDb;
    if (excess > 0)
        for (double &v : s)
            v *= std::pow(10.0, -excess / 20.0);
    s.front() = 0;
    s.back() = 0;
    return signal;
}

// The silence every sound file ends in; it must outlast the audio output's latency.
constexpr double kTrailingSilenceSeconds = 0.25;

Signal withTrailingSilence(Signal signal)
{
    signal.s.resize(signal.s.size() + std::size_t(std::lround(kTrailingSilenceSeconds * signal.rate)), 0.0);
    return signal;
}

QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A 16-bit PCM mono WAV file.
QByteArray waveFile(const Signal &signal)
{
    QByteArray data;
    data.reserve(qsizetype(signal.s.size() * 2));
    for (const double v : signal.s) {
        const long sample = std::clamp(std::lround(v * 32767.0), -32767L, 32767L);
        data += le16(quint16(qint16(sample)));
    }
    QByteArray file = "RIFF" + le32(quint32(36 + data.size())) + "WAVE";
    file += "fmt " + le32(16) + le16(1) + le16(1) + le32(quint32(signal.rate)) + le32(quint32(signal.rate * 2)) +
            le16(2) + le16(16);
    file += "data" + le32(quint32(data.size())) + data;
    return file;
}

// Reads the 16-bit mono PCM WAV file that espeak-ng writes.
Signal readWave(const QByteArray &file, const QString &what)
{
    const auto bad = [&] { assetFailure(QStringLiteral("espeak-ng wrote no usable WAV file for ") + what); };
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        bad();
    Signal signal;
    bool format = false;
    qsizetype pos = 12;
    while (pos + 8 <= file.size()) {
        const QByteArray id = file.mid(pos, 4);
        const qsizetype size = qFromLittleEndian<quint32>(file.constData() + pos + 4);
        const qsizetype body = pos + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > file.size())
                bad();
            const char *f = file.constData() + body;
            if (qFromLittleEndian<quint16>(f) != 1 || qFromLittleEndian<quint16>(f + 2) != 1 ||
                qFromLittleEndian<quint16>(f + 14) != 16)
                bad();
            signal.rate = int(qFromLittleEndian<quint32>(f + 4));
            format = true;
        } else if (id == "data" && format) {
            // espeak-ng may leave the size open when it streams; take what is there.
            const qsizetype end = std::min(file.size(), size > 0 ? body + size : file.size());
            for (qsizetype i = body; i + 1 < end; i += 2)
                signal.s.push_back(qFromLittleEndian<qint16>(file.constData() + i) / 32768.0);
            break;
        }
        pos = body + size + (size & 1);
    }
    if (!format || signal.rate <= 0 || signal.s.empty())
        bad();
    return signal;
}

// Cuts the silence before and after the word, leaving a short margin.
Signal trimSilence(Signal signal)
{
    double peak = 0;
    for (const double v : signal.s)
        peak = std::max(peak, std::abs(v));
    const double threshold = peak * 0.02;
    std::size_t first = 0, last = signal.s.size();
    while (first < last && std::abs(signal.s[first]) < threshold)
        ++first;
    while (last > first && std::abs(signal.s[last - 1]) < threshold)
        --last;
    const std::size_t before = std::size_t(0.01 * signal.rate);
    const std::size_t after = std::size_t(0.04 * signal.rate);
    first = first > before ? first - before : 0;
    last = std::min(signal.s.size(), last + after);
    signal.s = std::vector<double>(signal.s.begin() + qsizetype(first), signal.s.begin() + qsizetype(last));
    return signal;
}

// The signal at another rate, by band-limited interpolation (a Hann-windowed sinc): what lies
// above the lower rate's half is left out rather than folded back or mirrored.
Signal atRate(const Signal &in, int rate)
{
    if (in.rate == rate || in.s.empty())
        return in;
    constexpr long kHalfTaps = 32;
    const double ratio = double(rate) / in.rate;
    const double band = std::min(1.0, ratio);  // of the input's half rate
    Signal out;
    out.rate = rate;
    out.s.resize(std::size_t(std::lround(double(in.s.size()) * ratio)));
    const long last = long(in.s.size()) - 1;
    for (std::size_t i = 0; i < out.s.size(); ++i) {
        const double x = double(i) / ratio;  // where the sample lies among the input's
        const long centre = long(std::floor(x));
        double sum = 0;
        for (long k = std::max(0L, centre - kHalfTaps + 1); k <= std::min(last, centre + kHalfTaps); ++k) {
            const double t = x - double(k);
            const double window = 0.5 * (1 + std::cos(kPi * t / kHalfTaps));
            const double sinc = t == 0 ? 1.0 : std::sin(kPi * band * t) / (kPi * band * t);
            sum += in.s[std::size_t(k)] * band * sinc * window;
        }
        out.s[i] = sum;
    }
    return out;
}

Signal spoken(const QString &espeak, const QString &word)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        assetFailure(QStringLiteral("cannot make a temporary folder for the spoken numbers"));
    const QString path = dir.filePath(QStringLiteral("spoken.wav"));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(espeak, {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-w"), path, word});
    if (!process.waitForStarted(10000))
        assetFailure(QStringLiteral("cannot run \"%1\" to speak \"%2\" (%3); install the espeak-ng package")
                         .arg(espeak, word, process.errorString()));
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        assetFailure(QStringLiteral("\"%1\" failed to speak \"%2\": %3")
                         .arg(espeak, word, QString::fromLocal8Bit(process.readAll()).trimmed()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        assetFailure(QStringLiteral("espeak-ng wrote no file for \"%1\"").arg(word));
    return atRate(trimSilence(readWave(file.readAll(), QStringLiteral("\"%1\"").arg(word))), kRate);
}

} // namespace

void makeSounds(AssetSink &sink, const QString &espeak)
{
    const struct {
        const char *name;
        Signal (*make)();
        double peakDb;
    } sounds[] = {
        {"missletter", missletter, -3},
        {"missletter2", missletter2, -3},
        {"missletter3", missletter3, -3},
        {"missletter4", missletter4, -3},
        {"missletter5", missletter5, -3},
        {"missletter6", missletter6, -3},
        {"missletter7", missletter7, -3},
        {"missletter8", missletter8, -3},
        {"missletter9", missletter9, -3},
        {"missletter10", missletter10, -3},
        {"missletter11", missletter11, -3},
        {"gotletter", gotletter, -3},
        {"gotletter2", gotletter2, -3},
        {"gotletter3", gotletter3, -3},
        {"gotletter4", gotletter4, -3},
        {"gotletter5", gotletter5, -3},
        {"gotletter6", gotletter6, -3},
        {"gotletter7", gotletter7, -3},
        {"gotletter8", gotletter8, -3},
        {"wingame", wingame, -3},
        {"wingame2", wingame2, -3},
        {"losegame", losegame, -3},
        {"losegame2", losegame2, -3},
        {"losegame3", losegame3, -3},
        {"losegame4", losegame4, -3},
        {"losegame5", losegame5, -3},
        {"losegame6", losegame6, -3},
        {"losegame7", losegame7, -3},
        {"tick", tick, -3},
        {"timesup", timesup, -3},
        {"gasp", gasp, -3},
        {"doordrop", doordrop, -3},
        {"showletter", showletter, -4.5},
        {"guessclick", guessclick, -4.5},
        {"Scratch", scratch, -3},
        {"UpperSound", [] { return caseNotes(72, 79); }, -4},
        {"LowerSound", [] { return caseNotes(79, 72); }, -4},
        {"LetterBackClick", letterBackClick, -4.5},
        {"BackgroundClick", backgroundClick, -4.5},
        {"WordBackClick", wordBackClick, -4.5},
        {"ScoreClick", scoreClick, -4.5},
    };
    for (const auto &sound : sounds) {
        cleanVectorState();
        sink.sound(QString::fromLatin1(sound.name) + QStringLiteral(".wav"),
                   waveFile(withTrailingSilence(finish(sound.make(), sound.peakDb))));
    }

    for (const char *number : {"four", "six", "eight", "ten", "twelve"}) {
        const QString word = QString::fromLatin1(number);
        const Signal speech = spoken(espeak, word);
        cleanVectorState();
        sink.sound(word + QStringLiteral(".wav"), waveFile(withTrailingSilence(finish(speech, -3.0, 0.005, 0.02))));
    }
}
