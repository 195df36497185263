#!/bin/bash
# Two copies of the game sharing one preferences folder on a slow disk: does any start or any
# game go missing from the record? Three parts, each counted against what is due:
#   sessions  two copies start, play one game each and quit, in every order of those six steps;
#   kills     one copy is started and killed (SIGKILL) at start, again and again, while the
#             other starts, plays and quits;
#   stops     one copy is stopped (SIGSTOP) for 1.5 s between its last look at the record and
#             the rename that puts its own in place, while the other quits.
# Every fsync and fdatasync of the copies sleeps 0.5 to 2 s first (libslow_fsync.so).
#
#   bench/two_copies.sh [--game PATH] [--preload PATH] [--display :N] [--sessions N]
#                       [--kills N] [--stops N] [--seed N]
#
# Defaults: build/bin/quillgrove, build/bench/libslow_fsync.so, display :41, 50 sessions (two
# copies each time), 75 kills, 10 stops, seed 1. Needs Xvfb, openbox, xdotool and ImageMagick.
# It runs its own X server on the display, gives the copies a home of their own, plays by sending
# keys to each window (a burst of A to Z plays one game to its end) and sees a game's end on the
# screen; it stops only the processes it started, and removes everything it made when it ends.

set -u

GAME=build/bin/quillgrove
PRELOAD=build/bench/libslow_fsync.so
SCREEN=:41
SESSIONS=50
KILLS=75
STOPS=10
SEED=1
while [ $# -gt 0 ]; do
    case "$1" in
    --game) GAME=$2; shift 2 ;;
    --preload) PRELOAD=$2; shift 2 ;;
    --display) SCREEN=$2; shift 2 ;;
    --sessions) SESSIONS=$2; shift 2 ;;
    --kills) KILLS=$2; shift 2 ;;
    --stops) STOPS=$2; shift 2 ;;
    --seed) SEED=$2; shift 2 ;;
    *) sed -n '2,22p' "$0" >&2; exit 2 ;;
    esac
done
GAME=$(readlink -f "$GAME")
PRELOAD=$(readlink -f "$PRELOAD")
[ -x "$GAME" ] || { echo "no game at $GAME" >&2; exit 2; }
[ -f "$PRELOAD" ] || { echo "no slow disk at $PRELOAD (build the bench folder)" >&2; exit 2; }
for tool in Xvfb openbox xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done
RANDOM=$SEED

BENCH=two_copies
. "$(dirname "$0")/copies_world.sh"
xdotool mousemove 1790 690  # off every window, so no hover changes the message bar

millis() { sleep "$(($1 / 1000)).$(printf %03d $(($1 % 1000)))"; }

# start NAME [VARIABLE=VALUE...]: a copy on the slow disk, not waited for: it loads the record
# while the script goes on to the next step (another copy's quit, say).
start() {
    local name=$1
    shift
    env "$@" LD_PRELOAD="$PRELOAD" "$GAME" >>"$WORK/$name.log" 2>&1 &
    PID[$name]=$!
    OWN+=($!)
    WID[$name]=""
}

# show NAME: waits for the copy's window.
show() {
    [ -n "${WID[$1]}" ] && return
    WID[$1]=$(timeout 60 xdotool search --sync --onlyvisible --pid "${PID[$1]}" 2>/dev/null | head -n1)
    [ -n "${WID[$1]}" ] || fail "copy $1 (pid ${PID[$1]}) showed no window"
}

# The message bar of a copy's window, as a checksum of its pixels (raised first: a copy takes
# its stored place as it starts, perhaps over the other's window).
messageBar() {
    xdotool windowraise "${WID[$1]}" 2>/dev/null
    import -window "${WID[$1]}" -crop 760x14+45+584 rgb:- 2>/dev/null | md5sum | cut -c1-32
}

# play NAME: one whole game. The letters typed while the first is still resolving wait their
# turn, and those left when the game ends belong to it and guess nothing, so A to Z at once
# plays exactly one game. Waits until its message bar says the game has ended.
play() {
    show "$1"
    xdotool key --window "${WID[$1]}" --delay 1 a b c d e f g h i j k l m n o p q r s t u v w x y z 2>/dev/null
    local tries
    for tries in $(seq 300); do
        [ "$(messageBar "$1")" = "$ENDED" ] && return 0
        sleep 0.1
    done
    fail "the game of copy $1 did not end"
}

quit() { kill -TERM "${PID[$1]}"; }

# reap NAME: waits for the copy to end (it saves as it closes).
reap() {
    local tries
    for tries in $(seq 600); do
        kill -0 "${PID[$1]}" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "${PID[$1]}" 2>/dev/null && fail "copy $1 (pid ${PID[$1]}) did not end"
    wait "${PID[$1]}" 2>/dev/null
}

