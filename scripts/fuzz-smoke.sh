#!/usr/bin/env bash
# Bounded fuzz run of the project loader (libFuzzer with ASan and UBSan), as CI affords it.
# Builds its own clang tree in build-fuzz, runs about FUZZ_SECONDS (default 60) seconds from the
# seed corpus and the hand-made test files, and fails on any crash, leak or sanitizer report.
# Environment: FUZZ_BUILD_DIR (default ./build-fuzz), FUZZ_SECONDS, JOBS.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-$(nproc)}
project=$root/formats/project

for tool in clang clang++; do
    command -v "$tool" >/dev/null || { echo "fuzz-smoke: $tool is not installed" >&2; exit 1; }
done

mkdir -p "$build"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCARTANA_BUILD_TESTS=OFF -DCARTANA_BUILD_BENCHMARKS=OFF -DCARTANA_BUILD_FUZZERS=ON >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --target projxml_fuzzer -j "$jobs"

corpus=$build/fuzz/corpus
artifacts=$build/fuzz/artifacts
log=$build/fuzz/run.log
mkdir -p "$corpus" "$artifacts"

# Qt allocates a few process-wide caches on first use; they are no leak of a load.
status=0
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
UBSAN_OPTIONS=print_stacktrace=1 \
QT_HASH_SEED=0 \
    "$build/bin/projxml_fuzzer" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -dict="$project/fuzz/project.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$corpus" "$project/fuzz/corpus" "$project/tests/data/valid" "$project/tests/data/damaged" \
    >"$log" 2>&1 || status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
echo "fuzz-smoke: ${runs:-0} inputs in ${seconds} s, corpus $(ls "$corpus" | wc -l) files, log $log"
if [ "$status" -ne 0 ]; then
    grep -E "ERROR|SUMMARY|projxml fuzz|runtime error|Test unit written" "$log" >&2 || tail -40 "$log" >&2
    echo "fuzz-smoke: FAILED (exit $status); inputs are in $artifacts" >&2
    exit 1
fi
echo "fuzz-smoke: no crash, leak or sanitizer report"
