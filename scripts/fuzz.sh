#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) into build-fuzz/ and runs
# each for a while from its seed corpus in fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target defaults to 25 (CI's smoke run); TARGET defaults to all.
# The seed corpora are only read: each run works on a copy. A finding (crash,
# property failure, leak, hang of 10 s on one input) fails the script and
# leaves the input in build-fuzz/findings/. The readers of import files run
# under a tighter memory limit: what a small input claims must not cost
# memory (a finding too).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
shift || true
scripts/install-deps.sh

cmake -S . -B build-fuzz -G Ninja -DFA_FUZZ=ON -DFA_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  >/dev/null
cmake --build build-fuzz --target fuzzers -j2

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

findings=build-fuzz/findings
mkdir -p "$findings"
failed=0
passed=0
for target in "${targets[@]}"; do
  work=$(mktemp -d)
  cp fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
  log=build-fuzz/fuzz/"$target".log
  start=$(date +%s)
  limits="-rss_limit_mb=2048"
  case "$target" in
    CsvTable_fuzz | SheetTable_fuzz) limits="-rss_limit_mb=400 -malloc_limit_mb=64" ;;
  esac
  # shellcheck disable=SC2086
  if build-fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=10 $limits \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" "$work" >"$log" 2>&1; then
    status=ok
  else
    status=FINDING
    failed=1
  fi
  # A run that stops on a finding prints no DONE line: no stats, and no exit here.
  stats=$(grep -E '^#[0-9]+.*DONE' "$log" | tail -1 |
    sed -E 's/^#([0-9]+).*cov: ([0-9]+) ft: ([0-9]+).*/\1 executions, coverage \2 edges, \3 features/' ||
    true)
  echo "fuzz $target: $status, $(( $(date +%s) - start )) s, ${stats:-no stats}"
  if [ "$status" = ok ]; then passed=$((passed + 1)); fi
  if [ "$status" != ok ]; then
    grep -E -A1 'property failed|ERROR|SUMMARY|runtime error' "$log" | head -20 || true
    ls "$findings"/"$target"-* 2>/dev/null || true
  fi
  rm -rf "$work"
done
echo "fuzz: $passed passed, $(( ${#targets[@]} - passed )) failed"
exit $failed
