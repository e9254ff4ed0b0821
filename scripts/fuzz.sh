#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, no recovery) in build/fuzz and runs each for
# SECONDS (default 60) on a core of its own: as many at once as there are
# cores (nproc; QV_FUZZ_JOBS sets another number), the others after them.
# All of them, or only the TARGETs named (fen_setup fen_import book_reader
# piece_images book_sources uci_lines game_keys). A target with a dictionary
# (tests/fuzz/<target>.dict) gets it.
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
# One target on a core: more at once would share the cores, and a slow
# target (game_keys) would then get through little more than its corpus.
jobs=${QV_FUZZ_JOBS:-$(nproc)}
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: QV_FUZZ_JOBS must be a number from 1" >&2; exit 2; }
rounds=$(((${#targets[@]} + jobs - 1) / jobs))
echo "${#targets[@]} targets, $((jobs < ${#targets[@]} ? jobs : ${#targets[@]})) at once: about $((rounds * seconds)) s"
mkdir -p "$dir/logs"
running=0
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t" "$dir/findings/$t"
  rm -f "$dir/logs/$t.status"
  if ((running == jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="tests/fuzz/$t.dict")
  (
    status=0
    "$dir/tests/fuzz/qv_fuzz_$t" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" \
      -rss_limit_mb="${FUZZ_RSS_MB:-2048}" -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$dir/findings/$t/" "$dir/corpus/$t" "tests/fuzz/corpus/$t" \
      >"$dir/logs/$t.log" 2>&1 || status=$?
    echo "$status" >"$dir/logs/$t.status"
  ) &
  running=$((running + 1))
done
wait

failed=0
summary=()
for t in "${targets[@]}"; do
  if [ "$(cat "$dir/logs/$t.status" 2>/dev/null)" = 0 ]; then status=ok; else status=FINDING; failed=1; fi
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/logs/$t.log")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/logs/$t.log")
  printf '%-14s %-8s %8s runs %6s exec/s\n' "$t" "$status" "${runs:-?}" "${rate:-?}"
  summary+=("$t ${runs:-?}")
  if [ $status != ok ]; then
    grep -E 'check failed|ERROR|runtime error|SUMMARY|Test unit written' "$dir/logs/$t.log" | head -20 >&2
  fi
done
[ $failed -eq 0 ] || { echo "fuzz.sh: findings; see $dir/logs and $dir/findings" >&2; exit 1; }
joined=$(printf '%s, ' "${summary[@]}")
echo "No findings in ${seconds} s per target, $jobs at once; runs: ${joined%, }."
