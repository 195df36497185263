# The world of the two-copies benches (two_copies.sh, held_lock.sh), sourced by them after their
# options: a folder of their own (WORK, removed at the end with every process they started, listed
# in OWN, and the one named in WORK/killer-copy), a home and a runtime folder (no audio server in
# it), their own X server with openbox on SCREEN, and the record's counts. Needs BENCH (the
# script's name, for its messages) and SCREEN.

WORK=$(mktemp -d -t "qg-$BENCH.XXXXXX")
OWN=()  # every process the bench started
declare -A PID WID

cleanup() {
    local pid alive tries
    for tries in $(seq 30); do
        alive=0
        for pid in "${OWN[@]}" $(cat "$WORK/killer-copy" 2>/dev/null); do
            kill -0 "$pid" 2>/dev/null || continue
            alive=1
            kill -CONT "$pid" 2>/dev/null
            kill -TERM "$pid" 2>/dev/null
        done
        [ $alive = 0 ] && break
        sleep 0.1
    done
    for pid in "${OWN[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

fail() {
    echo "$BENCH: $*" >&2
    tail -n 5 "$WORK"/*.log >&2 2>/dev/null
    exit 1
}

export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_RUNTIME_DIR=$WORK/runtime DISPLAY=$SCREEN
unset QT_QPA_PLATFORM XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
RECORD=$XDG_CONFIG_HOME/Quillgrove3Prefs
Xvfb "$SCREEN" -screen 0 1800x700x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
OWN+=($!)
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getmouselocation >/dev/null 2>&1 || fail "the X server on $SCREEN did not start"
openbox >"$WORK/openbox.log" 2>&1 &
OWN+=($!)
sleep 1

# Starts and games in the record.
counters() {
    if [ -f "$RECORD" ]; then
        od -An -t d4 -j 9 -N 8 "$RECORD" | awk '{ print $1, $2 }'
    else
        echo "0 0"
    fi
}
