#!/usr/bin/env python3
"""Stops the audio server (SIGSTOP) in the middle of the game's long sounds, and reports what was
heard of each: the sound whole, its rest going on after the stop, or (a stop of seconds) dropped
and nothing of it heard late.

    python3 bench/sound_stops.py watch GAME_LOG SERVER_PID EVENTS [MS ...]
    python3 bench/sound_stops.py report OUT

watch: reads the game's sound log as it grows; at each long effect (a file of 1.3 s or more) or
spoken text (1.2 s or more) it stops the server for the next of the pauses (by default 300, 600,
900 and 5000 ms, in turns, five of each for effects and five for speech), 40 % into the sound,
then lets it go on; at least 4 s between two stops. Each stop is written to EVENTS:
    MONOTONIC stop KIND NAME PLAYED LENGTH_MS STOP_MS     (KIND effect or speech)
    MONOTONIC cont
It ends when every pause has been done (or after 40 minutes).
report: for each stop, from OUT/game.raw, OUT/game.times, OUT/game.log, OUT/events and
OUT/sounds: the silence in the recording where the server stopped, whether sound is heard within
100 ms after that silence, whether the log says the output was lost, for an effect how much of the
file the recording holds before and after the silence, sample for sample up to a gain (the effects
are lowered under speech) in 10 ms pieces, and for speech when it was told heard against its
length plus the stop (up to CATCH_UP before it); after a stop of seconds, whether anything of the sound was heard after the
server went on (until the next play).
"""
import os
import re
import signal
import sys
import time

import sound_timeline as tl

RATE = tl.RATE
LONG_EFFECT_MS, LONG_SPEECH_MS = 1300, 1200
# A null sink that was stopped catches up with its clock when it goes on, playing at once what the
# stream held (up to its longest length, 200 ms): a sound heard whole may be told heard that much
# before its length plus the stop; one whose rest was dropped would be told most of its rest early.
CATCH_UP = 0.2


def watch(log_path, server_pid, events_path, pauses):
    import wave
    sounds_dir = os.path.join(os.path.dirname(log_path), 'sounds')
    lengths = {}
    for name in os.listdir(sounds_dir):
        if name.endswith('.wav'):
            with wave.open(os.path.join(sounds_dir, name)) as w:
                lengths[name[:-4]] = w.getnframes() * 1000 // w.getframerate()
    todo = {kind: [p for _ in range(5) for p in pauses] for kind in ('effect', 'speech')}
    line_re = re.compile(r'^\s*(\d+\.\d+) (quillgrove\.\w+) (.*)$')
    last_stop = 0.0
    deadline = time.monotonic() + 40 * 60
    with open(events_path, 'a', buffering=1) as events:
        while not os.path.exists(log_path):
            time.sleep(0.05)
        with open(log_path, errors='replace') as log:
            buf = ''
            while any(todo.values()) and time.monotonic() < deadline:
                chunk = log.readline()
                if not chunk:
                    time.sleep(0.005)
                    continue
                buf += chunk
                if not buf.endswith('\n'):
                    continue
                raw, buf = buf, ''
                m = line_re.match(raw)
                if not m:
                    continue
                line = tl.LogLine(float(m.group(1)), m.group(2), m.group(3).strip())
                kind = name = None
                effect = tl.effect_played(line)
                if effect and lengths.get(effect, 0) >= LONG_EFFECT_MS:
                    kind, name, length = 'effect', effect, lengths[effect]
                speech = tl.speech_played(line)
                if speech and speech >= LONG_SPEECH_MS:
                    kind, name, length = 'speech', line.text.split()[1], speech
                if not kind or not todo[kind] or line.t - last_stop < 4.0:
                    continue
                at = line.t + 0.4 * length / 1000
                if time.monotonic() > at - 0.05:
                    continue  # read too late to stop it in its middle
                pause = todo[kind].pop(0)
                time.sleep(at - time.monotonic())
                events.write('%.6f stop %s %s %.6f %d %d\n' % (time.monotonic(), kind, name, line.t, length, pause))
                os.kill(server_pid, signal.SIGSTOP)
                time.sleep(pause / 1000)
                os.kill(server_pid, signal.SIGCONT)
                now = time.monotonic()
                events.write('%.6f cont\n' % now)
                last_stop = now
            events.write('%.6f stops done\n' % time.monotonic())


