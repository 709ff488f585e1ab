#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ and runs every test.
# With CI=true it also builds once with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs the tests there, then builds the Debian packages into dist/ and checks
# them (scripts/package.sh, scripts/check-packages.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
jobs="$(nproc)"
ctest --test-dir build --output-on-failure --parallel "$jobs"

if [ "${CI:-}" = "true" ]; then
    generator=()
    if command -v ninja >/dev/null 2>&1; then
        generator=(-G Ninja)
    fi
    cmake -S . -B build-asan "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
        -DNAPOLEON_SANITIZE=ON -DNAPOLEON_BUILD_BENCH=OFF
    cmake --build build-asan --parallel "$jobs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
    scripts/package.sh
    scripts/check-packages.sh
fi
