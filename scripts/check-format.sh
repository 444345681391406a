#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from the tree's .clang-format,
# naming the files; `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -d '' files < <(find src tools tests bench -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print0 | sort -z)
# One run over the whole tree; only when it fails, one run a file to name them.
clang-format --dry-run --Werror "${files[@]}" >/dev/null 2>&1 && exit 0
echo "These files differ from .clang-format (clang-format -i FILE mends them):" >&2
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "  $f" >&2
done
exit 1
