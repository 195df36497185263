#!/usr/bin/env python3
"""Counts the gaps inside sounds in a recording of the game's output.

Reads raw signed 16-bit little-endian mono (as `parec --raw --format=s16le --channels=1`
writes it) and reports every stretch of digital silence of at least --min-ms that cuts into a
sound: the sound is still loud just before it and loud again just after it. A sound that ends
(fades or decays) and the next that begins after a pause are not counted.

    parec -d SINK.monitor --raw --format=s16le --channels=1 --rate=44100 > out.raw
    python3 bench/silences.py out.raw [--rate 44100] [--min-ms 5] [--level 300]
"""
import argparse
import array
import math
import sys


def gaps(samples, rate, min_ms, level, edge_ms=2.0):
    """(start frame, length in frames) of each silence that cuts into a sound."""
    edge = max(1, int(rate * edge_ms / 1000))
    shortest = int(rate * min_ms / 1000)

    def loud(a, b):
        a, b = max(0, a), min(len(samples), b)
        if b - a < edge:
            return False
        return math.sqrt(sum(s * s for s in samples[a:b]) / (b - a)) >= level

    found = []
    i, n = 0, len(samples)
    while i < n:
        if samples[i] != 0:
            i += 1
            continue
        j = i
        while j < n and samples[j] == 0:
            j += 1
        if j - i >= shortest and j < n and loud(i - edge, i) and loud(j, j + edge):
            found.append((i, j - i))
        i = j
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('raw')
    parser.add_argument('--rate', type=int, default=44100)
    parser.add_argument('--min-ms', type=float, default=5.0)
    parser.add_argument('--level', type=float, default=300.0, help='RMS that counts as sound, around a silence')
    args = parser.parse_args()
    samples = array.array('h')
    with open(args.raw, 'rb') as f:
        samples.frombytes(f.read())
    if sys.byteorder == 'big':
        samples.byteswap()
    minutes = len(samples) / args.rate / 60
    found = gaps(samples, args.rate, args.min_ms, args.level)
    for start, length in found:
        print('%9.3f s  %6.1f ms' % (start / args.rate, length * 1000 / args.rate))
    sounding = sum(1 for k in range(0, len(samples), args.rate // 100)
                   if max(map(abs, samples[k:k + args.rate // 100]), default=0) >= args.level) / 100 / 60
    print('%d silences in %.2f min recorded (%.2f min of it sounding): %.2f a minute, %.2f a sounding minute'
          % (len(found), minutes, sounding, len(found) / minutes if minutes else 0,
             len(found) / sounding if sounding else 0))


if __name__ == '__main__':
    main()
