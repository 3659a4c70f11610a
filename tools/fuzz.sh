#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each reader's target from its seed corpus in fuzz/corpus/NAME/.
#   tools/fuzz.sh                 each target for 20,000 runs (what ./test does)
#   tools/fuzz.sh --runs N        each target for N runs
#   tools/fuzz.sh --seconds S     each target for S seconds (long runs)
# New inputs found go to build-fuzz/corpus/NAME/, never into the repository's corpus.
set -euo pipefail
TURFCLASH_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
limit="-runs=20000"
case "${1:-}" in
  --runs) limit="-runs=${2:?}" ;;
  --seconds) limit="-max_total_time=${2:?}" ;;
  "") ;;
  *) echo "usage: tools/fuzz.sh [--runs N | --seconds S]" >&2; exit 2 ;;
esac
build="$TURFCLASH_ROOT/build-fuzz"
CC=clang CXX=clang++ cmake -S "$TURFCLASH_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTURFCLASH_FUZZ=ON -DTURFCLASH_QT=OFF -DTURFCLASH_TESTS=OFF -DTURFCLASH_BENCH=OFF >/dev/null
targets=(replay boxscore settings obsolete protocol)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1"
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  echo "fuzz_$t: $limit"
  "$build/fuzz/fuzz_$t" "$limit" -timeout=20 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz_$t-" \
    "$build/corpus/$t" "$TURFCLASH_ROOT/fuzz/corpus/$t" 2>"$build/fuzz_$t.log" \
    || { tail -60 "$build/fuzz_$t.log"; echo "fuzz_$t FAILED"; exit 1; }
  grep -E "stat::number_of_executed_units|Done" "$build/fuzz_$t.log" | tr '\n' ' '; echo
done
echo "fuzz: all ${#targets[@]} targets ran clean"
