#!/bin/bash
# Two copies of the game on one home while one of them holds the record's lock for long:
#   stopped  copy A is stopped (SIGSTOP) in its close save, holding the lock, for 40 s (its lock
#            file ages past 30 s); meanwhile copy B saves its Preferences, plays on and closes,
#            and copy C starts, plays and closes;
#   flush    copy A's flush takes 14 s as it closes; copy B closes meanwhile;
#   first    on a home with no record, copy A is stopped in the save of its first start, holding
#            the lock; copy C starts meanwhile (its start saves the defaults too);
#   alone    for comparison, copy B alone saves its Preferences three times with the lock free.
# How long each window takes to go after its close (or the Preferences dialog after its Save, or
# how long a window takes to show),
# polled with xwininfo every 20 ms, and the starts and games the record keeps against those due.
# Every flush of B and C sleeps 0.5 to 2 s first (libslow_fsync.so); A's as the part says.
#
#   bench/held_lock.sh [--game PATH] [--preload PATH] [--display :N]
#
# Defaults: build/bin/quillgrove, build/bench/libslow_fsync.so, display :51. Needs Xvfb, openbox,
# xdotool and xwininfo. Stops only the processes it started and removes all it made.

set -u
GAME=build/bin/quillgrove
PRELOAD=build/bench/libslow_fsync.so
SCREEN=:51
while [ $# -gt 0 ]; do
    case "$1" in
    --game) GAME=$2; shift 2 ;;
    --preload) PRELOAD=$2; shift 2 ;;
    --display) SCREEN=$2; shift 2 ;;
    *) sed -n '2,15p' "$0" >&2; exit 2 ;;
    esac
done
GAME=$(readlink -f "$GAME")
PRELOAD=$(readlink -f "$PRELOAD")
BENCH=held_lock
. "$(dirname "$0")/copies_world.sh"

now() { date +%s%3N; }

start() {
    local name=$1
    shift
    env "$@" LD_PRELOAD="$PRELOAD" "$GAME" >>"$WORK/$name.log" 2>&1 &
    PID[$name]=$!
    OWN+=($!)
    local t0
    t0=$(now)
    WID[$name]=""
    while [ -z "${WID[$name]}" ] && [ $(($(now) - t0)) -lt 90000 ]; do
        WID[$name]=$(xdotool search --onlyvisible --pid "${PID[$name]}" 2>/dev/null | head -n1)
        sleep 0.1
    done
    [ -n "${WID[$name]}" ] || fail "copy $name showed no window"
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
# untilGone WINDOW: milliseconds until the window is no longer viewable.
untilGone() {
    local t0=$1 window=$2
    while viewable "$window"; do
        sleep 0.02
        [ $(($(now) - t0)) -gt 120000 ] && break
    done
    echo $(($(now) - t0))
}
play() {
    xdotool windowactivate --sync "${WID[$1]}" 2>/dev/null
    xdotool key --window "${WID[$1]}" --delay 1 a b c d e f g h i j k l m n o p q r s t u v w x y z 2>/dev/null
    sleep 9  # the game's end: flashes or the reveal
}
# close NAME: SIGTERM, which closes the game as closing its window does; prints how long the
# window took to go.
close() {
    local t0
    t0=$(now)
    kill -TERM "${PID[$1]}"
    echo "$1 window gone after $(untilGone "$t0" "${WID[$1]}") ms"
}
# prefsSave NAME: the Preferences dialog from the Edit menu, then its Save (Return); prints how
# long the dialog took to go.
prefsSave() {
    xdotool windowactivate --sync "${WID[$1]}" 2>/dev/null
    xdotool key --window "${WID[$1]}" alt+e
    sleep 0.5
    xdotool key Up Return
    local dialog="" tries
    for tries in $(seq 50); do
        dialog=$(xdotool search --all --onlyvisible --pid "${PID[$1]}" --name '^Preferences Dialog$' 2>/dev/null | grep -vx "${WID[$1]}" | head -n1)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || fail "copy $1 showed no Preferences dialog"
    sleep 0.5
    local t0
    xdotool windowactivate --sync "$dialog" 2>/dev/null
    t0=$(now)
    xdotool key Return
    echo "$1 Preferences dialog gone after Save in $(untilGone "$t0" "$dialog") ms"
}
reap() {
    local t0=$1 name=$2
    while kill -0 "${PID[$name]}" 2>/dev/null; do
        sleep 0.05
        [ $(($(now) - t0)) -gt 400000 ] && fail "copy $name did not end"
    done
    wait "${PID[$name]}" 2>/dev/null
    echo "$name process ended $(($(now) - t0)) ms after its close, status $?"
}
report() {
    local n
    read -r -a n <<<"$(counters)"
    echo "$1: starts $((n[0] - $2)) kept of $4 due, games $((n[1] - $3)) kept of $5 due"
    local left
    left=$(find "$XDG_CONFIG_HOME" -maxdepth 1 -name 'Quillgrove3Prefs?*' -printf '%f ')
    echo "left beside the record: ${left:-nothing}"
}

echo "game $GAME, slow disk $PRELOAD"
# The record to start from.
start seed
close seed >/dev/null
T=$(now); reap "$T" seed >/dev/null

# flush
read -r -a before <<<"$(counters)"
start A QG_FSYNC_MIN_MS=14000 QG_FSYNC_MAX_MS=14000
start B
play A
play B
tA=$(now)
close A
sleep 1
tB=$(now)
close B
reap "$tA" A
reap "$tB" B
report flush "${before[0]}" "${before[1]}" 2 2

# stopped
read -r -a before <<<"$(counters)"
start A QG_FSYNC_MIN_MS=3000 QG_FSYNC_MAX_MS=3000
start B
play A
play B
tA=$(now)
close A
sleep 1
kill -STOP "${PID[A]}"
stopped=$(now)
echo "A stopped holding the lock: $(ls "$XDG_CONFIG_HOME")"
start C
play C
wait_until() { while [ $(($(now) - stopped)) -lt "$1" ]; do sleep 0.1; done; }
wait_until 32000
echo "lock age $(( $(date +%s) - $(stat -c %Y "$RECORD.lock" 2>/dev/null || date +%s) )) s at B's Save"
prefsSave B
play B
tC=$(now)
close C
tB=$(now)
close B
wait_until 40000
kill -CONT "${PID[A]}"
echo "A went on after $(( $(now) - stopped )) ms stopped"
reap "$tA" A
reap "$tC" C
reap "$tB" B
report stopped "${before[0]}" "${before[1]}" 3 4


# first
rm -f "$RECORD"
t0=$(now)
start A QG_FSYNC_MIN_MS=3000 QG_FSYNC_MAX_MS=3000
echo "A window shown after $(($(now) - t0)) ms"
sleep 1
kill -STOP "${PID[A]}"
stopped=$(now)
echo "A stopped holding the lock: $(ls "$XDG_CONFIG_HOME" | tr '\n' ' ')"
t0=$(now)
start C
echo "C window shown after $(($(now) - t0)) ms, the record still absent: $([ -f "$RECORD" ] && echo no || echo yes)"
play C
wait_until 40000
kill -CONT "${PID[A]}"
tA=$(now)
close A
tC=$(now)
close C
reap "$tA" A
reap "$tC" C
report first 0 0 2 1

# alone
read -r -a before <<<"$(counters)"
start B
for _ in 1 2 3; do prefsSave B; done
tB=$(now)
close B
reap "$tB" B
report alone "${before[0]}" "${before[1]}" 1 0
