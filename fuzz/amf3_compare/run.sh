#!/bin/sh
# Fuzzes the working tree's AMF 3 encoder against the one of an earlier
# commit: builds a libFuzzer program (clang, address and undefined-behaviour
# sanitizers) from both and runs it, seeded with the encoder's corpus.
# Usage: fuzz/amf3_compare/run.sh REVISION SECONDS [WORK_DIR]
set -eu
revision=$1
seconds=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=${3:-$(mktemp -d)}
reference=$work/src/amf3_reference
mkdir -p "$reference" "$work/corpus"
for file in $(git -C "$repo" ls-tree --name-only "$revision" amf3/); do
  case $file in *.h | *.cpp) ;; *) continue ;; esac
  git -C "$repo" show "$revision:$file" |
    sed -e 's/namespace amf3/namespace amf3_reference/' -e 's/amf3::/amf3_reference::/g' \
        -e 's|#include "amf3/|#include "amf3_reference/|' >"$reference/$(basename "$file")"
done
git -C "$repo" show "$revision:fuzz/amf3_graph_builder.h" |
  sed -e 's/namespace amf3/namespace amf3_reference/' -e 's/amf3::/amf3_reference::/g' \
      -e 's|#include "amf3/|#include "amf3_reference/|' >"$work/src/reference_graph_builder.h"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
clang++ $flags -I"$repo" -I"$work/src" -o "$work/compare_encoders" \
  "$repo/fuzz/amf3_compare/compare_encoders.cpp" "$repo"/amf3/*.cpp "$reference"/*.cpp
"$work/compare_encoders" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=1 "$work/corpus" "$repo/fuzz/corpus/amf3_encode"