def correlation(a, b):
    """How well samples a follow samples b up to a gain: 1 - (residual energy / energy of a)."""
    ab = sum(x * y for x, y in zip(a, b))
    bb = sum(y * y for y in b)
    aa = sum(x * x for x in a)
    if aa == 0:
        return 1.0 if bb == 0 else 0.0
    if bb == 0:
        return 0.0
    g = ab / bb
    res = sum((x - g * y) ** 2 for x, y in zip(a, b))
    return 1 - res / aa


def matched_share(rec, file, rec_from, file_from, count, piece=441, good=0.9):
    """The share of 10 ms pieces of the file [file_from, file_from+count) that the recording from
    rec_from repeats up to a gain (pieces where the file is near silence are left out)."""
    n = ok = 0
    for k in range(0, count - piece + 1, piece):
        f = file[file_from + k:file_from + k + piece]
        if max(map(abs, f), default=0) < 300:
            continue
        r = rec[rec_from + k:rec_from + k + piece]
        n += 1
        ok += correlation(r, f) >= good
    return (ok / n) if n else None


def continued_from(rec, file, gap_end):
    """Where in the file the recording goes on after the silence that ends at gap_end: found by
    a loud 10 ms piece of the file's last part in what follows, up to a gain (other sounds may play
    with it at its start, and speech lowers it); None when not found."""
    fragment = rec[gap_end:gap_end + len(file) + 441]
    best = (0.0, None)
    for share in (0.6, 0.7, 0.8, 0.9):
        piece = next((k for k in range(int(len(file) * share), len(file) - 441, 441) if max(map(abs, file[k:k + 441])) >= 2000), None)
        if piece is None or len(fragment) < 441:
            continue
        f = file[piece:piece + 441]
        offset, _ = tl.audioop.findfit(fragment.tobytes(), f.tobytes())
        c = correlation(rec[gap_end + offset:gap_end + offset + 441], f)
        if c > best[0]:
            best = (c, piece - offset)
    return best[1] if best[0] >= 0.8 else None


