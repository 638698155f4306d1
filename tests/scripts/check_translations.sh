#!/usr/bin/env bash
# Every text the program shows has its English: the code's texts read into a
# copy of each translation (as scripts/update_translations.sh reads them)
# leave none unfinished, and the copy holds no text the file lacks.
#
# Usage: check_translations.sh SOURCE_DIR
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "translations: FAIL: $*" >&2
    exit 1
}

shopt -s nullglob
files=("$root"/translations/*.ts)
((${#files[@]})) || fail "no translation in $root/translations"
for ts in "${files[@]}"; do
    copy=$work/$(basename "$ts")
    cp "$ts" "$copy"
    bash "$root/scripts/update_translations.sh" "$copy"
    messages=$(grep -c '<message>' "$copy" || true)
    ((messages > 200)) || fail "$(basename "$ts"): only $messages texts read from the code"
    unfinished=$(grep -B3 'type="unfinished"' "$copy" | grep '<source>' || true)
    [[ -z $unfinished ]] || fail "$(basename "$ts"): texts without a translation:
$unfinished"
    # Translated and unchanged: the file is as the code's texts make it.
    cmp -s "$ts" "$copy" || fail "$(basename "$ts") is behind the code; run scripts/update_translations.sh:
$(diff "$ts" "$copy" | head -40)"
    echo "$(basename "$ts"): $messages texts, all translated"
done
