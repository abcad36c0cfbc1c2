#!/usr/bin/env bash
# Refuses changed lines of C++ (src, tests, bench, tools) that clang-format, with .clang-format, would write
# otherwise; lines nobody changed are left as they are, so that the tree converges without one reformat.
# Compared against: FORMAT_BASE when set; on a branch, its merge base with main (origin/main first); on
# main itself, the main before its last landing (the first parent). Prints what clang-format would make of
# each refused line and fails; run `git clang-format <base>` to apply it.
# A moved file counts only with the lines changed in it (git's rename detection), as git clang-format
# would take a moved file for a new one and check all of it.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || bash scripts/install-deps.sh

base="${FORMAT_BASE:-}"
if [ -z "$base" ]; then
  main_ref=""
  for ref in origin/main main; do
    if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
      main_ref=$ref
      break
    fi
  done
  if [ -n "$main_ref" ] && ! git merge-base --is-ancestor HEAD "$main_ref"; then
    base=$(git merge-base HEAD "$main_ref")
  elif git rev-parse -q --verify 'HEAD^1' >/dev/null; then
    base=$(git rev-parse 'HEAD^1')
  else
    echo "format-check: no earlier commit to compare against; nothing checked"
    exit 0
  fi
fi

# "file<tab>first:last" for every range of added or changed lines.
ranges=$(git diff -M -U0 --no-color --no-ext-diff --diff-filter=AMR "$base" -- \
  'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h' |
  awk '/^\+\+\+ b\// { file = substr($0, 7); next }
       /^@@ / { split($3, plus, ","); count = (plus[2] == "") ? 1 : plus[2];
                if (count > 0) print file "\t" substr(plus[1], 2) ":" substr(plus[1], 2) + count - 1 }')

refused=0
checked=0
while IFS= read -r file; do
  [ -n "$file" ] || continue
  lines=()
  while IFS=$'\t' read -r name range; do
    if [ "$name" = "$file" ]; then lines+=("--lines=$range"); fi
  done <<<"$ranges"
  checked=$((checked + 1))
  if ! clang-format --style=file "${lines[@]}" "$file" | diff -u --label "a/$file" --label "b/$file" "$file" -; then
    refused=$((refused + 1))
  fi
done < <(printf '%s\n' "$ranges" | cut -f1 | sort -u)

if [ "$refused" -gt 0 ]; then
  echo "format-check: $refused of $checked changed files hold changed lines that are not formatted (against $(git rev-parse --short "$base")); git clang-format $(git rev-parse --short "$base") formats them" >&2
  exit 1
fi
echo "format-check: the changed lines of $checked files are formatted (against $(git rev-parse --short "$base"))"
