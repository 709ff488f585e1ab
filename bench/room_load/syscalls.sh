#!/bin/sh
# System calls and CPU time of the room server per relay delivery, under napoleon-room-load.
#   bench/room_load/syscalls.sh BUILD_DIR ROOMS WINDOW_SECONDS [more napoleon-room-load flags]
# Counts with perf's syscall tracepoints (cheap, unlike strace) on the server process for
# WINDOW_SECONDS once the rooms are set up, and the server's user and system CPU over the same
# window from /proc; deliveries are the load generator's measured rate times the window.
set -eu
build=$1 rooms=$2 window=$3
shift 3
out=$(mktemp)
stdbuf -oL "$build/roomserver/napoleon-room-load" --rooms "$rooms" --seconds $((window + 10)) "$@" >"$out" 2>&1 &
load=$!
until grep -q '^set-up' "$out" 2>/dev/null; do
    kill -0 $load 2>/dev/null || { cat "$out"; exit 1; }
    sleep 0.5
done
server=$(pgrep -P $load | head -1)
sleep 3
tick=$(getconf CLK_TCK)
set -- $(cut -d')' -f2 /proc/$server/stat)
u0=${12} s0=${13}
perf stat -x, -p "$server" -e raw_syscalls:sys_enter,syscalls:sys_enter_sendmsg,\
syscalls:sys_enter_sendto,syscalls:sys_enter_writev,syscalls:sys_enter_write,\
syscalls:sys_enter_recvmsg,syscalls:sys_enter_recvfrom,syscalls:sys_enter_readv,\
syscalls:sys_enter_read,syscalls:sys_enter_epoll_wait,syscalls:sys_enter_epoll_ctl,\
syscalls:sys_enter_futex,syscalls:sys_enter_io_uring_enter -- sleep "$window" 2>"$out.perf"
set -- $(cut -d')' -f2 /proc/$server/stat)
u1=${12} s1=${13}
wait $load || true
cat "$out"
rate=$(sed -n 's/^relay deliveries measured: [0-9]* (\([0-9]*\)\/s).*/\1/p' "$out")
deliveries=$((rate * window))
echo "window ${window} s, deliveries about $deliveries"
awk -F, -v d="$deliveries" '$1 ~ /^[0-9]+$/ { printf "%-40s %12d  %.3f per delivery\n", $3, $1, $1 / d }' "$out.perf"
awk -v u=$((u1 - u0)) -v s=$((s1 - s0)) -v t="$tick" -v d="$deliveries" 'BEGIN {
    printf "server CPU per 1000 deliveries: user %.3f ms, system %.3f ms\n",
        u / t * 1e6 / d, s / t * 1e6 / d }'
rm -f "$out" "$out.perf"