# report PART STARTS-DUE GAMES-DUE STARTS-BEFORE GAMES-BEFORE [DETAIL]
report() {
    local now
    read -r -a now <<<"$(counters)"
    printf '%-9s starts %4d kept of %4d due, games %4d kept of %4d due%s\n' "$1" \
        $((now[0] - $4)) "$2" $((now[1] - $5)) "$3" "${6:+; $6}"
}

# The first copy makes the record and shows how a finished game's message bar looks.
start seed
show seed
sleep 1
idle=$(messageBar seed)
xdotool key --window "${WID[seed]}" --delay 1 a b c d e f g h i j k l m n o p q r s t u v w x y z 2>/dev/null
sleep 15
ENDED=$(messageBar seed)
[ "$ENDED" != "$idle" ] || fail "the first game did not end within 15 s"
quit seed
reap seed
read -r -a seeded <<<"$(counters)"
[ "${seeded[0]} ${seeded[1]}" = "1 1" ] || fail "the first copy wrote starts ${seeded[0]}, games ${seeded[1]}"
echo "game $GAME, slow disk $PRELOAD, seed $SEED"

# Sessions: the 20 orders of A's start, game, quit among B's, over and over, 0 to 2.5 s apart.
ORDERS=()
for n in $(seq 0 63); do
    order=""
    for bit in 0 1 2 3 4 5; do
        if (((n >> bit) & 1)); then order+=A; else order+=B; fi
    done
    [ "$(tr -cd A <<<"$order" | wc -c)" = 3 ] && ORDERS+=("$order")
done
read -r -a before <<<"$(counters)"
due=0
lossy=0
steps=(start play quit)
for ((pair = 0; pair < SESSIONS / 2; ++pair)); do
    order=${ORDERS[pair % ${#ORDERS[@]}]}
    read -r -a last <<<"$(counters)"
    declare -A step=([A]=0 [B]=0)
    for ((i = 0; i < 6; ++i)); do
        millis $((RANDOM % 2500))  # so that a start also falls within the other copy's save
        copy=${order:i:1}
        case ${steps[step[$copy]]} in
        start) start "$copy" ;;
        play) play "$copy" ;;
        quit) quit "$copy" ;;
        esac
        step[$copy]=$((step[$copy] + 1))
    done
    reap A
    reap B
    due=$((due + 2))
    read -r -a now <<<"$(counters)"
    [ $((now[0] - last[0])) -ne 2 ] || [ $((now[1] - last[1])) -ne 2 ] && lossy=$((lossy + 1))
done
report sessions "$due" "$due" "${before[0]}" "${before[1]}" "$lossy of $((SESSIONS / 2)) pairs of sessions lost something"

# Kills: copy K is started and killed at a moment of its start (0.3 to 2.3 s in), KILLS times,
# while copy B starts, plays and quits. K never saves: only B's starts and games are due.
read -r -a before <<<"$(counters)"
(
    for ((k = 0; k < KILLS; ++k)); do
        env LD_PRELOAD="$PRELOAD" "$GAME" >>"$WORK/K.log" 2>&1 &
        echo $! >"$WORK/killer-copy"
        millis $((300 + RANDOM % 2000))
        kill -KILL $! 2>/dev/null
        wait $! 2>/dev/null
    done
    rm -f "$WORK/killer-copy"
) &
killer=$!
OWN+=($killer)
due=0
while kill -0 "$killer" 2>/dev/null; do
    start B
    play B
    quit B
    reap B
    due=$((due + 1))
done
wait "$killer"
report kills "$due" "$due" "${before[0]}" "${before[1]}" "$KILLS kills at start"

# Stops: A, stopped just before its rename as it quits, is let go 1.5 s later; B quits meanwhile.
read -r -a before <<<"$(counters)"
lossy=0
for ((round = 0; round < STOPS; ++round)); do
    read -r -a last <<<"$(counters)"
    rm -f "$WORK/stopped"
    start A QG_STOP_BEFORE_RENAME="$WORK/stopped"
    start B
    play A
    play B
    quit A
    for tries in $(seq 600); do
        grep -qx "${PID[A]}" "$WORK/stopped" 2>/dev/null && break
        sleep 0.05
    done
    grep -qx "${PID[A]}" "$WORK/stopped" 2>/dev/null || fail "copy A never reached its rename"
    quit B
    millis 1500
    kill -CONT "${PID[A]}"
    reap A
    reap B
    read -r -a now <<<"$(counters)"
    [ $((now[0] - last[0])) -ne 2 ] || [ $((now[1] - last[1])) -ne 2 ] && lossy=$((lossy + 1))
done
report stops $((2 * STOPS)) $((2 * STOPS)) "${before[0]}" "${before[1]}" "$lossy of $STOPS rounds lost something"

leftovers=$(find "$XDG_CONFIG_HOME" -maxdepth 1 -name 'Quillgrove3Prefs?*' -printf '%f ')
echo "left beside the record: ${leftovers:-nothing}"
