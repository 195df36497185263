#!/usr/bin/env python3
"""Reports on a sound session (bench/sound_session.sh): what was heard of the game's sound,
against its sound log and a 60 ms pacat playing a tone beside it on the same server.

    python3 bench/sound_report.py OUT [--level 300] [--min-ms 5] [--threshold 64]
                                      [--underrun REGEX] [--before 0.15] [--after 0.35] [--show 8]

Silences inside sounds are counted as bench/silences.py counts them (at least --min-ms of exact
zeros, loud to --level RMS on both sides); one that the sound file itself has at that place is
the sound's own, not counted. Around each server fault (from 0.25 s before it to 1 s after the
server is back) nothing counts as an underrun or a silence: what happens there is reported by fault.
An audible underrun goes with a log line that matches --underrun when the line is from --before
seconds before the silence to --after seconds after its end. Play -> heard is taken for each
effect started out of silence (nothing at --threshold in the 100 ms before its play, no other
play in the 250 ms before it nor until it is heard; effects played together, as a guess's click
and its answer, count once): from its "play" line to its first sample in the recording, found
as the first sample at --threshold less the sound file's own lead-in before that level, and
checked to be that very file, sample for sample, where nothing else plays with it.
A fragment is a burst of sound under 50 ms with at least 2 ms of exact silence on each side, cut
off (still loud in its last 2 ms), and not one that a sound file has between silences of its own.
"""
import argparse
import array
import bisect
import collections
import os
import re
import statistics

import sound_timeline as tl

RATE = tl.RATE
# What belongs to a fault: from a little before it (what the sink was playing ahead when it
# came) to a second after the server is back.
FAULT_BEFORE, FAULT_AFTER = 0.25, 1.0


def pct(values, q):
    values = sorted(values)
    if not values:
        return float('nan')
    return values[min(len(values) - 1, int(round(q * (len(values) - 1))))]


