#!/usr/bin/env bash
# run.sh TARGET SEED_CORPUS WORK_DIR SECONDS [RANDOM_SEED]
# Replays every input of the seed corpus, then fuzzes for SECONDS. New inputs go to WORK_DIR/corpus (kept
# between runs), a crash or hang to WORK_DIR/artifacts; the seed corpus in the repository is only read.
set -uo pipefail
target=$1 seeds=$2 work=$3 seconds=$4 seed=${5:-0}
# A run from a fixed seed starts from the seed corpus alone, so it goes the same way every time.
[[ $seed != 0 ]] && rm -rf "$work/corpus"
mkdir -p "$work/corpus" "$work/artifacts"
dict=()
[[ -f "$seeds.dict" ]] && dict=(-dict="$seeds.dict")
common=(-timeout=10 -rss_limit_mb=2560 -close_fd_mask=1 -artifact_prefix="$work/artifacts/" "${dict[@]}")
"$target" "${common[@]}" -runs=0 "$seeds" > "$work/replay.log" 2>&1
status=$?
if [[ $status -ne 0 ]]; then
  tail -40 "$work/replay.log"
  echo "run.sh: replaying $seeds failed"
  exit $status
fi
echo "run.sh: $(ls "$seeds" | wc -l) seed inputs replayed"
"$target" "${common[@]}" -max_total_time="$seconds" -seed="$seed" -print_final_stats=1 "$work/corpus" "$seeds" > "$work/fuzz.log" 2>&1
status=$?
grep -E "^stat::(number_of_executed_units|new_units_added)" "$work/fuzz.log"
if [[ $status -ne 0 ]]; then
  grep -E -A30 "^==[0-9]+==|runtime error|ERROR: libFuzzer" "$work/fuzz.log" | head -60
  grep -E "Test unit written|artifact" "$work/fuzz.log"
fi
exit $status
