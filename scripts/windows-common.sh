#!/usr/bin/env bash
# shellcheck disable=SC2034 # the paths are read by the scripts that source this file
# Shared by the Windows scripts (sourced, not run): where the cross-built pieces live, and how
# missing Debian packages are installed.

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
cache=${TAMVELOR_CACHE:-$HOME/.cache/tamvelor}
qt_prefix=$cache/qt6-mingw-static
jpeg_prefix=$cache/libjpeg-mingw-static
wine=/usr/lib/wine/wine64

# sudo and install_missing
# shellcheck source=scripts/debian-packages.sh
source "$repo/scripts/debian-packages.sh"

# Runs a Windows program under Wine without a window system, in a prefix of its own that
# lives as long as the calling script.
wine_prefix() {
    if [ -z "${WINEPREFIX:-}" ]; then
        WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tamvelor-wine.XXXXXX")
        export WINEPREFIX
        trap 'wineserver_stop; rm -rf "$WINEPREFIX"' EXIT
    fi
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # Made once, quietly, before the first program runs in it.
    "$wine" wineboot -i >/dev/null 2>&1 || true
    /usr/lib/wine/wineserver64 -w 2>/dev/null || true
}

# The header-only libraries tamvelor-cat uses, seen by the cross build through a prefix of their
# own: their CMake files would otherwise put the host's /usr/include on the cross compiler's path.
# Prints the CMake arguments that point the build at them.
headers=$cache/mingw-headers
header_libraries() {
    mkdir -p "$headers/include" "$headers/share/cmake"
    ln -sfn /usr/include/CLI "$headers/include/CLI"
    ln -sfn /usr/include/nlohmann "$headers/include/nlohmann"
    local package
    for package in CLI11 nlohmann_json; do
        rm -rf "${headers:?}/share/cmake/$package"
        cp -r "/usr/share/cmake/$package" "$headers/share/cmake/$package"
    done
    echo "-DCLI11_DIR=$headers/share/cmake/CLI11" "-Dnlohmann_json_DIR=$headers/share/cmake/nlohmann_json"
}

wineserver_stop() {
    WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver64 -w 2>/dev/null || true
}

# The version the build gives its programs: the project's, with the build's catalogue edition.
# $1: the build folder.
build_version() {
    local version edition
    version=$(sed -n 's/^project(Tamvelor VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
    edition=$(sed -n 's/^TAMVELOR_EDITION:STRING=//p' "$1/CMakeCache.txt" 2>/dev/null || true)
    echo "$version${edition:++$edition}"
}

# Prints a Windows program's version information, one "Name=value" a line (the fixed numbers as
# FileVersionNumber), read from its VERSIONINFO resource.
version_information() {
    wrestool -x --raw -t16 "$1" | python3 -c '
import struct, sys
data = sys.stdin.buffer.read()

def node(offset):
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    at = offset + 6
    key = ""
    while True:
        (unit,) = struct.unpack_from("<H", data, at)
        at += 2
        if unit == 0:
            break
        key += chr(unit)
    at = (at + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[at:at + size]
    at = (at + size + 3) & ~3
    children = []
    while at < end:
        child, at = node(at)
        children.append(child)
        at = (at + 3) & ~3
    return (key, kind, value, children), end

(key, kind, value, children), _ = node(0)
if key != "VS_VERSION_INFO":
    sys.exit("no VS_VERSION_INFO")
signature, _, ms, ls = struct.unpack_from("<IIII", value, 0)
if signature != 0xFEEF04BD:
    sys.exit("no fixed file information")
print("FileVersionNumber=%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF))
for block in children:
    if block[0] == "StringFileInfo":
        for table in block[3]:
            print("Language=" + table[0])
            for name, _, text, _ in table[3]:
                print(name + "=" + text.decode("utf-16-le").rstrip("\0"))
'
}

# Checks what Windows reads from a built program before it runs it: the version information
# (product name, a Russian description, the version $2, the copyright) and the manifest
# (Windows 10 and 11, per-monitor DPI awareness v2, long paths, no administrator rights).
check_program_resources() {
    local exe=$1 version=$2 name info manifest problems=()
    name=$(basename "$exe")
    info=$(version_information "$exe") || { echo "$name: no version information" >&2; return 1; }
    grep -qxF "ProductName=Tamvelor" <<<"$info" || problems+=("no product name")
    grep -qxF "ProductVersion=$version" <<<"$info" || problems+=("product version is not $version")
    grep -qxF "FileVersion=$version" <<<"$info" || problems+=("file version is not $version")
    grep -qxF "FileVersionNumber=${version%%+*}.0" <<<"$info" || problems+=("file version number is not ${version%%+*}.0")
    grep -qxF "OriginalFilename=$name" <<<"$info" || problems+=("original file name is not $name")
    grep -qxF "Language=041904b0" <<<"$info" || problems+=("the texts are not marked Russian")
    # Cyrillic letters begin with the byte D0 or D1 in UTF-8.
    LC_ALL=C grep -q $'^FileDescription=.*[\xd0\xd1]' <<<"$info" || problems+=("no Russian description")
    grep -q "^LegalCopyright=© [0-9]" <<<"$info" || problems+=("no copyright")
    manifest=$(wrestool -x --raw -t24 "$exe" 2>/dev/null || true)
    grep -q '<dpiAwareness[^>]*>PerMonitorV2' <<<"$manifest" || problems+=("the manifest lacks per-monitor DPI awareness v2")
    grep -q '<longPathAware[^>]*>true<' <<<"$manifest" || problems+=("the manifest lacks long paths")
    grep -q '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' <<<"$manifest" || problems+=("the manifest does not name Windows 10 and 11")
    grep -q 'level="asInvoker"' <<<"$manifest" || problems+=("the manifest does not ask for the user's own rights")
    if [ ${#problems[@]} -gt 0 ]; then
        local problem
        for problem in "${problems[@]}"; do echo "$name: $problem" >&2; done
        return 1
    fi
    echo "$name: version information and manifest in place ($(grep '^FileDescription=' <<<"$info" | cut -d= -f2-), $version)"
}