class Session:
    def __init__(self, folder, args):
        self.args = args
        self.info = dict(line.rstrip('\n').split(' ', 1) for line in open(os.path.join(folder, 'session')) if ' ' in line)
        self.events = tl.read_events(os.path.join(folder, 'events'))
        self.log = tl.read_log(os.path.join(folder, 'game.log'))
        self.game = tl.Recording(os.path.join(folder, 'game'))
        self.beside = tl.Recording(os.path.join(folder, 'beside'))
        self.sounds = tl.read_sounds(os.path.join(folder, 'sounds'), args.threshold, args.level)
        starts = [e[0] for e in self.events if e[1:3] == ('play', 'start')]
        ends = [e[0] for e in self.events if e[1:3] == ('play', 'end')]
        self.begin = starts[0] if starts else self.game.segments[0].start
        self.end = ends[-1] if ends else self.game.time_of(self.game.length)
        # (kind, when, server back): each fault and when the server was back.
        self.faults = []
        for k, e in enumerate(self.events):
            if e[1] == 'fault':
                back = next((x[0] for x in self.events[k + 1:] if x[1:3] == ('server', 'up')), None)
                self.faults.append((e[2], e[0], back))
        self.plays = [(l.t, tl.effect_played(l)) for l in self.log if tl.effect_played(l)]
        self.speech = [(l.t, tl.speech_played(l)) for l in self.log if tl.speech_played(l) is not None]
        self.all_plays = sorted([t for t, _ in self.plays] + [t for t, _ in self.speech])
        self.underruns = [l for l in self.log if re.search(args.underrun, l.text) and self.counted(l.t)]
        self.counted_minutes = (self.end - self.begin - sum(self.fault_span(f) for f in self.faults)) / 60
        self.loud = self.loud_times(self.game)

    def fault_window(self, fault):
        _, when, back = fault
        return when - FAULT_BEFORE, (back if back is not None else when) + FAULT_AFTER

    def fault_span(self, fault):
        a, b = self.fault_window(fault)
        return max(0.0, min(b, self.end) - max(a, self.begin))

    def counted(self, t):
        """Within the run and outside every fault."""
        if not self.begin <= t <= self.end:
            return False
        return not any(a <= t <= b for a, b in map(self.fault_window, self.faults))

    def loud_times(self, rec):
        """Times of the 10 ms blocks of the recording that reach --threshold, sorted."""
        times = []
        for seg in rec.segments:
            for k in range(seg.first, seg.end, 441):
                if tl.peak(rec.data[2 * k:2 * min(seg.end, k + 441)]) >= self.args.threshold:
                    times.append(seg.time(k))
        return times

    def silences(self, rec, own=True):
        """[(time, ms, index)] of the silences inside sounds within the run, outside faults; the
        game's own (a silence its sound file has) left out when own is True, and counted."""
        found, owned = [], 0
        for seg in rec.segments:
            for a, b in tl.gaps(rec.data, seg.first, seg.end, self.args.min_ms, self.args.level):
                t = seg.time(a)
                if not self.counted(t):
                    continue
                if own and self.sounds_own_gap(rec, a, b):
                    owned += 1
                    continue
                found.append((t, (b - a) * 1000 / RATE, a))
        return found, owned

    def sounds_own_gap(self, rec, a, b):
        """Whether a sound file has this very silence: the same length, the same samples before."""
        before = rec.data[2 * (a - 32):2 * a]
        for s in self.sounds.values():
            for ga, gb in s.gaps:
                if abs((gb - ga) - (b - a)) <= 1 and ga >= 32 and s.data[2 * (ga - 32):2 * ga] == before:
                    return True
        return False

    def fragments(self, rec, first, end):
        """[(index, ms)] of the bursts under 50 ms between exact silences of 2 ms or more that are
        cut off: loud in their last 2 ms (a click that dies away to nothing is a whole sound)."""
        runs = list(tl.zero_runs(rec.data, first, end, int(RATE * 0.002)))
        edge = int(RATE * 0.002)
        found = []
        for (_, b), (a, _) in zip(runs, runs[1:]):
            if (a - b < RATE * 0.05 and a - b > edge and tl.rms(rec.data[2 * (a - edge):2 * a]) >= self.args.level
                    and not self.sounds_own_burst(rec, b, a)):
                found.append((b, (a - b) * 1000 / RATE))
        return found

    def sounds_own_burst(self, rec, a, b):
        """Whether a sound file has this very burst between silences of its own."""
        piece = rec.data[2 * a:2 * b]
        return any(piece in s.bursts for s in self.sounds.values())

    def playing_at(self, t):
        """What was last played before t, to tell a silence in speech from one in an effect."""
        effect = next(((p, n) for p, n in reversed(self.plays) if p <= t), None)
        speech = next(((p, ms) for p, ms in reversed(self.speech) if p <= t), None)
        said = speech and t - speech[0] <= speech[1] / 1000 + 0.5
        if effect and (not said or effect[0] > speech[0]):
            return 'effect %s played %.2f s before' % (effect[1], t - effect[0])
        return 'speech of %d ms started %.2f s before' % (speech[1], t - speech[0]) if speech else 'nothing played'

    def heard_after(self, t):
        """When sound was next heard at or after t (None: not again)."""
        k = bisect.bisect_left(self.loud, t)
        return self.loud[k] if k < len(self.loud) else None


def section(title):
    print('\n== %s' % title)


def report_alignment(s):
    section('time alignment')
    for name, rec in (('game', s.game), ('pacat', s.beside)):
        segs = rec.segments
        print('%-5s recording: %d segment%s, %.1f s from %.3f; its clock against the monotonic one %+.0f ppm; '
              'the earliest arrivals within %.1f ms of the line' % (
                  name, len(segs), '' if len(segs) == 1 else 's', sum(x.end - x.first for x in segs) / RATE,
                  segs[0].start, (segs[0].period * RATE - 1) * 1e6, max(x.spread for x in segs) * 1000))
    keys = [e[0] for e in s.events if e[1] == 'key']
    lag = []
    for t in keys:
        k = bisect.bisect_left(s.all_plays, t)
        if k < len(s.all_plays) and s.all_plays[k] - t < 0.3:
            lag.append((s.all_plays[k] - t) * 1000)
    if lag:
        print('key pressed (driver, monotonic) -> its play line (game log, %%{time boot}): median %.1f ms, '
              '10th %.1f, 90th %.1f (%d keys)' % (statistics.median(lag), pct(lag, .1), pct(lag, .9), len(lag)))


def play_groups(s):
    """[(time, [names])]: the effects played together (within 20 ms, as a guess's click and its
    answer are), each group once."""
    groups = []
    for t, name in s.plays:
        if groups and t - groups[-1][0] <= 0.02:
            groups[-1][1].append(name)
        else:
            groups.append((t, [name]))
    return groups


