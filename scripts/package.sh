#!/usr/bin/env bash
# Builds the two Debian packages, napoleon (the game) and napoleon-roomserver, in Release in
# build-package/ (only the programs, no tests) and puts them into dist/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
# Debian's hardening: stack protector, fortified libc calls, read-only relocations bound at
# start.
cmake -S . -B build-package "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="-fstack-protector-strong -D_FORTIFY_SOURCE=2" \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,now" \
    -DCMAKE_INSTALL_PREFIX=/usr -DNAPOLEON_CONFDIR=/etc/napoleon \
    -DNAPOLEON_SYSTEMD_UNITDIR=/lib/systemd/system \
    -DNAPOLEON_BUILD_TESTS=OFF -DNAPOLEON_BUILD_BENCH=OFF >/dev/null
cmake --build build-package --parallel "$(nproc)"
rm -f build-package/*.deb
(cd build-package && cpack -G DEB)
mkdir -p dist
rm -f dist/napoleon_*.deb dist/napoleon-roomserver_*.deb
cp build-package/napoleon_*.deb build-package/napoleon-roomserver_*.deb dist/
ls -l dist/*.deb
