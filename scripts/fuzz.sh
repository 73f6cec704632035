#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset, clang) and runs each for a bounded time, all at
# once and niced. Corpora grow in build/fuzz/corpus/<target>; a crash is written to
# build/fuzz/crashes/<target>/ and makes the script fail. Keep a fixed crash's input in
# tests/fuzz/regressions/<target>/ so the normal suite replays it.
#   scripts/fuzz.sh [SECONDS_EACH] [TARGET...]     (default: 60 s, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(png plist store script)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# Where each target's first inputs come from, beside its own seeds.
declare -A extra=([plist]=assets [script]=tests/game/scripts [png]="" [store]="")
out=build/fuzz
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/crashes/$t"
  seeds=(tests/fuzz/seeds/"$t" tests/fuzz/regressions/"$t" ${extra[$t]})
  dirs=()
  for d in "${seeds[@]}"; do [ -d "$d" ] && dirs+=("$d"); done
  dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="tests/fuzz/$t.dict")
  # -rss_limit_mb and -malloc_limit_mb catch a runaway allocation as a finding, as the pack's
  # 3 GB address-space limit would.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  nice -n 10 "$out/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -timeout=10 -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/crashes/$t/" "${dict[@]}" \
    "$out/corpus/$t" "${dirs[@]}" >"$out/fuzz_$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    result=clean
  elif [ -n "$(ls -A "$out/crashes/$t")" ]; then
    result="FOUND A CRASH: $(ls "$out/crashes/$t" | head -1) (see $out/fuzz_$t.log)"
    status=1
  else
    result="DID NOT RUN (see $out/fuzz_$t.log)"
    status=1
  fi
  runs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$out/fuzz_$t.log" | tail -1 || true)
  echo "fuzz_$t: ${runs:-no summary}; corpus $(ls "$out/corpus/$t" | wc -l) inputs; $result"
done
exit $status
