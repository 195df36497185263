"""What a sound session left, read back and put on one clock: the recordings of the sinks'
monitors (sound_record.py), the game's sound log, the session's events and the game's sound files.

Every time is in seconds on the monotonic clock. A recording is placed in time one connection
(segment) at a time: the null sink plays by the monotonic clock, at 44,100 frames a second, and a
sample arrives at the recorder shortly after the sink played it (parec asks for 10 ms), never
before; so a line under the earliest arrivals against the sample count places every sample of
a segment. A server stopped and continued catches up on the frames it missed, so one line still
places a whole segment (how far the earliest arrivals stray from it is reported, to show it).
"""
import array
import os
import re
import sys
import wave

try:
    import warnings
    with warnings.catch_warnings():
        warnings.simplefilter('ignore', DeprecationWarning)
        import audioop  # C speed for the loops over samples; gone from Python 3.13 on
except ImportError:
    audioop = None

RATE = 44100
_NONZERO = re.compile(rb'[^\x00]')


def peak(data):
    """The largest magnitude of s16le samples."""
    if audioop:
        return audioop.max(data, 2)
    a = samples(data)
    return max(map(abs, a), default=0)


def rms(data):
    if audioop:
        return audioop.rms(data, 2)
    a = samples(data)
    return (sum(x * x for x in a) / len(a)) ** 0.5 if a else 0


