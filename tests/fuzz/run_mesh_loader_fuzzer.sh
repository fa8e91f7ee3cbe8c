#!/usr/bin/env bash
# Builds the mesh loader fuzzer with clang (libFuzzer, ASan, UBSan, LeakSanitizer) and runs
# it for a bounded time. Usage: run_mesh_loader_fuzzer.sh BUILD_DIR [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?build dir}"
seconds="${2:-60}"
corpus="$out/corpus-mesh-loader"
mkdir -p "$corpus"

# The loader's text-level sources only: the resource reader is not needed for texts in memory.
loader_sources=()
for source in "$root"/src/render/objl/*.cpp; do
  [ "$(basename "$source")" = mesh_loader_resources.cpp ] && continue
  loader_sources+=("$source")
done
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root/src" "$root/tests/fuzz/mesh_loader_fuzzer.cpp" "${loader_sources[@]}" \
  -o "$out/mesh_loader_fuzzer"

# Seeds: the screensaver's own texts (OBJ, a zero byte, MTL) and a few shapes of faces.
{ cat "$root/resources/rectangle_object.obj"; printf '\0'; cat "$root/resources/rectangle_object.mtl"; } \
  > "$corpus/rectangle"
printf 'v 0 0 0\nv 2 0 0\nv 3 2 0\nv 1 3 0\nv -1 2 0\nvt 0 0\nvn 0 0 1\no A\nusemtl m\nf 1/1/1 2/1/1 3/1/1 4/1/1 5/1/1\ng B\nf -1 -2 -3 -4\nusemtl n\nf 1//1 2//1 3//1\n\0newmtl m\nKd 1 0 0\nmap_Kd a.png\nnewmtl n\nbump b.png\n' \
  > "$corpus/polygons"
printf 'v 1 2 0\nv 1 0 0\nv 2 2 0\nv 0 2 0\nv 1 1 0\nv 4 2 0\ngizmo\nf 1 2 3 4 5 6\nf 0 9 -9 x/y/z 1/2/3/4\n' \
  > "$corpus/no-ear"

"$out/mesh_loader_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=20 \
  -print_final_stats=1 "$corpus" 2>&1 | tail -n 15
