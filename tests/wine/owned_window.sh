#!/usr/bin/env bash
# zandiro.exe started as a double click starts it: in a console window of its own (Wine's, on a
# virtual X display), which closes when the program ends. After the break and after an Error
# report the window must stay, its last screen whole and a line below it saying that a key closes
# it (in the title of an 80x25 window, on row 26 of a taller one), until a key; after Q it must
# close at once. Each exit status is that of the end. The keys go in with xdotool, the window's
# rows are read with the probe, its title with xdotool; the script, never the program, waits for
# what it looks for, giving up after a deadline.
#
# Usage: owned_window.sh <wine-run> <prefix> <zandiro.exe> <probe.exe> [folder for pictures]
# The prefix is the test's own: a Wine session on a display cannot share one with the tests that
# run without it. With a folder, the waiting windows are captured into it (ImageMagick's import).
set -euo pipefail

if [[ "${1:-}" != scene ]]; then
  [[ $# -ge 4 ]] || { echo "usage: owned_window.sh <wine-run> <prefix> <zandiro.exe> <probe.exe> [folder]" >&2; exit 2; }
  wine_run=$(realpath "$1")
  prefix=$(realpath -m "$2")
  pictures=${5:+$(realpath -m "$5")}
  # The prefix made without a display, and its server gone again.
  "$wine_run" "$prefix" cmd /c exit
  WINEPREFIX=$prefix wineserver -w
  mkdir -p "$prefix/drive_c/ZANDIRO"
  cp "$3" "$prefix/drive_c/ZANDIRO/zandiro.exe"
  cp "$4" "$prefix/drive_c/ZANDIRO/probe.exe"
  # The frame's buttons in Wine's Marlett (package fonts-wine), for the pictures.
  marlett=/usr/share/wine/fonts/marlett.ttf
  [[ ! -f "$marlett" ]] || cp "$marlett" "$prefix/drive_c/windows/Fonts/"
  [[ -z "$pictures" ]] || mkdir -p "$pictures"
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" scene "$prefix" "$pictures"
fi

prefix=$2
pictures=$3
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES='winebus.sys,wineusb.sys=d'
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
note='Press any key to close this window'
failures=0

fail() {
  echo "FAILED: $case_name: $*" >&2
  failures=$((failures + 1))
}

# Waits until the command succeeds; false after a minute.
until_true() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

probe() { wine 'C:\ZANDIRO\probe.exe' "$@" 2>/dev/null | tr -d '\r'; }
window_named() { [[ "$(xdotool getwindowname "$window" 2>/dev/null)" == "$1" ]]; }
window_gone() { ! xdotool getwindowname "$window" >/dev/null 2>&1; }
program_ended() { [[ -s "$work/status" ]]; }
# The whole text read first: grep -q would end the pipe early, which pipefail takes for a failure.
screen_shows() { [[ "$(probe dump "$pid")" == *"$1"* ]]; }
row_shows() { [[ "$(probe row "$pid" "$1")" == *"$2"* ]]; }

# Ends what is left of a case, so that the next one starts alone.
end_session() {
  wineserver -k 2>/dev/null || true
  wineserver -w
  wait
}

# Starts the program in a window of the given rows, as `start` does from the desktop, and waits
# for its title screen.
start_program() {
  local rows=$1
  wine reg add 'HKCU\Console' /v WindowSize /t REG_DWORD /d $((rows << 16 | 80)) /f >/dev/null
  rm -f "$work/status"
  (wine start /wait 'C:\ZANDIRO\zandiro.exe'; echo $? >"$work/status") &
  window=""
  until_true eval 'window=$(xdotool search --name "^ZANDIRO 1\.0$" 2>/dev/null | head -n 1); [[ -n "$window" ]]' ||
    { fail "no window called ZANDIRO 1.0"; return 1; }
  until_true eval 'pid=$(probe pid-of zandiro.exe); [[ -n "$pid" ]]' || { fail "no process"; return 1; }
  until_true screen_shows 'PRESS <ENTER> TO CONTINUE' || { fail "no title screen"; return 1; }
}

# Types the keys (xdotool key names, a blank between) one by one, each once the program waits.
press() {
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.2
  done
}

# One end that keeps the window: the keys that end the run, a text the last screen shows, the
# window's rows, the exit status.
check_kept() {
  case_name=$1
  local rows=$2 shown=$3 status=$4
  shift 4
  start_program "$rows" || { end_session; return 0; }
  press "$@"
  if ((rows > 25)); then
    until_true row_shows 26 "$note" || fail "no line below the screen"
    window_named "ZANDIRO 1.0" || fail "the title is not the program's"
  else
    until_true window_named "ZANDIRO 1.0 - $note" || fail "no note in the title"
  fi
  screen_shows "$shown" || fail "the last screen is gone"
  window_gone && fail "the window closed"
  program_ended && fail "the program ended before a key"
  # The picture only where ImageMagick is installed (tools/screenshot-packages.txt).
  [[ -z "$pictures" ]] || ! command -v import >/dev/null || import -window "$window" "$pictures/$case_name.png"
  # A modifier alone closes nothing; the next key does.
  press shift
  program_ended && fail "Shift closed the window"
  press x
  until_true window_gone || fail "the window stayed after the key"
  until_true program_ended || { fail "the program did not end"; end_session; return 0; }
  [[ "$(cat "$work/status")" == "$status" ]] || fail "exit status $(cat "$work/status"), not $status"
  end_session
}

check_kept fatal-error 25 'Error 6  at pgm-ctr: 21' 1 Return a Return 1 E 3 9 Return
check_kept break-key 25 'Your choice (D/A/Q)?' 130 Return ctrl+c
check_kept fatal-error-tall 30 'Error 6  at pgm-ctr: 21' 1 Return a Return 1 E 3 9 Return
check_kept break-key-tall 30 'Your choice (D/A/Q)?' 130 Return ctrl+c

case_name=quit
if start_program 25; then
  press Return q Return
  until_true window_gone || fail "the window stayed after Q"
  until_true program_ended && [[ "$(cat "$work/status")" == 0 ]] || fail "no exit status 0"
fi
end_session

if ((failures > 0)); then
  echo "owned_window: $failures failures" >&2
  exit 1
fi
echo "owned_window: the window kept after the break and an Error, in 80x25 and 80x30; closed at once after Q"
