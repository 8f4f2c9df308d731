#!/bin/sh
# tamvelor --help and --version answer with no display at all: help_without_display.sh PROGRAM VERSION
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
version=$("$1" --version) || exit 1
[ "$version" = "tamvelor $2" ] || {
    echo "--version said: $version"
    exit 1
}
"$1" --help | grep -q '^Запуск: tamvelor' || exit 1
# And it stays an error to write them nowhere.
if "$1" --version >/dev/full 2>/dev/null; then
    echo "--version into /dev/full exited 0"
    exit 1
fi
