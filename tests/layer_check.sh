#!/usr/bin/env bash
# The layers of the program, held: every `#include "x/..."` of every source names a header of a
# layer that the source's own layer may use, by the one graph of cmake/layers.txt, which the build
# links by as well; and only the layers marked "platform" there include a header of an operating
# system or host platform. A file's layer is its folder (the longest one the graph names); the
# folders marked "outside" (the tests, the benchmark, the fuzz targets) may include any layer, and
# no layer may include them. A source in a folder that the graph does not name is an error too.
# Each offending file is named, with its line number where a line is at fault.
#
# The sources are every C and C++ file in the tree, tracked by git or not (those that .gitignore
# leaves out, the build folders, apart); outside a git checkout, every such file below the folder.
#
# Usage: layer_check.sh <source dir> [file...]   (the files default to every source of the tree)
set -euo pipefail
cd "$1"
shift

graph=cmake/layers.txt
[[ -f "$graph" ]] || { echo "layer check: no $graph" >&2; exit 1; }

# Each layer with the layers it uses directly, and the marks of the graph's lines.
declare -A uses=() platform=() outside=()
while read -r layer rest; do
  [[ -z "$layer" || "$layer" == \#* ]] && continue
  words=()
  for word in $rest; do
    case "$word" in
      platform) platform[$layer]=1 ;;
      outside) outside[$layer]=1 ;;
      *) words+=("$word") ;;
    esac
  done
  uses[$layer]="${words[*]}"
done <"$graph"

# Each layer and every layer it may include, itself among them: what it uses, and what those use.
declare -A allowed=()
for layer in "${!uses[@]}"; do
  reach=" $layer "
  todo="${uses[$layer]}"
  while [[ -n "${todo// /}" ]]; do
    read -r next todo <<<"$todo"
    if [[ "$reach" != *" $next "* ]]; then
      reach+="$next "
      todo+=" ${uses[$next]:-}"
    fi
  done
  allowed[$layer]=$reach
done

# The layer of a path: its longest leading folder that the graph names; nothing for other paths.
layerOf() {
  local path=$1 best=""
  for layer in "${!uses[@]}"; do
    if [[ "$path" == "$layer/"* && ${#layer} -gt ${#best} ]]; then best=$layer; fi
  done
  echo "$best"
}

files=("$@")
if [[ ${#files[@]} -eq 0 ]]; then
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard \
                           '*.cpp' '*.h' '*.c' '*.hpp' '*.cc' | sort -u)
  else
    mapfile -t files < <(find . \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.hpp' \
                                   -o -name '*.cc' \) -not -path './build*' | sed 's#^\./##' | sort)
  fi
fi

# Headers of an operating system or a host platform, which only the platform layers may include.
platformHeader='^(sys/|unistd\.h|poll\.h|termios\.h|fcntl\.h|signal\.h|pthread\.h|windows\.h|emscripten)'

bad=0
checked=0
for file in "${files[@]}"; do
  [[ -f "$file" ]] || continue  # tracked, but deleted in the working tree
  from=$(layerOf "$file")
  if [[ -z "$from" ]]; then
    echo "$file: in a folder that no layer of $graph names"
    bad=1
    continue
  fi
  [[ -n "${outside[$from]:-}" ]] && continue
  checked=$((checked + 1))
  while IFS=: read -r line text; do
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$text")
    to=$(layerOf "$header")
    if [[ -z "$to" || -n "${outside[$to]:-}" || "${allowed[$from]}" != *" $to "* ]]; then
      echo "$file:$line: the $from layer may not include \"$header\" (${to:-outside the layers})"
      bad=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  [[ -n "${platform[$from]:-}" ]] && continue
  while IFS=: read -r line text; do
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]*)>.*/\1/' <<<"$text")
    if [[ "$header" =~ $platformHeader ]]; then
      echo "$file:$line: the $from layer may not include the system header <$header>"
      bad=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' "$file" || true)
done

[[ $checked -gt 0 || $bad -ne 0 ]] || { echo "layer check: no source of any layer found" >&2; exit 1; }
if [[ $bad -ne 0 ]]; then
  echo "layer check: a source runs against the layers of $graph" >&2
  exit 1
fi
echo "layer check: $checked sources of the layers include only what they may"