def mixed(sounds, count):
    """The first count samples of sounds started together, as the mixer adds them (s16le)."""
    total = [0] * count
    for x in sounds:
        for i, v in enumerate(tl.samples(x.data[:2 * count])):
            total[i] += v
    return array.array("h", [max(-32768, min(32767, v)) for v in total]).tobytes()


def play_to_heard(s):
    """[(play time, names, delay ms, exact, onset index, quiet before in s)] for the effects
    started out of silence, and the count of those never heard within 1 s. Effects played
    together count once, from the earliest lead-in of theirs; exact says whether the recording
    is one of those files sample for sample from its start."""
    thr = s.args.threshold
    found, missing = [], 0
    for t, names in play_groups(s):
        sounds = [s.sounds[n] for n in names if n in s.sounds]
        if len(sounds) < len(names) or not s.counted(t) or not s.counted(t + 1.0):
            continue
        k = bisect.bisect_left(s.all_plays, t - 0.25)
        if any(p < t for p in s.all_plays[k:k + 8]):
            continue  # what is heard first may be another's
        before, after = s.game.span(t - 0.1, t), s.game.span(t, t + 1.0)
        if not before or not after or before[1] != after[0] or tl.peak(s.game.data[2 * before[0]:2 * before[1]]) >= thr:
            continue
        o = tl.onset(s.game.data, after[0], after[1], thr)
        if o is None:
            missing += 1
            continue
        start = o - min(x.lead_in for x in sounds)
        heard = s.game.time_of(start)
        later = bisect.bisect_right(s.all_plays, t + 0.02)
        if later < len(s.all_plays) and s.all_plays[later] <= heard:
            continue  # another play came before it was heard: it may be that one
        exact = any(s.game.data[2 * (o - x.lead_in):2 * (o - x.lead_in + 256)] == mixed(sounds, 256) for x in sounds)
        last = bisect.bisect_left(s.loud, t - 0.01) - 1  # the last loud block that ended before the play
        quiet = t - (s.loud[last] + 0.01) if last >= 0 else float('inf')
        found.append((t, '+'.join(names), (heard - t) * 1000, exact, start, quiet))
    return found, missing


def report_latency(s):
    section('play -> heard (effects out of silence, less the file\'s lead-in)')
    found, missing = play_to_heard(s)
    if not found:
        print('no effect started out of silence')
        return

    def line(label, delays):
        if delays:
            print('%s %d: median %.1f ms, 10th %.1f, 90th %.1f, least %.1f, most %.1f; over 100 ms: %.0f %%'
                  % (label, len(delays), statistics.median(delays), pct(delays, .1), pct(delays, .9), min(delays),
                     max(delays), 100 * sum(1 for d in delays if d > 100) / len(delays)))
    line('all effects out of silence:', [f[2] for f in found])
    line('  silent under 1 s before (output playing):', [f[2] for f in found if f[5] < 1.0])
    line('  silent 1 s or more before (output may rest):', [f[2] for f in found if f[5] >= 1.0])
    exact = sum(1 for f in found if f[3])
    print('the recording is that very file, sample for sample, from its start: %d of %d (others: mixed)' % (exact, len(found)))
    if missing:
        print('%d effects out of silence with nothing heard within 1 s' % missing)
    print('to check by eye (play line -> the file\'s first sample in the recording; onset at level %d after the '
          'file\'s lead-in):' % s.args.threshold)
    for t, names, d, exact, start, quiet in found[:s.args.show]:
        seg, _ = s.game.index_of(t)
        print('   %.3f play %-22s -> sample %d of segment %d = %.4f: %.1f ms; silent %.2f s before%s'
              % (t, names, start, seg, s.game.time_of(start), d, quiet, '; samples identical' if exact else ''))


