#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere and runs the installed
# programs from yet another working directory: the game plays three matches, the room server
# takes two games into one room, then stops on SIGTERM. Release binaries must not hold the
# path of the build or the source tree, which a packaged program would not have.
#
#   install_test.sh BUILD_DIR SOURCE_DIR BUILD_TYPE
set -euo pipefail
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
build_type="$3"

work="$(mktemp -d "${TMPDIR:-/tmp}/napoleon-install-XXXXXX")"
server=""
cleanup() {
    if [[ -n "$server" ]]; then
        kill "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "install_test: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$work/stage" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
}
mv "$work/stage" "$work/moved"
prefix="$work/moved"
for f in bin/napoleon bin/napoleon-roomserver share/applications/napoleon.desktop \
    share/icons/hicolor/48x48/apps/napoleon.png share/icons/hicolor/128x128/apps/napoleon.png \
    share/icons/hicolor/256x256/apps/napoleon.png share/metainfo/org.example.napoleon.metainfo.xml \
    share/man/man6/napoleon.6.gz share/man/man8/napoleon-roomserver.8.gz \
    lib/systemd/system/napoleon-roomserver.service etc/napoleon/roomserver.conf \
    share/doc/napoleon/copyright share/doc/napoleon-roomserver/changelog.gz; do
    [[ -f "$prefix/$f" ]] || fail "not installed: $f"
done

# Debug and sanitizer builds name their sources in debugging data; only optimized ones count.
if [[ "$build_type" == "Release" || "$build_type" == "MinSizeRel" ]]; then
    for exe in napoleon napoleon-roomserver; do
        for tree in "$build" "$source_dir"; do
            if grep -qF "$tree" "$prefix/bin/$exe"; then
                fail "bin/$exe holds the path $tree"
            fi
        done
    done
fi

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
home() {
    mkdir -p "$work/$1/config" "$work/$1/data" "$work/$1/state" "$work/$1/cache"
    echo XDG_CONFIG_HOME="$work/$1/config" XDG_DATA_HOME="$work/$1/data" \
        XDG_STATE_HOME="$work/$1/state" XDG_CACHE_HOME="$work/$1/cache" HOME="$work/$1"
}

# shellcheck disable=SC2046
env $(home offline) "$prefix/bin/napoleon" --headless --autoplay --matches 3 --seed 1 \
    >"$work/offline.log" 2>&1 || {
    cat "$work/offline.log" >&2
    fail "the installed game did not play three matches"
}

# Autoplay sends faster than the default rate allows a person.
"$prefix/bin/napoleon-roomserver" --config "$prefix/etc/napoleon/roomserver.conf" --port 0 \
    --rate 5000 --rate-burst 10000 2>"$work/server.log" &
server=$!
port=""
for _ in $(seq 300); do
    port="$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9][0-9]*\).*/\1/p' "$work/server.log")"
    [[ -n "$port" ]] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
[[ -n "$port" ]] || {
    cat "$work/server.log" >&2
    fail "the installed room server did not start"
}

online=(--headless --autoplay --online --server "127.0.0.1:$port" --players 2 --matches 1)
# shellcheck disable=SC2046
env $(home creator) "$prefix/bin/napoleon" "${online[@]}" --create installed --seed 2 \
    >"$work/creator.log" 2>&1 &
creator=$!
for _ in $(seq 300); do
    grep -qs "online: in room" "$work/creator.log" && break
    sleep 0.1
done
# shellcheck disable=SC2046
env $(home guest) "$prefix/bin/napoleon" "${online[@]}" --join installed --seed 3 \
    >"$work/guest.log" 2>&1 || {
    cat "$work/guest.log" "$work/server.log" >&2
    fail "the installed game did not finish an online match as guest"
}
wait "$creator" || {
    cat "$work/creator.log" "$work/server.log" >&2
    fail "the installed game did not finish an online match as creator"
}

kill -TERM "$server"
status=0
wait "$server" || status=$?
server=""
[[ "$status" -eq 0 ]] || fail "the room server exited with $status on SIGTERM"
grep -q "stopping on SIGTERM" "$work/server.log" || fail "the room server did not log its stop"
echo "install_test: installed programs ran from $prefix"
