#!/usr/bin/env python3
"""Plays the game as a player at the keyboard would, for a while, so its sounds play throughout.

    python3 bench/sound_driver.py GAME_PID SECONDS EVENTS     (DISPLAY set; needs xdotool)

Types a letter every 0.3 to 1 s, the alphabet in a new random order each time round; after an
ending the next key starts the next game. Every key is written to EVENTS ("MONOTONIC key L").
The game's window is brought to the front now and then, should a dialog have taken it.
"""
import random
import subprocess
import sys
import time


def xdotool(*args):
    return subprocess.run(['xdotool', *args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True, timeout=10).stdout.split()


def main():
    if len(sys.argv) != 4:
        sys.exit('usage: sound_driver.py GAME_PID SECONDS EVENTS')
    pid, seconds, events = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    end = time.monotonic() + seconds
    letters = []
    front_at = 0.0
    with open(events, 'a', buffering=1) as log:
        while time.monotonic() < end:
            if time.monotonic() >= front_at:
                windows = xdotool('search', '--onlyvisible', '--pid', pid)
                if windows:
                    xdotool('windowactivate', '--sync', windows[0])
                front_at = time.monotonic() + 10
            if not letters:
                letters = list('abcdefghijklmnopqrstuvwxyz')
                random.shuffle(letters)
            letter = letters.pop()
            log.write('%.6f key %s\n' % (time.monotonic(), letter))  # the game has it after this
            xdotool('key', letter)
            time.sleep(random.uniform(0.3, 1.0))


if __name__ == '__main__':
    main()