def report_silences(s):
    section('silences inside sounds (within the run, outside faults)')
    minutes = s.counted_minutes
    game, owned = s.silences(s.game)
    pacat, _ = s.silences(s.beside, own=False)
    longest_game = max((ms for _, ms, _ in game), default=0.0)
    longest_pacat = max((ms for _, ms, _ in pacat), default=0.0)
    print('counted: %.2f min of play' % minutes)
    print('game : %d silences inside sounds (%d more are the sound files\' own), longest %.1f ms, %d over 250 ms'
          % (len(game), owned, longest_game, sum(1 for _, ms, _ in game if ms > 250)))
    print('pacat: %d silences in its tone, longest %.1f ms' % (len(pacat), longest_pacat))
    print('game\'s longest %s pacat\'s longest' % ('<=' if longest_game <= longest_pacat else '> (worse than)'))
    for t, ms, _ in sorted(game, key=lambda g: -g[1])[:10]:
        print('   game silence at %.3f: %.1f ms (%s)' % (t, ms, s.playing_at(t)))
    return game, pacat


def report_underruns(s, game, pacat):
    section('underruns: heard (silences inside sounds) against the log (/%s/)' % s.args.underrun)
    a, b = s.args.before, s.args.after
    lines = [l.t for l in s.underruns]
    per_gap = []
    for t, ms, _ in game:
        per_gap.append([l for l in lines if t - a <= l <= t + ms / 1000 + b])
    heard_once = sum(1 for m in per_gap if len(m) == 1)
    heard_more = sum(1 for m in per_gap if len(m) > 1)
    logged_heard = sum(1 for l in lines if any(t - a <= l <= t + ms / 1000 + b for t, ms, _ in game))
    quiet_logged = sum(1 for l in lines if s.heard_after(l - 0.3) is None or s.heard_after(l - 0.3) > l + 0.3)
    doubles = sum(1 for x, y in zip(game, game[1:]) if y[0] - x[0] < 0.25)
    n, m = len(game), len(lines)
    def share(part, whole):
        return '%.1f %%' % (100 * part / whole) if whole else 'none to count'
    print('audible underruns: %d; with exactly one log line: %d (%s), with none: %d, with more: %d'
          % (n, heard_once, share(heard_once, n), n - heard_once - heard_more, heard_more))
    print('logged underruns: %d; audible: %d (%s); logged with nothing heard within 0.3 s: %d'
          % (m, logged_heard, share(logged_heard, m), quiet_logged))
    print('silences under 250 ms after the one before (one underrun heard twice?): %d' % doubles)
    # What each line says of its underrun: that it cut into a sound, or fell in silence.
    def audible(line_at):
        return any(t - a <= line_at <= t + ms / 1000 + b for t, ms, _ in game)
    cut = [l.t for l in s.underruns if 'in silence' not in l.text]
    quiet = [l.t for l in s.underruns if 'in silence' in l.text]
    cut_heard = sum(1 for t in cut if audible(t))
    quiet_unheard = sum(1 for t in quiet if not audible(t))
    print('lines saying it cut into a sound: %d, audible: %d (%s); lines saying "in silence": %d, not audible: %d (%s)'
          % (len(cut), cut_heard, share(cut_heard, len(cut)), len(quiet), quiet_unheard, share(quiet_unheard, len(quiet))))
    minutes = s.counted_minutes or float('nan')
    sounding = sum(1 for t in s.loud if s.counted(t)) / 100 / 60 or float('nan')
    print('a minute: game %.2f heard (%.2f a minute of its sound: %.2f min sounding), %.2f logged; pacat %.2f heard '
          '-> game %s pacat' % (n / minutes, n / sounding, sounding, m / minutes, len(pacat) / minutes,
                                '<' if n / sounding < len(pacat) / minutes else '>='))
    unmatched = [(t, ms) for (t, ms, _), mm in zip(game, per_gap) if not mm]
    if unmatched:
        print('   heard without a log line, first ones: ' + ', '.join('%.3f (%.0f ms)' % x for x in unmatched[:6]))
    silent = [l for l in lines if not any(t - a <= l <= t + ms / 1000 + b for t, ms, _ in game)]
    if silent:
        print('   logged, not heard, first ones: ' + ', '.join('%.3f' % l for l in silent[:6]))


def report_stalls(s):
    section('plays not heard (a stall): from a play to the next sound heard')
    waits = []
    for t in s.all_plays:
        if s.counted(t) and s.counted(t + 1.0):
            h = s.heard_after(t)
            waits.append((min(h, s.end) - t if h is not None else s.end - t, t))
    long = [w for w in waits if w[0] > 1.0]
    print('%d plays; %d with nothing heard within 1 s%s' % (
        len(waits), len(long), (', the longest %.1f s from the play at %.3f' % max(long)) if long else ''))


