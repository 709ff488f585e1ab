#!/usr/bin/env bash
# Builds the room frame decoder's libFuzzer target with clang in build-fuzz/ and runs it for
# N seconds (default 60): scripts/fuzz.sh [seconds]. Findings land in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
cmake -S . -B build-fuzz "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNAPOLEON_FUZZ=ON \
    -DNAPOLEON_BUILD_TESTS=OFF -DNAPOLEON_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_frame_decoder
mkdir -p build-fuzz/corpus
cd build-fuzz
./fuzz/fuzz_frame_decoder -max_total_time="$seconds" -max_len=20000 -print_final_stats=1 \
    corpus ../fuzz/seeds
