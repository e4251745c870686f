#!/usr/bin/env bash
# Formats the C++ sources (src/, tests/, bench/) with clang-format and the repository's
# .clang-format. `scripts/format.sh --check` changes nothing: it lists the files whose formatting
# differs and exits 1 when there is any; without it the files are formatted in place.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

formatter=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null; then formatter=$candidate; break; fi
done
if [[ -z "$formatter" ]]; then
  echo "format.sh: clang-format is not installed (scripts/deps.sh installs it)" >&2
  exit 2
fi

# The tracked sources, plus new ones git does not ignore.
mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- \
  'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
[[ ${#files[@]} -eq 0 ]] && exit 0

if ! $check; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "$(nproc)" "$formatter" -i --style=file
  exit 0
fi

differ=()
for f in "${files[@]}"; do
  [[ -f "$f" ]] || continue
  if ! "$formatter" --style=file "$f" | cmp -s - "$f"; then differ+=("$f"); fi
done
if [[ ${#differ[@]} -gt 0 ]]; then
  echo "These files are not formatted (run scripts/format.sh):"
  printf '  %s\n' "${differ[@]}"
  exit 1
fi
echo "All ${#files[@]} files are formatted."