def report_faults(s):
    section('server faults')
    if not s.faults:
        print('none')
        return
    for kind, when, back in s.faults:
        if back is None:
            print('%s at %.3f: the server never came back' % (kind, when))
            continue
        out_back = next((l.t for l in s.log if l.t >= when and 'output back' in l.text), None)
        lost = next((l.t for l in s.log if l.t >= when and 'output lost' in l.text), None)
        first_play = next((t for t in s.all_plays if t >= back), None)
        heard = s.heard_after(back)
        # Heard before the first play made after the server was back: plays made before it (up
        # to the game's latest start of a play, they may still be heard).
        early = 0
        if first_play is not None:
            span = s.game.span(back, first_play)
            early = s.game.loud_blocks(*span, s.args.threshold) * 10 if span else 0
        last_before = next((t for t in reversed(s.all_plays) if t < back), None)
        k, a = s.game.index_of(back)
        if k is None:  # the recorder connected again a little after the server was back
            k = next((j for j, seg in enumerate(s.game.segments) if seg.start >= back), None)
            a = s.game.segments[k].first if k is not None else None
        frags = s.fragments(s.game, a, min(s.game.segments[k].end, a + 10 * RATE)) if k is not None else []
        print('%s at %.3f: server back after %.2f s; "output lost" %s, "output back" %s; first play %s; '
              'sound heard %s; before that play %d ms heard (the last play before the server was back: %s); '
              'fragments in the next 10 s: %d%s'
              % (kind, when, back - when,
                 '%+.2f s' % (lost - when) if lost else 'none',
                 '%.0f ms after the server' % ((out_back - back) * 1000) if out_back else 'none',
                 '%.0f ms after the server' % ((first_play - back) * 1000) if first_play else 'none',
                 '%.0f ms after the server' % ((heard - back) * 1000) if heard else 'never',
                 early, '%.0f ms before it' % ((back - last_before) * 1000) if last_before else 'none', len(frags),
                 (' (' + ', '.join('+%.2f s %.0f ms' % (s.game.time_of(i) - back, ms) for i, ms in frags[:8]) + ')') if frags else ''))


def report_fragments(s):
    section('fragments (bursts under 50 ms, cut off, between exact silences) within the run, outside faults')
    found = []
    for seg in s.game.segments:
        found += [(seg.time(i), ms) for i, ms in s.fragments(s.game, seg.first, seg.end) if s.counted(seg.time(i))]
    print('%d%s' % (len(found), (': ' + ', '.join('%.3f (%.0f ms)' % f for f in found[:10])) if found else ''))


def report_log(s):
    section('the sound log within the run')
    kinds = collections.Counter()
    for l in s.log:
        if s.begin <= l.t <= s.end:
            words = re.sub(r'"[^"]*"|\d+', '#', l.text).split()
            kinds[' '.join(words[:4])] += 1
    for kind, n in kinds.most_common(14):
        print('%6d  %s' % (n, kind))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('out')
    p.add_argument('--level', type=float, default=300.0, help='RMS that counts as sound around a silence')
    p.add_argument('--min-ms', type=float, default=5.0, help='the shortest silence counted')
    p.add_argument('--threshold', type=int, default=64, help='the sample magnitude where a sound is heard')
    p.add_argument('--underrun', default='ran dry|underrun|underflow', help='log lines that tell an underrun')
    p.add_argument('--before', type=float, default=0.15)
    p.add_argument('--after', type=float, default=0.35)
    p.add_argument('--show', type=int, default=8, help='effects listed to check the alignment by eye')
    args = p.parse_args()
    s = Session(args.out, args)
    print('%s: %s, stress %s, %s faults; game %s (%s); %.1f min played; %s cores, load %s before, %s after'
          % (args.out, s.info.get('mode'), s.info.get('stress'), s.info.get('faults'), s.info.get('game'),
             s.info.get('commit'), (s.end - s.begin) / 60, s.info.get('cores'), s.info.get('load-before'),
             s.info.get('load-after')))
    if any(e[1:4] == ('game', 'ended', 'by') for e in s.events):
        print('THE GAME ENDED BY ITSELF DURING THE RUN')
    report_alignment(s)
    game, pacat = report_silences(s)
    report_underruns(s, game, pacat)
    report_latency(s)
    report_stalls(s)
    report_faults(s)
    report_fragments(s)
    report_log(s)


if __name__ == '__main__':
    main()
