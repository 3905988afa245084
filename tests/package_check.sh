#!/usr/bin/env bash
# Checks which Debian packages the two commands install on a machine that has none of them:
# tools/start exactly those of tools/run-packages.txt (the compiler, CMake and Ninja), tools/test
# every package of tools/packages.txt, the test packages with them. dpkg-query, apt-get and sudo
# are stand-ins on PATH that record the request and stop the command there; nothing is installed
# or built.
#
# Usage: package_check.sh <source dir>
set -euo pipefail

source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "package check: $*" >&2
  exit 1
}

mkdir "$scratch/bin"
# No package is installed.
cat > "$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
# Records what would be installed, then fails, so that the command stops before building.
cat > "$scratch/bin/apt-get" <<'STUB'
#!/bin/sh
[ "$1" = update ] && exit 0
for word in "$@"; do
  case "$word" in -*|install) ;; *) echo "$word" ;; esac
done > "$RECORD"
exit 100
STUB
cat > "$scratch/bin/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
chmod +x "$scratch/bin/"*

# The package names of a list, one a line, in the list's order.
names() {
  grep -v -e '^#' -e '^[[:space:]]*$' "$@"
}

# What the command asked apt-get to install, one a line.
requested() {
  local record=$scratch/$1.requested
  rm -f "$record"
  if RECORD=$record PATH="$scratch/bin:$PATH" "$source/tools/$1" >"$scratch/$1.out" 2>&1; then
    fail "tools/$1 went on although the install failed"
  fi
  [[ -f "$record" ]] || fail "tools/$1 installed nothing: $(cat "$scratch/$1.out")"
  cat "$record"
}

run_packages=$(names "$source/tools/run-packages.txt")
all_packages=$(names "$source/tools/packages.txt")

echo "== tools/start installs only what running needs"
start=$(requested start)
[[ "$start" == "$run_packages" ]] ||
  fail "tools/start asked for: $(echo $start); expected: $(echo $run_packages)"
for package in cmake g++ ninja-build; do
  grep -qx -- "$package" <<<"$start" || fail "tools/start does not install $package"
done
for package in libgtest-dev tmux valgrind clang; do
  grep -qx -- "$package" <<<"$start" && fail "tools/start installs the test package $package"
done

echo "== tools/test installs every package of tools/packages.txt"
test_request=$(requested test)
[[ "$test_request" == "$all_packages" ]] ||
  fail "tools/test asked for: $(echo $test_request); expected: $(echo $all_packages)"

echo "== what running needs is in tools/packages.txt too"
while read -r package; do
  grep -qx -- "$package" <<<"$all_packages" || fail "$package is missing from tools/packages.txt"
done <<<"$run_packages"

echo "package check: passed"
