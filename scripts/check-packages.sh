#!/usr/bin/env bash
# Checks what scripts/package.sh made: the menu entry and the AppStream metainfo validate,
# lintian finds no error in either package, and the room server's unit verifies and is
# exposed 2.0 or less by systemd's measure ("OK" or better).
set -euo pipefail
cd "$(dirname "$0")/.."
version="$(sed -n 's/^project(Napoleon VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
arch="$(dpkg --print-architecture)"
game="dist/napoleon_${version}_${arch}.deb"
server="dist/napoleon-roomserver_${version}_${arch}.deb"
for deb in "$game" "$server"; do
    [[ -f "$deb" ]] || { echo "check-packages: $deb is missing (run scripts/package.sh)" >&2; exit 1; }
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$game" "$root"
dpkg-deb -x "$server" "$root"

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/napoleon.desktop"
echo "== appstreamcli validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.napoleon.metainfo.xml"
echo "== lintian"
lintian --fail-on error "$game" "$server"

# The unit as packaged, but naming the program of the unpacked package, so that verify finds
# it; its manual page is looked up in the package too.
unit="$root/check/napoleon-roomserver.service"
mkdir -p "$root/check"
sed "s|^ExecStart=/usr/bin/|ExecStart=$root/usr/bin/|" \
    "$root/lib/systemd/system/napoleon-roomserver.service" >"$unit"
echo "== systemd-analyze verify"
MANPATH="$root/usr/share/man" systemd-analyze verify "$unit"
echo "== systemd-analyze security"
report="$(systemd-analyze security --offline=true --no-pager "$unit")"
overall="$(grep -E '^→ Overall exposure level' <<<"$report")"
echo "$overall"
exposure="$(sed -n 's/.*: \([0-9.]*\) .*/\1/p' <<<"$overall")"
if ! awk -v e="$exposure" 'BEGIN { exit !(e != "" && e <= 2.0) }'; then
    echo "$report" >&2
    echo "check-packages: the unit's exposure $exposure is above 2.0" >&2
    exit 1
fi
echo "check-packages: both packages pass"