def report(out):
    rec = tl.Recording(os.path.join(out, 'game'))
    data = tl.samples(rec.data)
    log = tl.read_log(os.path.join(out, 'game.log'))
    events = tl.read_events(os.path.join(out, 'events'))
    sounds = {}
    stops = []
    for k, e in enumerate(events):
        if e[1] == 'stop':
            cont = next((x[0] for x in events[k + 1:] if x[1] == 'cont'), None)
            stops.append(dict(t=e[0], kind=e[2], name=e[3], played=float(e[4]), length=int(e[5]), pause=int(e[6]), cont=cont))
    plays = sorted(l.t for l in log if tl.effect_played(l) or tl.speech_played(l))
    rows = []
    for s in stops:
        k, mid = rec.index_of(s['t'] + s['pause'] / 2000)
        if k is None:
            rows.append((s, 'not recorded'))
            continue
        # The silence where it stopped: the zero run around the middle of the stop.
        a = mid
        while a > 0 and data[a - 1] == 0:
            a -= 1
        b = mid
        while b < len(data) and data[b] == 0:
            b += 1
        gap_ms = (b - a) * 1000 / RATE
        after = data[b:b + RATE // 10]
        resumed = sum(1 for x in after if abs(x) >= 300) > 0
        lost = any('output lost' in l.text and s['t'] - 0.1 <= l.t <= s['cont'] + 2 for l in log)
        detail = ''
        if s['pause'] >= 2000:
            # Plays made less than the latest start (500 ms) before it went on may be heard.
            next_play = next((p for p in plays if p > s['cont'] - 0.5), s['cont'] + 5)
            _, c = rec.index_of(s['cont'])
            _, d = rec.index_of(next_play)
            late = sum(1 for x in data[b:d] if abs(x) >= 300) if c is not None and d is not None else None
            detail = 'heard after it went on, before the next play: %s samples' % late
            ok = lost and late == 0
        elif s['kind'] == 'effect':
            if s['name'] not in sounds:
                sounds[s['name']] = tl.samples(tl.SoundFile(os.path.join(out, 'sounds', s['name'] + '.wav'), 64, 300).data)
            f = sounds[s['name']]
            heard = next((l.t for l in log if l.category == 'quillgrove.sound' and l.t >= s['played']
                          and re.match(r'^heard "?%s"?$' % re.escape(s['name']), l.text)), None)
            due = s['played'] + (s['length'] + s['pause']) / 1000
            told = 'told heard %s ms after its length plus the stop; ' % ('%+.0f' % ((heard - due) * 1000) if heard else 'never')
            before = continued_from(data, f, b)  # the file's samples heard before the silence
            _, p = rec.index_of(s['played'])
            if before is None or before < 0 or p is None:
                detail = 'its rest not found sample for sample after the silence'
            else:
                share_before = matched_share(data, f, a - before, 0, before)
                share_after = matched_share(data, f, b, before, len(f) - before)
                detail = 'went on %.0f ms into it (stopped %.0f ms after its play); the file matched before the silence %s, after %s' % (
                    before * 1000 / RATE, (s['t'] - s['played']) * 1000,
                    '%.0f %%' % (100 * share_before) if share_before is not None else '-',
                    '%.0f %%' % (100 * share_after) if share_after is not None else '-')
                # It goes on where it stopped: what was heard of it before the silence is what had
                # been played when the server stopped, give or take the way to the sink.
                ok = 0 <= before * 1000 / RATE - (s['t'] - s['played']) * 1000 <= 150
                detail += ' (%s)' % ('where it stopped' if ok else 'not matched')
            detail = told + detail
            ok = (not lost) and resumed and heard is not None and heard >= due - CATCH_UP
        else:
            heard = next((l.t for l in log if l.category == 'quillgrove.speech' and l.text.split()[:2] == ['heard', s['name']]), None)
            due = s['played'] + (s['length'] + s['pause']) / 1000
            detail = 'told heard %s ms after its length plus the stop' % ('%+.0f' % ((heard - due) * 1000) if heard else 'never')
            ok = (not lost) and resumed and heard is not None and heard >= due - CATCH_UP
        rows.append((s, 'gap %4.0f ms, sound after it %s, lost %s; %s -> %s' % (
            gap_ms, 'yes' if resumed else 'no', 'yes' if lost else 'no', detail, 'OK' if ok else 'NOT OK')))
    print('stops of the audio server in the middle of long sounds (%d)' % len(rows))
    tally = {}
    for s, text in rows:
        print('%-6s %-12s %5d ms stop at %4.0f %% of %5d ms: %s' % (
            s['kind'], s['name'], s['pause'], 100 * (s['t'] - s['played']) * 1000 / s['length'], s['length'], text))
        key = (s['kind'], s['pause'])
        tally.setdefault(key, [0, 0])
        tally[key][0] += 1
        tally[key][1] += text.endswith('-> OK')
    for (kind, pause), (n, ok) in sorted(tally.items()):
        print('%s, stopped %d ms: %d of %d as they should be' % (kind, pause, ok, n))


def main():
    if len(sys.argv) >= 5 and sys.argv[1] == 'watch':
        pauses = [int(x) for x in sys.argv[5:]] or [300, 600, 900, 5000]
        watch(sys.argv[2], int(sys.argv[3]), sys.argv[4], pauses)
    elif len(sys.argv) == 3 and sys.argv[1] == 'report':
        report(sys.argv[2])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
