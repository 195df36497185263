#!/bin/sh
# The test run's own audio server: a PulseAudio with one null sink (no device), reached only at
# FOLDER/native, everything it keeps in FOLDER. The tests are pointed at it alone (see
# CMakeLists.txt), never at a player's own server, and no client starts a server of its own.
#
#   AudioServer.sh start FOLDER   ends a server an earlier run left in FOLDER, starts a fresh one,
#                                 and a watch that ends it if the run ends without stopping it
#   AudioServer.sh stop FOLDER    ends the server and the watch, each by its recorded pid, and
#                                 removes FOLDER
#
# A process is only ever ended by the pid recorded in FOLDER, and only when it really is the
# server (or the watch) of FOLDER: never by its name.
set -eu

step=${1:-}
folder=${2:-}
case $folder in
/*) ;;
*) echo "usage: $0 start|stop /absolute/folder" >&2; exit 2 ;;
esac
socket=$folder/native
serverPid=$folder/runtime/pid  # written by the server itself, removed as it ends
watchPid=$folder/watch.pid

# The recorded pid in FILE when that process is still there and its command line holds every
# further argument; nothing otherwise.
recorded() {
    file=$1
    shift
    [ -f "$file" ] || return 0
    pid=$(tr -dc 0-9 <"$file")
    [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] || return 0
    command=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) || return 0
    for part in "$@"; do
        case $command in
        *"$part"*) ;;
        *) return 0 ;;
        esac
    done
    echo "$pid"
}

# Whether process PID is still running (not ended, nor only waiting to be reaped).
running() {
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# Ends PID with SIGTERM (its process group with GROUP=group), SIGKILL after five seconds.
end() {
    pid=$1 group=${2:-}
    target=$pid
    [ -z "$group" ] || target=-$pid
    kill -s TERM -- "$target" 2>/dev/null || return 0
    tries=0
    while running "$pid"; do
        tries=$((tries + 1))
        if [ $tries -ge 100 ]; then
            kill -s KILL -- "$target" 2>/dev/null || true
            break
        fi
        sleep 0.05
    done
}

stop() {
    watch=$(recorded "$watchPid" AudioServer.sh watch "$folder")
    [ -z "$watch" ] || [ "$watch" = $$ ] || end "$watch" group
    server=$(recorded "$serverPid" pulseaudio "socket=$socket")
    if [ -n "$server" ]; then
        end "$server"
    elif [ -d "$folder" ] && [ "$step" = stop ]; then
        echo "The test run's audio server was no longer there at the end of the run." >&2
        [ ! -f "$folder/server.log" ] || tail -n 20 "$folder/server.log" >&2
    fi
    rm -rf "$folder"
}

# The start time of process PID (in clock ticks since boot), which tells it from a later
# process given the same pid.
started() {
    sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f20
}

case $step in
start)
    stop
    if ! command -v pulseaudio >/dev/null; then
        echo "The sound tests need PulseAudio (the Debian package pulseaudio; make test installs it)." >&2
        exit 1
    fi
    if [ ${#socket} -gt 107 ]; then
        echo "The audio server's socket path is too long for a socket: $socket" >&2
        exit 1
    fi
    mkdir -p "$folder"
    chmod 700 "$folder"
    mkdir -m 700 "$folder/runtime" "$folder/home" "$folder/state"
    # Nothing of the environment reaches the server: not the player's session (its bus, its
    # display, its own server), nor the home where it would keep its settings. It never exits
    # on its own; daemonized, it returns once it takes clients.
    if ! env -i PATH="$PATH" LANG=C HOME="$folder/home" XDG_RUNTIME_DIR="$folder/runtime" \
        XDG_CONFIG_HOME="$folder/home" PULSE_RUNTIME_PATH="$folder/runtime" PULSE_STATE_PATH="$folder/state" \
        pulseaudio --daemonize=yes --use-pid-file=yes --system=no -n --exit-idle-time=-1 \
        --log-target="file:$folder/server.log" --log-level=notice \
        -L "module-null-sink sink_name=quillgrove_tests" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$socket" </dev/null >/dev/null 2>&1 ||
        [ ! -S "$socket" ] || [ -z "$(recorded "$serverPid" pulseaudio "socket=$socket")" ]; then
        echo "The test run's audio server did not start:" >&2
        [ ! -f "$folder/server.log" ] || cat "$folder/server.log" >&2
        stop
        exit 1
    fi
    # The watch ends the server once whoever started it (the test run) has ended, in case it
    # never stops it (interrupted, killed). In a session of its own, out of reach of a Ctrl+C
    # meant for the run, and holding none of the run's output open.
    parent=$PPID
    setsid sh "$0" watch "$folder" "$parent" "$(started "$parent")" </dev/null >/dev/null 2>&1 &
    tries=0
    until [ -n "$(recorded "$watchPid" AudioServer.sh watch "$folder")" ]; do
        tries=$((tries + 1))
        if [ $tries -ge 200 ]; then
            echo "The audio server's watch did not start." >&2
            stop
            exit 1
        fi
        sleep 0.05
    done
    echo "The test run's audio server: unix:$socket (pid $(cat "$serverPid"))"
    ;;
watch)
    parent=$3 since=$4
    echo $$ >"$watchPid"
    while [ -f "$serverPid" ] && [ "$(started "$parent")" = "$since" ]; do
        sleep 1
    done
    [ ! -f "$serverPid" ] || stop
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|stop /absolute/folder" >&2
    exit 2
    ;;
esac