def samples(data):
    a = array.array('h')
    a.frombytes(data[:len(data) // 2 * 2])
    if sys.byteorder == 'big':
        a.byteswap()
    return a


def zero_runs(data, first, end, shortest):
    """(first, end) sample indexes of each run of at least `shortest` samples of exact zero
    within samples [first, end) of s16le `data`."""
    needle = b'\0' * (2 * shortest)
    pos, stop = 2 * first, 2 * end
    while True:
        s = data.find(needle, pos, stop)
        if s < 0:
            return
        m = _NONZERO.search(data, s, stop)
        e = m.start() if m else stop
        a, b = (s + 1) // 2, e // 2  # a zero byte on either side may belong to a sample that is not
        if b - a >= shortest:
            yield a, b
        pos = e


def gaps(data, first, end, min_ms=5.0, level=300.0, edge_ms=2.0, rate=RATE):
    """(first, end) of each silence that cuts into a sound, as bench/silences.py counts them: a run
    of exact zeros at least min_ms long, with the 2 ms before it and the 2 ms after it loud (RMS at
    least level). A run that touches either end of [first, end) is not one."""
    edge = max(1, int(rate * edge_ms / 1000))
    found = []
    for a, b in zero_runs(data, first, end, max(1, int(rate * min_ms / 1000))):
        if a - edge < first or b + edge > end:
            continue
        if rms(data[2 * (a - edge):2 * a]) >= level and rms(data[2 * b:2 * (b + edge)]) >= level:
            found.append((a, b))
    return found


def onset(data, first, end, threshold, step=44):
    """The first sample in [first, end) whose magnitude reaches threshold, or None."""
    for k in range(first, end, step):
        piece = data[2 * k:2 * min(end, k + step)]
        if peak(piece) >= threshold:
            for i, x in enumerate(samples(piece)):
                if abs(x) >= threshold:
                    return k + i
    return None


class Segment:
    """What one connection recorded: samples [first, end) of the recording, played at
    time(i) = start + (i - first) * period."""

    def __init__(self, first):
        self.first, self.end = first, None
        self.start, self.period = None, 1 / RATE
        self.spread = 0.0  # how far the earliest arrivals stray from the line, in seconds

    def place(self, arrivals):
        """Fits the line under the earliest arrivals [(time, samples arrived)]: the earliest of
        each 10 s, by least squares, then lowered to lie under all of them. The sink's clock may
        run a little fast or slow against the monotonic one (some 50 ppm: 10 ms in 3 minutes)."""
        lowest = {}
        for t, n in arrivals:
            k = int((t - arrivals[0][0]) // 10)
            x = t - (n - self.first) / RATE
            if k not in lowest or x < lowest[k][1]:
                lowest[k] = (n - self.first, x)
        points = list(lowest.values())
        slope = 0.0
        if len(points) >= 3:
            mn = sum(n for n, _ in points) / len(points)
            mx = sum(x for _, x in points) / len(points)
            slope = sum((n - mn) * (x - mx) for n, x in points) / sum((n - mn) ** 2 for n, _ in points)
        rest = [x - slope * n for n, x in points]
        self.start, self.period = min(rest), 1 / RATE + slope
        self.spread = max(rest) - min(rest)

    def time(self, index):
        return self.start + (index - self.first) * self.period

    def index(self, t):
        return self.first + int(round((t - self.start) / self.period))


class Recording:
    """One monitor's recording: its samples (as bytes) and where each segment lies in time."""

    def __init__(self, base):
        with open(base + '.raw', 'rb') as f:
            self.data = f.read()
        if sys.byteorder == 'big':
            self.data = samples(self.data).tobytes()  # swapped back to what the code here reads
        self.length = len(self.data) // 2
        self.segments = []
        arrivals = []
        with open(base + '.times') as f:
            for line in f:
                words = line.split()
                if words[0] == 'segment':
                    if self.segments and arrivals:
                        self.segments[-1].place(arrivals)
                    self.segments.append(Segment(int(words[1]) // 2))
                    arrivals = []
                else:
                    arrivals.append((float(words[0]), int(words[1]) // 2))
        if self.segments and arrivals:
            self.segments[-1].place(arrivals)
        self.segments = [s for s in self.segments if s.start is not None]
        for k, s in enumerate(self.segments):
            s.end = self.segments[k + 1].first if k + 1 < len(self.segments) else self.length

    def time_of(self, index):
        for s in self.segments:
            if s.first <= index < s.end or (index == s.end == self.length):
                return s.time(index)
        return None

    def index_of(self, t):
        """(segment number, sample index) played at t, or (None, None) when nothing was recorded then."""
        for k, s in enumerate(self.segments):
            i = s.index(t)
            if s.first <= i < s.end:
                return k, i
        return None, None

    def span(self, t_from, t_to):
        """Sample indexes [a, b) played from t_from to t_to within one segment (cut to the segment
        t_from lies in), or None."""
        k, a = self.index_of(t_from)
        if k is None:
            return None
        b = min(self.segments[k].end, self.segments[k].index(t_to))
        return (a, b) if b > a else None

    def loud_blocks(self, first, end, level, block=441):
        """How many blocks of `block` samples in [first, end) reach level."""
        return sum(1 for k in range(first, end, block) if peak(self.data[2 * k:2 * min(end, k + block)]) >= level)


# --- the game's log -------------------------------------------------------------------------------
# "%{time boot} %{category} %{message}"; QDebug puts strings in quotes.
_LINE = re.compile(r'^\s*(\d+\.\d+) (quillgrove\.\w+) (.*)$')


class LogLine:
    __slots__ = ('t', 'category', 'text')

    def __init__(self, t, category, text):
        self.t, self.category, self.text = t, category, text

    def __repr__(self):
        return '%.3f %s %s' % (self.t, self.category, self.text)


def read_log(path):
    lines = []
    with open(path, errors='replace') as f:
        for raw in f:
            m = _LINE.match(raw)
            if m:
                lines.append(LogLine(float(m.group(1)), m.group(2), m.group(3)))
    return lines


_EFFECT = re.compile(r'^play "?([\w.-]+)"?$')
_SPEECH = re.compile(r'^play (\d+) (\d+) ms')


def effect_played(line):
    """The name of the effect a log line starts, or None."""
    if line.category != 'quillgrove.sound':
        return None
    m = _EFFECT.match(line.text)
    return m.group(1) if m else None


def speech_played(line):
    """The length in ms of the speech a log line starts, or None."""
    if line.category != 'quillgrove.speech':
        return None
    m = _SPEECH.match(line.text)
    return int(m.group(2)) if m else None


def read_events(path):
    """[(time, words...)] of the session's events."""
    events = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if words:
                events.append((float(words[0]), *words[1:]))
    return events


# --- the game's sound files ----------------------------------------------------------------------
class SoundFile:
    """A sound as the game plays it (mono 16-bit at 44,100 Hz), with its own lead-in of near
    silence and its own silences and bursts, which the recording repeats and are none of the
    output's doing."""

    def __init__(self, path, threshold, level):
        with wave.open(path) as w:
            width, channels, rate = w.getsampwidth(), w.getnchannels(), w.getframerate()
            data = w.readframes(w.getnframes())
        if audioop is None and (width, channels, rate) != (2, 1, RATE):
            raise ValueError('%s: only 16-bit mono at %d Hz is read without audioop' % (path, RATE))
        if audioop:
            if width == 1:
                data = audioop.bias(data, 1, -128)
            if width != 2:
                data = audioop.lin2lin(data, width, 2)
            if channels == 2:
                data = audioop.tomono(data, 2, 0.5, 0.5)
            if rate != RATE:
                data = audioop.ratecv(data, 2, 1, rate, RATE, None)[0]
        self.data = data
        self.length = len(data) // 2
        self.lead_in = onset(data, 0, self.length, threshold) or 0
        self.gaps = gaps(data, 0, self.length, level=level)
        # Its own short bursts between exact silences (of 2 ms, or its ends), as they stand.
        runs = [(0, 0)] + list(zero_runs(data, 0, self.length, int(RATE * 0.002))) + [(self.length, self.length)]
        self.bursts = {data[2 * b:2 * a] for (_, b), (a, _) in zip(runs, runs[1:]) if 0 < a - b < RATE * 0.05}


def read_sounds(folder, threshold, level):
    sounds = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith('.wav'):
            try:
                sounds[name[:-4]] = SoundFile(os.path.join(folder, name), threshold, level)
            except (OSError, EOFError, ValueError, wave.Error) as e:
                print('(%s not read: %s)' % (name, e), file=sys.stderr)
    return sounds
