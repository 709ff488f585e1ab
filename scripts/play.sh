#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the game.
#
#   scripts/play.sh --online-local [N]
#     Two people (or N, 2..5) on one machine: starts a room server on a free loopback port and
#     one window per person, each with a home of its own under build/online-local/playerK
#     (its own records, so its own name, and a room.conf that points at the server). The
#     server stops when the last window is closed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

if [[ "${1:-}" != "--online-local" ]]; then
    scripts/build.sh --target napoleon
    exec build/src/app/napoleon "$@"
fi

players="${2:-2}"
if [[ ! "$players" =~ ^[2-5]$ ]]; then
    echo "usage: scripts/play.sh --online-local [2..5]" >&2
    exit 2
fi
scripts/build.sh --target napoleon napoleon-roomserver

root="$PWD/build/online-local"
mkdir -p "$root"
log="$root/roomserver.log"
build/roomserver/napoleon-roomserver --port 0 2>"$log" &
server=$!
windows=()
stop() {
    for pid in "${windows[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap stop EXIT INT TERM

port=""
for _ in $(seq 100); do
    port="$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9][0-9]*\).*/\1/p' "$log" | head -n 1)"
    [[ -n "$port" ]] && break
    if ! kill -0 "$server" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
if [[ -z "$port" ]]; then
    echo "play.sh: the room server did not start:" >&2
    cat "$log" >&2
    exit 1
fi
echo "room server on 127.0.0.1:$port (log: $log)"

for k in $(seq "$players"); do
    home="$root/player$k"
    mkdir -p "$home/config/napoleon" "$home/data" "$home/state" "$home/cache"
    printf 'host = 127.0.0.1\nport = %s\n' "$port" >"$home/config/napoleon/room.conf"
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" \
        XDG_CACHE_HOME="$home/cache" build/src/app/napoleon --window 540x960 &
    windows+=("$!")
    echo "window $k: home $home"
done
wait "${windows[@]}" 2>/dev/null || true
