#!/usr/bin/env python3
"""Counts the gaps inside sounds in a recording of the game's output.

Reads raw signed 16-bit little-endian mono (as `parec --raw --format=s16le --channels=1`
writes it) and reports every stretch of digital silence of at least --min-ms that cuts into a
sound: the sound is still loud just before it and loud again just after it. A sound that ends
(fades or decays) and the next that begins after a pause are not counted.

    parec -d SINK.monitor --raw --format=s16le --channels=1 --rate=44100 > out.raw
    python3 bench/silences.py out.raw [--rate 44100] [--min-ms 5] [--level 300]

The rule itself is sound_timeline.gaps(), which bench/sound_report.py counts with too.
"""
import argparse
import sys

import sound_timeline as tl


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('raw')
    parser.add_argument('--rate', type=int, default=44100)
    parser.add_argument('--min-ms', type=float, default=5.0)
    parser.add_argument('--level', type=float, default=300.0, help='RMS that counts as sound, around a silence')
    args = parser.parse_args()
    with open(args.raw, 'rb') as f:
        data = f.read()
    if sys.byteorder == 'big':
        data = tl.samples(data).tobytes()
    count = len(data) // 2
    found = tl.gaps(data, 0, count, args.min_ms, args.level, rate=args.rate)
    minutes = count / args.rate / 60
    for start, end in found:
        print('%9.3f s  %6.1f ms' % (start / args.rate, (end - start) * 1000 / args.rate))
    block = args.rate // 100
    sounding = sum(1 for k in range(0, count, block) if tl.peak(data[2 * k:2 * (k + block)]) >= args.level) / 100 / 60
    print('%d silences in %.2f min recorded (%.2f min of it sounding): %.2f a minute, %.2f a sounding minute'
          % (len(found), minutes, sounding, len(found) / minutes if minutes else 0,
             len(found) / sounding if sounding else 0))


if __name__ == '__main__':
    main()
