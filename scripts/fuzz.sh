#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, no recovery) in build/fuzz and runs each for
# SECONDS (default 60), all of them at once or only the TARGETs named
# (fen_setup fen_import book_reader piece_images book_sources uci_lines
# game_keys). A target with a dictionary (tests/fuzz/<target>.dict) gets it.
#
# Each target starts from its seed corpus in tests/fuzz/corpus/<target>/ and
# from what earlier runs found, kept in build/fuzz/corpus/<target>/ (outside
# git). A finding (a failed check, a sanitizer report, a timeout, running out
# of memory) is written to build/fuzz/findings/<target>/ and fails the run;
# the log of each target is build/fuzz/logs/<target>.log. To keep an input as
# a regression test, copy it into tests/fuzz/corpus/<target>/: the normal
# test suite replays those folders.
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#   FUZZ_TIMEOUT (seconds per input, default 10) and FUZZ_RSS_MB (default
#   2048) set libFuzzer's -timeout and -rss_limit_mb.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(fen_setup fen_import book_reader piece_images book_sources uci_lines game_keys)
seconds=60
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
  if [[ ! " ${all_targets[*]} " =~ " $t " ]]; then
    echo "fuzz.sh: unknown target '$t' (targets: ${all_targets[*]})" >&2
    exit 2
  fi
done

scripts/install-deps.sh --tests
dir=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DQV_FUZZ=ON -DQV_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "$(nproc)" --target qv_fuzz_targets

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t" "$dir/findings/$t" "$dir/logs"
  dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="tests/fuzz/$t.dict")
  "$dir/tests/fuzz/qv_fuzz_$t" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" \
    -rss_limit_mb="${FUZZ_RSS_MB:-2048}" -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$dir/findings/$t/" "$dir/corpus/$t" "tests/fuzz/corpus/$t" \
    >"$dir/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then status=ok; else status=FINDING; failed=1; fi
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/logs/$t.log")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/logs/$t.log")
  printf '%-14s %-8s %8s runs %6s exec/s\n' "$t" "$status" "${runs:-?}" "${rate:-?}"
  if [ $status != ok ]; then
    grep -E 'check failed|ERROR|runtime error|SUMMARY|Test unit written' "$dir/logs/$t.log" | head -20 >&2
  fi
done
[ $failed -eq 0 ] || { echo "fuzz.sh: findings; see $dir/logs and $dir/findings" >&2; exit 1; }
echo "No findings in ${seconds} s per target."
