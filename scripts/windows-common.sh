# Shared by the Windows scripts (sourced, not run): where the cross-built pieces live, and how
# missing Debian packages are installed.

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
cache=${TAMVELOR_CACHE:-$HOME/.cache/tamvelor}
qt_prefix=$cache/qt6-mingw-static
jpeg_prefix=$cache/libjpeg-mingw-static
wine=/usr/lib/wine/wine64

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# Installs the named Debian packages that are not installed yet.
install_missing() {
    local missing=() package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [ "$status" = "installed" ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
        --no-install-recommends "${missing[@]}"
}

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
