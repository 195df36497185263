#!/usr/bin/env python3
"""Counts what a resting process costs: its wakeups a second and its share of one core.

    python3 bench/sound_idle.py PID SECONDS [LABEL]

Wakeups are the context switches (voluntary and not) of all its threads over the window, from
/proc/PID/task/*/status; processor time is the threads' time on a core from
/proc/PID/task/*/schedstat (nanoseconds), and the process's utime+stime from /proc/PID/stat
(clock ticks, coarse) beside it. Each thread is listed by its name, so the sound's own threads
can be told from the window's.
"""
import os
import sys
import time


def threads(pid):
    """{tid: (name, switches, nanoseconds on a core)} of the threads there now."""
    found = {}
    for tid in os.listdir('/proc/%s/task' % pid):
        base = '/proc/%s/task/%s/' % (pid, tid)
        try:
            with open(base + 'comm') as f:
                name = f.read().strip()
            switches = 0
            with open(base + 'status') as f:
                for line in f:
                    if line.startswith(('voluntary_ctxt_switches', 'nonvoluntary_ctxt_switches')):
                        switches += int(line.split()[1])
            with open(base + 'schedstat') as f:
                ran = int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            continue  # ended meanwhile
        found[tid] = (name, switches, ran)
    return found


def ticks(pid):
    with open('/proc/%s/stat' % pid) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit('usage: sound_idle.py PID SECONDS [LABEL]')
    pid, seconds = sys.argv[1], float(sys.argv[2])
    label = sys.argv[3] if len(sys.argv) == 4 else ''
    before, ticks_before, start = threads(pid), ticks(pid), time.monotonic()
    time.sleep(seconds)
    after, ticks_after, took = threads(pid), ticks(pid), time.monotonic() - start
    hz = os.sysconf('SC_CLK_TCK')

    print('idle %s: %.1f s' % (label, took))
    total_switches = total_ran = 0
    for tid in sorted(set(before) | set(after), key=int):
        name, s0, r0 = before.get(tid, (after.get(tid, ('?',))[0], 0, 0))
        s1, r1 = after[tid][1:] if tid in after else (s0, r0)
        note = '' if tid in before and tid in after else (' (started)' if tid in after else ' (ended)')
        total_switches += s1 - s0
        total_ran += r1 - r0
        print('  %-16s %7s  %7.3f wakeups/s  %7.4f %% of a core%s'
              % (name, tid, (s1 - s0) / took, (r1 - r0) / 1e7 / took, note))
    print('  all threads: %.3f wakeups a second, %.4f %% of a core (utime+stime: %.3f %%)'
          % (total_switches / took, total_ran / 1e7 / took, (ticks_after - ticks_before) * 100 / hz / took))


if __name__ == '__main__':
    main()
