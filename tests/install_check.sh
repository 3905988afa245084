#!/usr/bin/env bash
# Checks what a user gets: `cmake --install` into a scratch prefix puts the program, its manual
# page, its copyright file and its changelog there, and `cpack -G DEB` makes a package for the
# program's architecture that holds them. With "dependencies", also that the package depends on
# exactly the packages whose shared libraries the program links; with "glibc", that the packaged
# program needs no C library newer than the oldest the package is for; with "lintian", that lintian
# reports no error and no warning on the package. Nothing is installed on the machine.
#
# Usage: install_check.sh <build dir> <cmake> <cpack> package|dependencies|glibc|lintian
#                         <architecture> [emulator]
#   architecture  the Debian architecture the package must name (amd64, arm64)
#   emulator      what runs the installed program when it is built for another processor
set -euo pipefail

build=$1
cmake=$2
cpack=$3
check=$4
architecture=$5
emulator=("${@:6}")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "install check: $*" >&2
  exit 1
}

echo "== cmake --install into a scratch prefix"
"$cmake" --install "$build" --prefix "$scratch/prefix" >/dev/null
program=$scratch/prefix/bin/zandiro
manual=$scratch/prefix/share/man/man1/zandiro.1.gz
[[ -x "$program" ]] || fail "bin/zandiro is missing or not executable"
[[ -f "$manual" ]] || fail "share/man/man1/zandiro.1.gz is missing"
# Compressed without a name or a time in it (gzip -n), at the highest level (-9).
for compressed in "$manual" "$scratch/prefix/share/doc/zandiro/changelog.gz"; do
  [[ -f "$compressed" ]] || fail "${compressed#"$scratch/prefix/"} is missing"
  gzip --test "$compressed" || fail "${compressed#"$scratch/prefix/"} is not gzip's"
  header=$(od -An -tx1 -N10 "$compressed" | tr -d ' \n')
  [[ "${header:6:10}" == 0000000000 && "${header:16:2}" == 02 ]] ||
    fail "${compressed#"$scratch/prefix/"} holds a name or a time, or is not compressed at -9"
done
grep -q "^MIT License" "$scratch/prefix/share/doc/zandiro/copyright" ||
  fail "share/doc/zandiro/copyright does not hold the MIT licence"

# The installed program starts and finds its libraries; with no terminal it ends with status 2.
status=0
"${emulator[@]}" "$program" </dev/null >/dev/null 2>"$scratch/stderr" || status=$?
[[ $status -eq 2 ]] || fail "installed zandiro without a terminal ended with $status, not 2"
grep -q "must be a terminal" "$scratch/stderr" || fail "no message on standard error"

if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || fail "the manual page has warnings: $warnings"
else
  echo "man is not installed: the manual page is not checked for warnings"
fi

echo "== cpack -G DEB into a scratch folder"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
packages=("$scratch"/package/zandiro_*.deb)
[[ ${#packages[@]} -eq 1 && -f "${packages[0]}" ]] || fail "cpack made no single zandiro .deb"
deb=${packages[0]}

contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/zandiro ./usr/share/man/man1/zandiro.1.gz \
  ./usr/share/doc/zandiro/copyright ./usr/share/doc/zandiro/changelog.gz; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done

package_architecture=$(dpkg-deb -f "$deb" Architecture)
[[ "$package_architecture" == "$architecture" ]] ||
  fail "the package is for $package_architecture, not $architecture"

# A statically linked program (a cross build's) needs no other package.
if ! readelf -d "$program" | grep -q '(NEEDED)'; then
  depends=$(dpkg-deb -f "$deb" Depends)
  [[ -z "$depends" ]] || fail "the program links no shared library, yet the package depends on $depends"
fi

case $check in
  package)
    echo "install check: program and documents installed, package for $architecture as expected"
    exit 0
    ;;
  glibc)
    # The oldest C library the package is for: Debian 11's and Ubuntu 20.04's. The versions the
    # packaged program needs are those its version references name; a program that loads no shared
    # library has none.
    oldest=2.31
    dpkg-deb -x "$deb" "$scratch/unpacked"
    mapfile -t needed < <(readelf --version-info --wide "$scratch/unpacked/usr/bin/zandiro" |
      sed -n 's/.*Name: GLIBC_\([0-9.]*\).*/\1/p' | sort -uV)
    echo "GLIBC versions the packaged program needs: ${needed[*]:-none}"
    newest=$(printf '%s\n' "$oldest" "${needed[@]}" | sort -V | tail -n 1)
    [[ "$newest" == "$oldest" ]] ||
      fail "the packaged program needs GLIBC_$newest, newer than the oldest it is for, $oldest"
    echo "install check: the packaged program runs on a C library as old as $oldest"
    exit 0
    ;;
  lintian)
    command -v lintian >/dev/null || fail "lintian is not installed (tools/install-packages)"
    # Lintian's own exit status says only whether it could check the package; its report, whether
    # the package is at fault. A reviewed tag that is no fault is overridden in the package itself.
    lintian --fail-on none "$deb" >"$scratch/lintian.out" 2>"$scratch/lintian.err" ||
      { cat "$scratch/lintian.err" >&2; fail "lintian could not check the package"; }
    cat "$scratch/lintian.out"
    ! grep -q '^[EW]: ' "$scratch/lintian.out" || fail "lintian reports errors or warnings"
    echo "install check: lintian reports no error and no warning"
    exit 0
    ;;
  dependencies) ;;
  *) fail "no check $check" ;;
esac

# The Debian packages that own the libraries the program links, found through ldd...
expected=()
while read -r library; do
  # The dynamic loader stands in ldd's list by its path alone, without "=>".
  path=$(ldd "$program" | awk -v lib="$library" '
    $1 == lib && $2 == "=>" { print $3 }
    $2 != "=>" && substr($1, length($1) - length(lib)) == "/" lib { print $1 }')
  [[ -n "$path" ]] || fail "ldd cannot find $library"
  owner=$(dpkg -S "$path" 2>/dev/null | head -n 1) ||
    owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | head -n 1) ||
    fail "no Debian package owns $path"
  expected+=("${owner%%:*}")
done < <(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
expected_list=$(printf '%s\n' "${expected[@]}" | sort -u)

# ...are exactly the packages of the Depends line.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
actual_list=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | sort -u)
if [[ "$expected_list" != "$actual_list" ]]; then
  fail "Depends names $(echo $actual_list), the linked libraries come from $(echo $expected_list)"
fi

echo "install check: program, manual page and package dependencies as expected"
