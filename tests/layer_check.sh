#!/usr/bin/env bash
# The layers of the program, held: every `#include "x/..."` of every source of a layer names a
# header of a layer it may use (doc/architecture.md):
#
#   numeric <- console <- console/vt <- console/terminal
#              console <- console/web, console/windows
#   state <- differential <- analysis <- flow <- app   (each of these also on console)
#
# and only the hosts (console/terminal, console/web, console/windows) and app/ include a header of
# the system beyond the standard library. A file's layer is its folder (the longest known one);
# tests/, bench/ and fuzz/ stand outside the layers and may include any of them, but no layer may
# include them. Each offending line is named with its file and line number.
#
# Usage: layer_check.sh <source dir> [file...]   (the files default to every source of the tree)
set -euo pipefail
cd "$1"
shift

# Each layer and the layers it may include, itself among them.
declare -A allowed=(
  [numeric]="numeric"
  [console]="console numeric"
  [console/vt]="console/vt console numeric"
  [console/terminal]="console/terminal console/vt console numeric"
  [console/web]="console/web console numeric"
  [console/windows]="console/windows console numeric"
  [state]="state"
  [differential]="differential state console numeric"
  [analysis]="analysis differential state console numeric"
  [flow]="flow analysis differential state console numeric"
  [app]="app flow analysis differential state console/vt console/terminal console/web console/windows console numeric"
)

# The layer of a path: its longest leading folder that is a layer; nothing for other paths.
layerOf() {
  local path=$1 best=""
  for layer in "${!allowed[@]}"; do
    if [[ "$path" == "$layer/"* && ${#layer} -gt ${#best} ]]; then best=$layer; fi
  done
  echo "$best"
}

files=("$@")
if [[ ${#files[@]} -eq 0 ]]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' 2>/dev/null ||
                       find . -name '*.cpp' -o -name '*.h' -o -name '*.c' | sed 's#^\./##')
fi

# Headers of an operating system or a host platform, which only the hosts and app/ may include.
platformHeader='^(sys/|unistd\.h|poll\.h|termios\.h|fcntl\.h|signal\.h|pthread\.h|windows\.h|emscripten)'
declare -A platformLayers=([console/terminal]=1 [console/web]=1 [console/windows]=1 [app]=1)

bad=0
checked=0
for file in "${files[@]}"; do
  from=$(layerOf "$file")
  [[ -z "$from" ]] && continue
  checked=$((checked + 1))
  while IFS=: read -r line text; do
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$text")
    to=$(layerOf "$header")
    ok=0
    for layer in ${allowed[$from]}; do [[ "$to" == "$layer" ]] && ok=1; done
    if [[ $ok -eq 0 ]]; then
      echo "$file:$line: the $from layer may not include \"$header\" (${to:-outside the layers})"
      bad=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  [[ -n "${platformLayers[$from]:-}" ]] && continue
  while IFS=: read -r line text; do
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]*)>.*/\1/' <<<"$text")
    if [[ "$header" =~ $platformHeader ]]; then
      echo "$file:$line: the $from layer may not include the system header <$header>"
      bad=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' "$file" || true)
done

[[ $checked -gt 0 ]] || { echo "layer check: no source of any layer found" >&2; exit 1; }
if [[ $bad -ne 0 ]]; then
  echo "layer check: an include runs against the layers" >&2
  exit 1
fi
echo "layer check: $checked sources of the layers include only what they may"
