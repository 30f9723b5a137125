#!/usr/bin/env bash
# Checks that the C++ sources follow the repository's .clang-format.
#   tools/check-format.sh              name every file clang-format would change; fail if any
#   tools/check-format.sh --fix        rewrite those files in place
#   tools/check-format.sh [--fix] FILE...   the same for the given files only
# The formatter is the one that comes with the installed clang (Debian's
# clang-format package): another version lays out some constructs differently,
# so the check would flap between machines. CLANG_FORMAT names another program.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

fix=false
if [ "${1:-}" = "--fix" ]; then
  fix=true
  shift
fi
case "${1:-}" in
  -*)
    sed -n '2,5p' "$0" >&2
    exit 2
    ;;
esac

if [ -z "${CLANG_FORMAT:-}" ]; then
  CLANG_FORMAT=clang-format
  if command -v clang >/dev/null; then
    major=$(clang -dumpversion | cut -d. -f1)
    command -v "clang-format-$major" >/dev/null && CLANG_FORMAT=clang-format-$major
  fi
fi
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "check-format: $CLANG_FORMAT not found (install Debian's clang-format package)" >&2
  exit 2
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  # Tracked files only, so build folders and editor backups never count.
  mapfile -t files < <(git ls-files -- \
    'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
    'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
fi

# The files whose clang-format output is not the file itself.
differing() {
  # shellcheck disable=SC2016 # $1 and $2 belong to the inner shell
  printf '%s\0' "$@" | xargs -0 -r -n 1 -P 4 sh -c \
    '"$1" --style=file "$2" | cmp -s - "$2" || printf "%s\n" "$2"' sh "$CLANG_FORMAT" | sort
}

mapfile -t differ < <(differing "${files[@]}")
if $fix; then
  # A second pass settles the few layouts (string literals joined with macros)
  # that clang-format changes again after its first.
  fixed=${#differ[@]}
  for _ in 1 2 3; do
    [ ${#differ[@]} -gt 0 ] || break
    "$CLANG_FORMAT" -i --style=file "${differ[@]}"
    mapfile -t differ < <(differing "${differ[@]}")
  done
  echo "check-format: formatted $fixed of ${#files[@]} files with $CLANG_FORMAT"
  [ ${#differ[@]} -eq 0 ] || { printf '  still differs: %s\n' "${differ[@]}"; exit 1; }
  exit 0
fi

if [ ${#differ[@]} -gt 0 ]; then
  echo "check-format: ${#differ[@]} of ${#files[@]} files differ from .clang-format ($CLANG_FORMAT):"
  printf '  %s\n' "${differ[@]}"
  echo "See the changes with: $CLANG_FORMAT --dry-run FILE; fix them with: tools/check-format.sh --fix"
  exit 1
fi
echo "check-format: ${#files[@]} files follow .clang-format ($CLANG_FORMAT)"
