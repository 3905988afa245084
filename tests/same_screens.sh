#!/usr/bin/env bash
# Checks that a build for another processor or system shows exactly the screens of this machine's
# build: the same key scripts (the fuzz corpora and seeded random sessions) are played through the
# screen player of both, and the dumps, with the hash of every frame shown on the way, must be
# identical byte for byte. The host build's player is built first, and its build configured
# when there is none yet.
#
# Usage: same_screens.sh <source dir> <host build dir> <sessions> <seed> <player> <generator>
#                        [emulator...]
#   player     the other build's zandiro_screen_player, run through the emulator
#   generator  the other build's zandiro_random_sessions, which must write the same sessions
#   emulator   what runs the other build's programs (qemu-aarch64-static; tools/wine-run and its
#              Wine prefix), in the scratch folder, so that every name the programs see is relative
set -euo pipefail

source_dir=$(realpath "$1")
host_build=$(realpath -m "$2")
sessions=$3
seed=$4
player=$(realpath "$5")
generator=$(realpath "$6")
emulator=("${@:7}")

fail() {
  echo "same screens: $*" >&2
  exit 1
}

if [[ ! -f "$host_build/CMakeCache.txt" ]]; then
  echo "== configuring the host build in $host_build"
  cmake -S "$source_dir" -B "$host_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=g++ >/dev/null
fi
cmake --build "$host_build" --target zandiro_screen_player zandiro_random_sessions >/dev/null ||
  fail "the host build's screen player does not build"
host_player=$host_build/tests/zandiro_screen_player

# Two players for one processor and system would prove nothing.
platform() {
  if [[ "$(head -c 2 "$1")" == MZ ]]; then
    echo Windows
  else
    readelf -h "$1" | sed -n 's/^ *Machine: *//p'
  fi
}
[[ "$(platform "$player")" != "$(platform "$host_player")" ]] ||
  fail "$player is built for the host's own $(platform "$host_player")"

# Whatever ends the script, no player it started is left running: when one fails, the others are
# stopped before the scratch folder goes.
players=()
stopPlayers() {
  for pid in "${players[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${players[@]}"; do wait "$pid" 2>/dev/null || true; done
}
scratch=$(mktemp -d)
trap 'stopPlayers; rm -rf "$scratch"' EXIT

# The scripts, named relative to the scratch folder so that both dumps name them alike.
cd "$scratch"
mkdir corpus sessions
for target in "$source_dir"/fuzz/corpus/*/; do
  cp -r "$target" "corpus/$(basename "$target")"
done
"$host_build/tests/zandiro_random_sessions" "$sessions" "$seed" sessions
mkdir sessions-other
"${emulator[@]}" "$generator" "$sessions" "$seed" sessions-other
diff -rq sessions sessions-other >&2 ||
  fail "the two builds' generators wrote different sessions from the same seed"
rm -r sessions-other
scripts=(corpus/*/* sessions/*)

# Both players at once, each on four slices of the scripts, whose dumps are then put together in
# order (under qemu the other is the slower by about two). Each slice is a list in a file, since
# its names would not fit on a command line of Windows.
slices=4
slice=$(((${#scripts[@]} + slices - 1) / slices))
for ((i = 0; i < slices; ++i)); do
  printf '%s\n' "${scripts[@]:i*slice:slice}" >"list.$i"
  "$host_player" --list "list.$i" >"host.$i" &
  players+=($!)
  "${emulator[@]}" "$player" --list "list.$i" >"other.$i" &
  players+=($!)
done
for pid in "${players[@]}"; do
  wait "$pid" || fail "a screen player failed"
done
players=()
for ((i = 0; i < slices; ++i)); do
  cat "host.$i" >>host.txt
  cat "other.$i" >>other.txt
done

shown=$(grep -c '^== ' host.txt) || true
[[ "$shown" -eq ${#scripts[@]} ]] || fail "the host player showed $shown of ${#scripts[@]} scripts"

if ! cmp -s host.txt other.txt; then
  # One line a script: its name and its end line, whose hash covers every frame.
  summary() { awk '/^== / { name = $2; next } /^end / { print name, $0 }' "$1"; }
  differing=$(diff <(summary host.txt) <(summary other.txt) | sed -n 's/^< \([^ ]*\) .*/\1/p') || true
  count=$(grep -c . <<<"$differing") || true
  echo "the screens differ for $count of ${#scripts[@]} scripts:" $differing >&2
  first=$(head -n 1 <<<"$differing")
  if [[ -f "$first" ]]; then
    echo "the keys of $first (tests/key_script.h; ^M is Enter):" >&2
    cat -v "$first" >&2
    echo >&2
  fi
  echo "the first differences of the dumps:" >&2
  diff host.txt other.txt | head -n 60 >&2
  exit 1
fi

# How the scripts ended and how many frames they showed, to tell what they reached.
ends=$(sed -n 's/^end \(.*\)  cursor .*/\1/p' host.txt | sort | uniq -c |
  awk '{ count = $1; $1 = ""; printf "%s%s, ", count, $0 }')
frames=$(sed -n 's/^end .*  frames \([0-9]*\) .*/\1/p' host.txt | awk '{ total += $1 } END { print total }')
corpus=$((${#scripts[@]} - sessions))
echo "same screens: ${#scripts[@]} scripts ($corpus from the fuzz corpora, $sessions random" \
  "sessions) identical on both builds, $frames frames; ends: ${ends%, }"
