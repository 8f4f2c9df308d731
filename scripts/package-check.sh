# shellcheck shell=bash
# Shared by scripts/package and scripts/package-windows (sourced, not run): the catalogue a
# package carries is checked with tamvelor-cat first, and one whose findings lose or move data
# is refused unless --force is given.

# The findings that lose or move data: the window would show other fields than the shop wrote,
# or none at all. The others (a price that is no number, a genre no item finds) are told only.
package_blocking_kinds='separator-count|split-record|stray-cr|nul-byte|trailing-bytes|utf8-text|utf16-text|spreadsheet-table'

# check_packaged_catalogue TAMVELOR_CAT CATALOGUE FORCE
# Prints the findings; returns 1 when a blocking one is there and FORCE is not "yes".
check_packaged_catalogue() {
    local cat=$1 catalogue=$2 force=$3 findings status=0 blocking
    findings=$("$cat" check --json "$catalogue") || status=$?
    if [ "$status" -ge 2 ]; then
        echo "tamvelor-cat check could not read $catalogue" >&2
        return 1
    fi
    [ "$status" -eq 0 ] && { echo "Catalogue checked: $catalogue has no findings."; return 0; }
    blocking=$(grep -E "\"kind\":\"($package_blocking_kinds)\"" <<<"$findings" || true)
    # Each finding as "line N: message", the JSON's escapes for quotes and backslashes undone.
    name_findings() {
        sed -E 's/^.*"line":([0-9]+).*"message":"(.*)"\}$/  line \1: \2/; s/\\"/"/g; s/\\\\/\\/g'
    }
    if [ -z "$blocking" ]; then
        echo "Catalogue checked: $catalogue has findings that lose no data (tamvelor-cat check $catalogue):"
        grep '"type":"finding"' <<<"$findings" | head -20 | name_findings
        return 0
    fi
    echo "The catalogue $catalogue has findings that lose or move data:" >&2
    name_findings <<<"$blocking" | head -50 >&2
    echo "($(grep -c . <<<"$blocking") such findings; all of them: tamvelor-cat check $catalogue)" >&2
    if [ "$force" = yes ]; then
        echo "--force: packing it anyway." >&2
        return 0
    fi
    echo "Mend it (tamvelor-cat import makes a clean one from a spreadsheet), or pack it anyway with --force." >&2
    return 1
}
