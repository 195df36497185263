#!/usr/bin/env bash
# Plays the real game on an audio server of its own and records what it sounds like, to measure
# its sound output: silences inside sounds, underruns (heard, and told in the log), play to
# heard, the sound after the server was killed or hung, and its cost at rest.
#
# usage: bench/sound_session.sh play MINUTES [--stress] [--faults N] [options]
#        bench/sound_session.sh idle SECONDS [options]
#        bench/sound_session.sh stops MINUTES [options]
#        bench/sound_session.sh tries SECONDS [options]
#   options: --build DIR (default build)  --out DIR (kept; default a new /tmp/quillgrove-sound.*)
#            --display N (default 45)
#
# play: the game is played for MINUTES by typing letters (one every 0.3-1 s, in random order;
#   a key after an ending starts the next game), with every sound effect and all speech on,
#   while a `pacat --latency-msec=60` plays a tone beside it on the same server. Both null sinks'
#   monitors are recorded, then bench/sound_report.py reports on the recordings and the game's
#   sound log. --stress loads every core with stress-ng for the whole run; --faults N spreads N
#   faults of the server over the run, by turns a kill -9 (and a new server on the same socket
#   at once) and a SIGSTOP for 5 s (then SIGCONT); a key is pressed as soon as it is back.
# stops: the game is played as for play (no pacat) while bench/sound_stops.py stops the server
#   (SIGSTOP) in the middle of long effects and spoken texts, for 300, 600, 900 ms and 5 s, five
#   times each, then reports what was heard of each (MINUTES at most).
# tries: the game plays one sound, then its server is killed (and not started again): the times of
#   its tries to connect over SECONDS are listed from its log.
# idle: the game rests after one sound until the audio server has suspended its sink, then its
#   wakeups and processor time are counted for SECONDS (bench/sound_idle.py); then again for a
#   game started with no audio server at all.
#
# Everything runs in a temporary folder removed at the end (its own HOME, XDG folders, audio
# server and X display: nothing of the machine's own is touched); the recordings, logs and the
# report stay in the --out folder. Needs pulseaudio, pulseaudio-utils, xvfb, openbox, xdotool,
# sox and (for --stress) stress-ng from Debian. Processes are ended by their own ids only.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
usage() { sed -n '6,11p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

mode=${1:-}; amount=${2:-}
[[ $mode == play || $mode == idle || $mode == stops || $mode == tries ]] && [[ $amount =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
shift 2
build=build; out=; display=45; stress=0; faults=0
while (($#)); do
    case $1 in
        --build) build=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        --display) display=${2#:}; shift 2 ;;
        --stress) stress=1; shift ;;
        --faults) faults=$2; shift 2 ;;
        *) usage ;;
    esac
done
[[ $faults =~ ^[0-9]+$ ]] || usage
game=$(cd "$build" && pwd)/bin/quillgrove
[[ -x $game ]] || { echo "no game at $game: build it first" >&2; exit 1; }
for tool in pulseaudio pactl parec pacat Xvfb openbox xdotool sox; do
    command -v $tool >/dev/null || { echo "$tool is missing (apt-get install pulseaudio pulseaudio-utils xvfb openbox xdotool sox)" >&2; exit 1; }
done
((stress == 0)) || command -v stress-ng >/dev/null || { echo "stress-ng is missing" >&2; exit 1; }
[[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]] && { echo "display :$display is taken" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillgrove-sound-run.XXXXXX")
[[ -n $out ]] || out=$(mktemp -d /tmp/quillgrove-sound.XXXXXX)
mkdir -p "$out"
out=$(cd "$out" && pwd)

# --- the clock ---------------------------------------------------------------------------------
# Every time written down is on the monotonic clock, in seconds, as the game's log ("%{time boot}")
# and the recorder have it. The shell reads the real-time clock without starting a process and
# adds the difference between the two clocks, taken once. Neither function forks: a fork may
# take tens of milliseconds on a loaded machine.
clock_gap_us=$(python3 -c 'import time; print(round((time.monotonic() - time.time()) * 1e6))')
now_us() { us=$((${EPOCHREALTIME/./} + clock_gap_us)); }
event() { now_us; printf '%d.%06d %s\n' $((us / 1000000)) $((us % 1000000)) "$*" >>"$out/events"; }
: >"$out/events"

# --- our own processes, ended by their ids ------------------------------------------------------
jobs_started=()  # each leads a process group of its own (setsid)
server_pid=
ended=0
finish() {
    ((ended)) && return; ended=1
    local pid
    [[ -n $server_pid ]] && kill -CONT "$server_pid" 2>/dev/null || true
    for pid in "${jobs_started[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
    [[ -n $server_pid ]] && kill -TERM "$server_pid" 2>/dev/null || true
    sleep 1
    for pid in "${jobs_started[@]}"; do kill -KILL -- "-$pid" 2>/dev/null || true; done
    [[ -n $server_pid ]] && kill -KILL "$server_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap finish EXIT
trap 'exit 130' INT TERM
# Starts a command in a process group of its own; its id is left in $started.
start() { setsid "$@" </dev/null & started=$!; jobs_started+=("$started"); }
# Ends such a group and forgets it.
stop_group() {
    kill -TERM -- "-$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    local kept=() pid
    for pid in "${jobs_started[@]}"; do [[ $pid == "$1" ]] || kept+=("$pid"); done
    jobs_started=("${kept[@]}")
}

# --- the folders the game and the server see --------------------------------------------------
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share
export XDG_CACHE_HOME=$tmp/home/.cache XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER PULSE_SINK PULSE_RUNTIME_PATH DBUS_SESSION_BUS_ADDRESS
# No client starts a server of its own while ours is away.
echo 'autospawn = no' >"$tmp/client.conf"
export PULSE_CLIENTCONFIG=$tmp/client.conf

# --- the audio server ---------------------------------------------------------------------------
# Two null sinks at the game's own rate and channels, so nothing is converted: "game" (the
# default, where the game plays) and "beside" (the pacat's), each with its monitor. A sink
# suspends after a second with nothing playing, as a desktop's does after a few.
# The bench's own clients (recorders, pacat, pactl) reach the server on a socket of their own.
# The game's usual one (XDG_RUNTIME_DIR/pulse/native) is opened once the recorders are there,
# so whatever the game plays on a server that has come back is recorded; the server is back
# for the game the moment that socket opens.
rig=$tmp/rig/native
mkdir -p "$tmp/rig"
cat >"$tmp/server.pa" <<EOF
load-module module-native-protocol-unix socket=$rig
load-module module-null-sink sink_name=game format=s16le rate=44100 channels=1
load-module module-null-sink sink_name=beside format=s16le rate=44100 channels=1
set-default-sink game
load-module module-suspend-on-idle timeout=1
EOF
rigged() { PULSE_SERVER=unix:$rig "$@"; }
servers=0
# Starts a server and waits for it to answer on the bench's socket.
start_server() {
    servers=$((servers + 1))
    # Run as root it warns and goes on. Given no session bus, it does not try to start one.
    DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/no-bus pulseaudio --daemonize=no --exit-idle-time=-1 \
        --disallow-exit -n -F "$tmp/server.pa" --log-target=file:"$out/server-$servers.log" --log-time=1 &
    server_pid=$!
    local deadline=$((SECONDS + 10))
    until rigged pactl list sinks short 2>/dev/null | grep -q '^[0-9]*[[:space:]]game[[:space:]]'; do
        ((SECONDS < deadline)) || { echo "the audio server did not start (see $out/server-$servers.log)" >&2; exit 1; }
        kill -0 "$server_pid" 2>/dev/null || { echo "the audio server ended (see $out/server-$servers.log)" >&2; exit 1; }
        sleep 0.01
    done
    event server started "$server_pid"
}
# Waits (10 s at most) until both recorders have sound coming in from this server. A sink
# suspended while nothing played sends its monitor nothing, even to a recorder: it is woken
# here, and the recorder keeps it awake from then on.
segments() { local n; n=$(grep -c '^segment' "$1" 2>/dev/null) || true; echo "${n:-0}"; }
wait_for_rig() {
    local deadline=$((SECONDS + 10))
    until (($(segments "$out/game.times") >= servers && $(segments "$out/beside.times") >= servers)); do
        ((SECONDS < deadline)) || { echo "(the recorders did not record within 10 s)" >&2; return 0; }
        rigged pactl suspend-sink game 0 2>/dev/null || true
        rigged pactl suspend-sink beside 0 2>/dev/null || true
        sleep 0.02
    done
}
# Opens the game's socket: the server is back for the game from "server up" on.
open_to_game() {
    event server up "$server_pid"
    rigged pactl load-module module-native-protocol-unix >/dev/null
    event server open "$server_pid"
}
sink_state() { rigged pactl list sinks short 2>/dev/null | awk '$2 == "game" { print $NF }'; }

# --- the display --------------------------------------------------------------------------------
start_display() {
    start sh -c 'exec "$@" >>"$0" 2>&1' "$out/display.log" Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp
    export DISPLAY=:$display
    local deadline=$((SECONDS + 10))
    until xdotool getdisplaygeometry >/dev/null 2>&1; do
        ((SECONDS < deadline)) || { echo "Xvfb :$display did not start" >&2; exit 1; }
        sleep 0.1
    done
    start sh -c 'exec "$@" >>"$0" 2>&1' "$out/display.log" openbox
    sleep 0.5
}

# --- the game -----------------------------------------------------------------------------------
export QT_LOGGING_RULES='quillgrove.sound.debug=true;quillgrove.speech.debug=true'
export QT_MESSAGE_PATTERN='%{time boot} %{category} %{message}'
prefs=$XDG_CONFIG_HOME/Quillgrove3Prefs
game_pid=
# Starts the game, its log in $out/$1, and waits for its window.
start_game() {
    setsid "$game" </dev/null >/dev/null 2>"$out/$1" &
    game_pid=$!
    jobs_started+=("$game_pid")
    event game started "$game_pid" "$1"
    local deadline=$((SECONDS + 30))
    until xdotool search --onlyvisible --pid "$game_pid" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || { echo "the game showed no window" >&2; exit 1; }
        kill -0 "$game_pid" 2>/dev/null || { echo "the game ended at its start (see $out/$1)" >&2; exit 1; }
        sleep 0.2
    done
    sleep 2  # the first board drawn
}
# Closes the game as the window manager would (it saves and quits), within 15 s.
quit_game() {
    kill -TERM "$game_pid" 2>/dev/null || true
    local deadline=$((SECONDS + 15))
    while kill -0 "$game_pid" 2>/dev/null; do
        ((SECONDS < deadline)) || { echo "(the game did not quit within 15 s: killed)" >&2; kill -KILL "$game_pid" 2>/dev/null || true; break; }
        sleep 0.1
    done
    stop_group "$game_pid"
    event game quit "$game_pid"
}
# The first run writes the preferences record; every sound effect and every kind of speech is then
# turned on in it: sound on (byte 4), spell the word won and lost (37, 38), speak it won and
# lost (39, 40), say the phrases won and lost (41, 42); and 12 wrong guesses allowed (the int32
# at 5), so letters typed at random win a game now and then, and the winning sounds play too.
prepare_prefs() {
    start_game first-start.log
    quit_game
    [[ -f $prefs && $(stat -c %s "$prefs") == 6450 ]] || { echo "the game wrote no preferences record" >&2; exit 1; }
    python3 - "$prefs" <<'EOF'
import sys
path = sys.argv[1]
record = bytearray(open(path, 'rb').read())
for offset in (4, 37, 38, 39, 40, 41, 42):
    record[offset] = 1
record[5:9] = (12).to_bytes(4, 'little')
open(path, 'wb').write(record)
EOF
}
# A key at once (a fault is over), so what comes back is heard as soon as the game has it.
press_now() {
    local l=abcdefghijklmnopqrstuvwxyz
    l=${l:RANDOM % 26:1}
    event key "$l" at once
    xdotool key "$l"
}
# The game on its own server, its window active, one key pressed: the output opens and plays.
play_one_sound() {
    start_server
    open_to_game
    start_display
    prepare_prefs
    start_game game.log
    xdotool search --onlyvisible --pid "$game_pid" windowactivate --sync >/dev/null 2>&1 || true
    press_now
}

echo "results in $out"
{
    echo "mode $mode $amount"; echo "stress $stress"; echo "faults $faults"; echo "game $game"
    echo "commit $(git -C "$(dirname "$game")" rev-parse --short HEAD 2>/dev/null || echo unknown)"
    echo "cores $(nproc)"; echo "load-before $(cut -d' ' -f1-3 /proc/loadavg)"; echo "started $(date -Is)"
} >"$out/session"
mkdir -p "$out/sounds"
cp "$build"/Resources/*.wav "$out/sounds/"  # the report reads the sounds' lead-ins

if [[ $mode == play ]]; then
    seconds=$(python3 -c "print(int(float('$amount') * 60))")
    start_server
    start_display
    # The recorders and the tone beside follow the server through its restarts by themselves.
    start env PULSE_SERVER=unix:$rig python3 "$here/sound_record.py" game.monitor "$out/game"
    start env PULSE_SERVER=unix:$rig python3 "$here/sound_record.py" beside.monitor "$out/beside"
    start env PULSE_SERVER=unix:$rig bash -c "while :; do
            sox -q -n -t raw -r 44100 -e signed -b 16 -c 1 - synth $((seconds + 600)) sine 440 vol 0.3 |
                pacat -d beside --raw --format=s16le --channels=1 --rate=44100 --latency-msec=60 2>/dev/null
            sleep 0.01
        done"
    wait_for_rig
    open_to_game
    prepare_prefs
    start_game game.log
    if ((stress)); then
        start sh -c 'exec "$@" >>"$0" 2>&1' "$out/stress.log" stress-ng --cpu 0 --timeout $((seconds + 60))s
        event stress on "$(nproc)"
    fi
    event play start
    start python3 "$here/sound_driver.py" "$game_pid" "$seconds" "$out/events"
    driver=$started
    # Faults evenly over the run, none in its first or last 10 %.
    now_us
    begun=$us
    for ((k = 0; k < faults; k++)); do
        due=$((begun + seconds * 100000 * (faults + 8 * k + 4) / faults))
        while now_us && ((us < due)); do sleep 0.1; done
        if ((k % 2 == 0)); then
            event fault kill "$server_pid"
            kill -KILL "$server_pid"
            wait "$server_pid" 2>/dev/null || true
            start_server
            wait_for_rig
            open_to_game
        else
            event fault stop "$server_pid"
            kill -STOP "$server_pid"
            sleep 5
            event server up "$server_pid" continued  # (it can do nothing before the signal)
            kill -CONT "$server_pid"
        fi
        press_now
    done
    wait "$driver" 2>/dev/null || true
    event play end
    kill -0 "$game_pid" 2>/dev/null || { event game ended by itself; echo "the game ended by itself during the run (see $out/game.log)" >&2; }
    sleep 2  # the last sounds heard
    quit_game
    for pid in "${jobs_started[@]}"; do stop_group "$pid"; done
    echo "finished $(date -Is)" >>"$out/session"
    echo "load-after $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/session"
    python3 "$here/sound_report.py" "$out" | tee "$out/report.txt"
elif [[ $mode == stops ]]; then
    seconds=$(python3 -c "print(int(float('$amount') * 60))")
    start_server
    start_display
    start env PULSE_SERVER=unix:$rig python3 "$here/sound_record.py" game.monitor "$out/game"
    until (($(segments "$out/game.times") >= 1)); do rigged pactl suspend-sink game 0 2>/dev/null || true; sleep 0.02; done
    open_to_game
    prepare_prefs
    start_game game.log
    event play start
    start python3 "$here/sound_driver.py" "$game_pid" "$seconds" "$out/events"
    driver=$started
    timeout "$seconds" python3 "$here/sound_stops.py" watch "$out/game.log" "$server_pid" "$out/events" || true
    kill -CONT "$server_pid" 2>/dev/null || true
    stop_group "$driver"
    event play end
    sleep 2
    quit_game
    for pid in "${jobs_started[@]}"; do stop_group "$pid"; done
    echo "finished $(date -Is)" >>"$out/session"
    echo "load-after $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/session"
    python3 "$here/sound_stops.py" report "$out" | tee "$out/report.txt"
elif [[ $mode == tries ]]; then
    play_one_sound
    sleep 3
    event fault kill "$server_pid"
    kill -KILL "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=
    sleep "$amount"
    quit_game
    python3 -c '
import sys
out = sys.argv[1]
killed = [float(l.split()[0]) for l in open(out + "/events") if " fault kill " in l][0]
tries = [float(l.split()[0]) for l in open(out + "/game.log") if "audio server:" in l and float(l.split()[0]) > killed]
print("tries after the kill (s): " + ", ".join("%.2f" % (t - killed) for t in tries))
print("pauses between tries (s): " + ", ".join("%.2f" % (b - a) for a, b in zip(tries, tries[1:])))
' "$out" | tee "$out/tries.txt"
else
    # One sound, so the output has opened, played and rested.
    play_one_sound
    deadline=$((SECONDS + 30))
    until [[ $(sink_state) == SUSPENDED ]]; do
        ((SECONDS < deadline)) || { echo "the game's sink was never suspended" >&2; exit 1; }
        sleep 0.2
    done
    event sink suspended
    sleep 35  # idle threads of Qt's pool end after 30 s: counted after, not lost as they end
    python3 "$here/sound_idle.py" "$game_pid" "$amount" "with the sink suspended" | tee "$out/idle.txt"
    [[ $(sink_state) == SUSPENDED ]] || echo "(the sink woke during the count: $(sink_state))" | tee -a "$out/idle.txt"
    quit_game
    kill -TERM "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=
    event server gone
    start_game game-noserver.log
    sleep 35
    python3 "$here/sound_idle.py" "$game_pid" "$amount" "with no audio server" | tee -a "$out/idle.txt"
    quit_game
fi
