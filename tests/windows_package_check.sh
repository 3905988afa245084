#!/usr/bin/env bash
# Checks what a Windows user gets: `cpack` makes zandiro-<version>-win64.zip of zandiro.exe,
# README.txt and LICENSE.txt, the program stripped and needing no DLL that Windows does not have;
# the target zandiro_msi makes the MSI installer, which installs the same files into
# Program Files\ZANDIRO with a shortcut in the Start menu, and takes all of it away again when
# uninstalled: after the uninstall, the prefix's registry (HKCU and HKLM) and its drive C are as
# they were before the install. The MSI is installed into a Wine prefix that is the test's alone,
# through tools/wine-run. While the build has no zandiro program, a stand-in
# (tests/windows_package/) is built in a scratch folder and packaged by the same rules.
#
# Usage: windows_package_check.sh <source dir> <build dir> <version> <toolchain file> <wine-run>
#                                 <prefix>
#   wine-run  what runs Windows programs (tools/wine-run), in the Wine prefix <prefix>
set -euo pipefail

source_dir=$1
build=$2
version=$3
toolchain=$4
prefix=$6
emulator=("$5" "$prefix")
name=zandiro-$version-win64

# A prefix that a run left as it found it is used again. Any other, where a run failed or was
# stopped, is made anew, so that nothing left there can hide in the snapshot before the install.
as_found=$prefix.as-found
if [[ ! -f "$as_found" ]]; then
  WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
  rm -rf "$prefix"
fi
rm -f "$as_found"

scratch=$(mktemp -d)
installed=
cleanup() {
  if [[ -n "$installed" ]]; then
    "${emulator[@]}" msiexec /x "$installed" /qn >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "windows package check: $*" >&2
  exit 1
}

# Runs a step quietly, showing its output only when it fails.
quietly() {
  "$@" >"$scratch/step.log" 2>&1 || { cat "$scratch/step.log" >&2; fail "failed: $*"; }
}

# Stripping stamps a Windows program with the time it is done, unless SOURCE_DATE_EPOCH gives one:
# then the ZIP's and the MSI's copies of the program, each stripped on its own, are the same bytes.
export SOURCE_DATE_EPOCH=0

if [[ -f "$build/CPackConfig.cmake" ]]; then
  packaged=$build
  stand_in=
else
  echo "== no zandiro program yet: the stand-in of tests/windows_package/, by the same rules"
  packaged=$scratch/stand-in
  stand_in=yes
  quietly cmake -S "$source_dir/tests/windows_package" -B "$packaged" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DZANDIRO_VERSION="$version"
  quietly cmake --build "$packaged"
fi

echo "== cpack: $name.zip"
quietly cpack --config "$packaged/CPackConfig.cmake" -B "$scratch/package"
zip=$scratch/package/$name.zip
[[ -f "$zip" ]] || fail "cpack made no $name.zip, only: $(ls "$scratch/package")"
mkdir "$scratch/unzipped"
(cd "$scratch/unzipped" && cmake -E tar xf "$zip")
unzipped=$scratch/unzipped/$name
contents=$(cd "$scratch/unzipped" && find . -type f | sort | tr '\n' ' ')
expected="./$name/LICENSE.txt ./$name/README.txt ./$name/zandiro.exe "
[[ "$contents" == "$expected" ]] || fail "the ZIP holds $contents, not $expected"
cmp -s "$unzipped/LICENSE.txt" "$source_dir/LICENSE" || fail "LICENSE.txt is not LICENSE"
cmp -s "$unzipped/README.txt" "$source_dir/doc/README-windows.txt" ||
  fail "README.txt is not doc/README-windows.txt"

# Every DLL the program imports is one of Windows' own, which a fresh prefix has in system32; the
# C++ runtime and the threads library of MinGW-w64 are linked in.
system32=$("${emulator[@]}" winepath -u 'C:\windows\system32')
imports=$(x86_64-w64-mingw32-objdump -p "$unzipped/zandiro.exe" | awk '/DLL Name:/ { print $3 }')
[[ -n "$imports" ]] || fail "zandiro.exe imports no DLL at all"
for dll in $imports; do
  [[ -n "$(find "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ]] ||
    fail "zandiro.exe imports $dll, which Windows does not have"
done
if x86_64-w64-mingw32-objdump -h "$unzipped/zandiro.exe" | grep -q '\.debug_'; then
  fail "zandiro.exe in the ZIP is not stripped"
fi
echo "zandiro.exe imports only $(echo $imports)"

echo "== zandiro_msi: $name.msi"
quietly cmake --build "$packaged" --target zandiro_msi
msi=$("${emulator[@]}" winepath -w "$packaged/$name.msi")

# The ZANDIRO installs that the prefix has, by their product codes.
products() {
  "${emulator[@]}" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s |
    awk '/^HKEY/ { key = $0 } $1 == "DisplayName" && $3 == "ZANDIRO" { sub(/.*\\/, "", key); print key }'
}
[[ -z "$(products)" ]] || fail "ZANDIRO is installed before the install: $(products)"

