#!/bin/sh
# Formats a man page as lintian does and fails on any warning: man_warnings.sh MAN PAGE.gz
out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 "$1" --warnings -E UTF-8 -l -Tutf8 -Z "$2" 2>&1 >/dev/null) || {
    echo "$out"
    exit 1
}
[ -z "$out" ] || {
    echo "$out"
    exit 1
}
