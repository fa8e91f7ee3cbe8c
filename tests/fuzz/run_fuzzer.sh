#!/usr/bin/env bash
# Runs one fuzzer built by `scripts/build fuzz` for a bounded time, from its seed corpus.
# Usage: run_fuzzer.sh command_line|mesh_loader BUILD_DIR [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
name="${1:?fuzzer name}"
out="${2:?build dir}"
seconds="${3:-30}"
fuzzer="$out/tests/fuzz/${name}_fuzzer"
[ -x "$fuzzer" ] || { echo "$fuzzer is not built: run scripts/build fuzz" >&2; exit 1; }
corpus="$out/corpus-${name//_/-}"
mkdir -p "$corpus"
options=(-max_len=4096)

case "$name" in
  command_line)
    for seed in "/s" "/p 123" "/p:123" "/c:456" "/s /p 77" "/p 77 /x 88" "/p" "/p 99999999999999"; do
      printf '%s' "$seed" > "$corpus/$(printf '%s' "$seed" | md5sum | cut -c1-12)"
    done ;;
  mesh_loader)
    # The screensaver's own texts (OBJ, a zero byte, MTL) and a few shapes of faces.
    { cat "$root/resources/rectangle_object.obj"; printf '\0'; cat "$root/resources/rectangle_object.mtl"; } \
      > "$corpus/rectangle"
    printf 'v 0 0 0\nv 2 0 0\nv 3 2 0\nv 1 3 0\nv -1 2 0\nvt 0 0\nvn 0 0 1\no A\nusemtl m\nf 1/1/1 2/1/1 3/1/1 4/1/1 5/1/1\ng B\nf -1 -2 -3 -4\nusemtl n\nf 1//1 2//1 3//1\n\0newmtl m\nKd 1 0 0\nmap_Kd a.png\nnewmtl n\nbump b.png\n' \
      > "$corpus/polygons"
    printf 'v 1 2 0\nv 1 0 0\nv 2 2 0\nv 0 2 0\nv 1 1 0\nv 4 2 0\ngizmo\nf 1 2 3 4 5 6\nf 0 9 -9 x/y/z 1/2/3/4\n' \
      > "$corpus/no-ear"
    options+=(-timeout=20) ;;
  *) echo "run_fuzzer.sh: unknown fuzzer '$name' (command_line or mesh_loader)" >&2; exit 2 ;;
esac

"$fuzzer" -max_total_time="$seconds" "${options[@]}" -print_final_stats=1 "$corpus" 2>&1 | tail -n 15
