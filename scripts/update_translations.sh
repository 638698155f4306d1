#!/usr/bin/env bash
# Reads the texts of core/ and ui/ into the translations (Qt Linguist's
# lupdate, Debian's qt6-l10n-tools): new texts come in unfinished, texts no
# longer in the code go. Without line numbers, so a change elsewhere in a file
# leaves the .ts alone.
#
# Usage: update_translations.sh [TS_FILE ...]   (default: translations/*.ts)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
[[ -x $lupdate ]] || lupdate=$(command -v lupdate || true)
[[ -x $lupdate ]] || { echo "update_translations: lupdate not found (scripts/setup.sh installs qt6-l10n-tools)" >&2; exit 1; }
files=("$@")
((${#files[@]})) || files=("$root"/translations/*.ts)
cd "$root"
"$lupdate" -silent -locations none -no-obsolete -source-language ru -target-language en \
    core ui -ts "${files[@]}"
