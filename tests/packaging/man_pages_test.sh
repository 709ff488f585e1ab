#!/usr/bin/env bash
# Keeps the manual pages in step with the programs: every option that --help lists must be in
# the program's page, and every option the page describes must still exist.
#
#   man_pages_test.sh GAME_EXE SERVER_EXE PACKAGING_DIR
set -euo pipefail
game="$1"
server="$2"
pages="$3"
status=0

# --help itself and the server's "--setting VALUE" placeholder are not options of their own.
placeholders='^--(help|setting)$'
options_of_help() {
    "$1" --help | grep -oE -- '--[a-z][a-z0-9-]*' | grep -vE "$placeholders" | sort -u
}
# Options a page describes: its .TP items, with roff's escapes removed.
options_of_page() {
    grep -A1 '^\.TP' "$1" | sed 's/\\//g' | grep -oE -- '^\.B[IR]? +--[a-z][a-z0-9-]*|, --[a-z][a-z0-9-]*' |
        grep -oE -- '--[a-z][a-z0-9-]*' | grep -vE "$placeholders" | sort -u
}

check() {
    local exe="$1" page="$2" missing extra
    missing="$(comm -23 <(options_of_help "$exe") <(options_of_page "$page"))"
    extra="$(comm -13 <(options_of_help "$exe") <(options_of_page "$page"))"
    if [[ -n "$missing" ]]; then
        echo "$page lacks options of $(basename "$exe") --help:" $missing >&2
        status=1
    fi
    if [[ -n "$extra" ]]; then
        echo "$page describes options $(basename "$exe") --help does not list:" $extra >&2
        status=1
    fi
}

check "$game" "$pages/napoleon.6.in"
check "$server" "$pages/napoleon-roomserver.8.in"
exit "$status"