folder=$("${emulator[@]}" winepath -u 'C:\Program Files\ZANDIRO')
drive_c=$("${emulator[@]}" winepath -u 'C:\')
shortcuts() { find "$drive_c" -iname 'ZANDIRO.lnk'; }
[[ ! -e "$folder" ]] || fail "Program Files\\ZANDIRO is there before the install"

# What the prefix holds: the list of its drive C and its registry's two hives, as reg exports them.
snapshot() {
  (cd "$drive_c" && find . -mindepth 1 | LC_ALL=C sort) >"$scratch/$1.files"
  for hive in HKCU HKLM; do
    quietly "${emulator[@]}" reg export "$hive" "$scratch_windows\\$1.$hive.reg" /y
  done
}
# A snapshot's hive as text, to show what differs.
registry_text() { iconv -f UTF-16 -t UTF-8 "$1" | tr -d '\r'; }
scratch_windows=$("${emulator[@]}" winepath -w "$scratch")
# What Wine makes of a prefix the first time the installer runs, Windows has from the start: the
# installer's cache folder and the keys under which it registers the products of the machine,
# made here, and the default colours and theme of the user's desktop, made by an msiexec that
# installs nothing (it removes a product that is not there). The snapshot before holds them too.
mkdir -p "$drive_c/windows/Installer"
installer_keys=(
  'HKLM\Software\Classes\Installer\Features'
  'HKLM\Software\Classes\Installer\Products'
  'HKLM\Software\Classes\Installer\UpgradeCodes'
  'HKLM\Software\Microsoft\Windows\CurrentVersion\Installer\UpgradeCodes'
  'HKLM\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Components'
  'HKLM\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Products'
)
for key in "${installer_keys[@]}"; do
  quietly "${emulator[@]}" reg add "$key" /f
done
"${emulator[@]}" msiexec /x '{00000000-0000-0000-0000-000000000000}' /qn >/dev/null 2>&1 || true
snapshot before

echo "== msiexec /i $name.msi /qn"
installed=$msi
quietly "${emulator[@]}" msiexec /i "$msi" /qn
for file in zandiro.exe README.txt LICENSE.txt; do
  cmp -s "$folder/$file" "$unzipped/$file" ||
    fail "Program Files\\ZANDIRO\\$file is not the ZIP's $file"
done
[[ $(ls "$folder" | wc -l) -eq 3 ]] || fail "Program Files\\ZANDIRO holds $(ls "$folder")"
shortcut=$(shortcuts)
[[ -n "$shortcut" && $(wc -l <<<"$shortcut") -eq 1 ]] ||
  fail "the install made no single ZANDIRO shortcut: $shortcut"
[[ "$shortcut" == */"Start Menu/Programs/ZANDIRO.lnk" ]] ||
  fail "the shortcut is not in the Start menu: $shortcut"
grep -aqF 'C:\Program Files\ZANDIRO\zandiro.exe' "$shortcut" ||
  fail "the shortcut does not start Program Files\\ZANDIRO\\zandiro.exe"
quietly "${emulator[@]}" reg query 'HKCU\Software\ZANDIRO' /v StartMenuShortcut
if [[ -n "$stand_in" ]]; then
  said=$("${emulator[@]}" 'C:\Program Files\ZANDIRO\zandiro.exe')
  [[ "$said" == "zandiro stand-in" ]] || fail "the installed stand-in said: $said"
fi
echo "installed: Program Files\\ZANDIRO holds $(ls "$folder" | tr '\n' ' ')and $shortcut is there"

echo "== msiexec /x $name.msi /qn"
quietly "${emulator[@]}" msiexec /x "$msi" /qn
installed=
[[ ! -e "$folder" ]] || fail "Program Files\\ZANDIRO is still there: $(ls -A "$folder")"
[[ -z "$(shortcuts)" ]] || fail "the shortcut is still there: $(shortcuts)"
if "${emulator[@]}" reg query 'HKCU\Software\ZANDIRO' >/dev/null 2>&1; then
  fail "HKCU\\Software\\ZANDIRO is still there"
fi
[[ -z "$(products)" ]] || fail "ZANDIRO is still registered as installed: $(products)"
snapshot after
if ! cmp -s "$scratch/before.files" "$scratch/after.files"; then
  diff "$scratch/before.files" "$scratch/after.files" >&2 || true
  fail "drive C is not as it was before the install (> is what the uninstall left)"
fi
for hive in HKCU HKLM; do
  if ! cmp -s "$scratch/before.$hive.reg" "$scratch/after.$hive.reg"; then
    diff <(registry_text "$scratch/before.$hive.reg") <(registry_text "$scratch/after.$hive.reg") >&2 || true
    fail "$hive is not as it was before the install (> is what the uninstall left)"
  fi
done

touch "$as_found"
echo "windows package check: the ZIP as expected; the MSI installed and uninstalled cleanly"
