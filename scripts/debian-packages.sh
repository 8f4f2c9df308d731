#!/usr/bin/env bash
# Sourced by the scripts that need Debian packages: `sudo` (empty for root) and install_missing.

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# Installs the named Debian packages that are not installed yet. The package lists are fetched
# only when the install fails without them, as on a fresh machine.
install_missing() {
    local missing=() package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [ "$status" = "installed" ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900)
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null 2>&1 ||
        { "${apt[@]}" update -qq && "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; }
}
