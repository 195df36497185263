#!/usr/bin/env python3
"""Records an audio server's source (a null sink's monitor) for as long as it runs, through
restarts of the server, and writes down when each piece of it arrived.

    python3 bench/sound_record.py SOURCE OUT     (stop it with SIGTERM or SIGINT)

OUT.raw is what `parec --raw --format=s16le --channels=1 --rate=44100` gives, every connection's
recording one after the other. OUT.times says when it was recorded, on the monotonic clock
(CLOCK_MONOTONIC, as Qt's "%{time boot}" and Python's time.monotonic() read it):
    segment BYTE MONOTONIC   a new connection whose samples start at BYTE of OUT.raw
    MONOTONIC BYTES          BYTES of OUT.raw had arrived at MONOTONIC
A sample is played by the sink a little before it arrives, never after: the report takes the
earliest arrival against the sample count (see sound_timeline.py) to place every sample in time.
When the server goes (parec ends), parec is started again every 10 ms until it connects. The
server is taken from the environment (XDG_RUNTIME_DIR or PULSE_SERVER), as for any client.
"""
import os
import signal
import subprocess
import sys
import time

RATE = 44100


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: sound_record.py SOURCE OUT')
    source, out = sys.argv[1], sys.argv[2]
    stopping = False
    parec = None

    def stop(*_):
        # A read waits for parec: it ends when parec does.
        nonlocal stopping
        stopping = True
        if parec is not None and parec.poll() is None:
            parec.terminate()
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    total = 0
    with open(out + '.raw', 'wb') as raw, open(out + '.times', 'w') as times:
        while not stopping:
            # A short latency: the sink renders at most this far ahead of the clock, so samples
            # arrive close to when they were played.
            parec = subprocess.Popen(['parec', '-d', source, '--raw', '--format=s16le', '--channels=1',
                                      '--rate=%d' % RATE, '--latency-msec=10'],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            started = False
            try:
                while not stopping:
                    piece = os.read(parec.stdout.fileno(), 65536)
                    now = time.monotonic()
                    if not piece:
                        break
                    if not started:
                        started = True
                        if total % 2:  # the last connection ended inside a sample
                            raw.write(b'\0')
                            total += 1
                        times.write('segment %d %.6f\n' % (total, now))
                        times.flush()  # the session waits for it
                    raw.write(piece)
                    total += len(piece)
                    times.write('%.6f %d\n' % (now, total))
            finally:
                if parec.poll() is None:
                    parec.terminate()
                try:
                    parec.wait(timeout=2)
                except subprocess.TimeoutExpired:
                    parec.kill()
                    parec.wait()
            raw.flush()
            times.flush()
            if not stopping:
                time.sleep(0.01)


if __name__ == '__main__':
    main()
