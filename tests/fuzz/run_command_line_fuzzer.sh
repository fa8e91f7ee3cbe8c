#!/usr/bin/env bash
# Builds the command-line fuzzer with clang (libFuzzer, ASan, UBSan) and runs it for a
# bounded time. Usage: run_command_line_fuzzer.sh BUILD_DIR [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?build dir}"
seconds="${2:-30}"
mkdir -p "$out/corpus-command-line"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root/src" "$root/tests/fuzz/command_line_fuzzer.cpp" "$root/src/host/screensaver_args.cpp" \
  -o "$out/command_line_fuzzer"
for seed in "/s" "/p 123" "/p:123" "/c:456" "/s /p 77" "/p 77 /x 88" "/p" "/p 99999999999999"; do
  printf '%s' "$seed" > "$out/corpus-command-line/$(printf '%s' "$seed" | md5sum | cut -c1-12)"
done
"$out/command_line_fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  "$out/corpus-command-line" 2>&1 | tail -n 15
