#!/usr/bin/env bash
# Installs the built program into a scratch prefix and checks that a Linux
# desktop finds it there: the launcher entry, its icon, the metainfo and the
# program itself.
#
# Usage: check_install.sh CMAKE BUILD_DIR
set -euo pipefail

cmake=$1
build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
    echo "install: FAIL: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
    cat "$prefix.log" >&2
    rm -f "$prefix.log"
    fail "cmake --install failed"
}
rm -f "$prefix.log"

app_id=org.perceptionlab.Perception
program=$prefix/bin/perception
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
[[ -x $program ]] || fail "no program at bin/perception"
[[ -f $desktop ]] || fail "no launcher at share/applications/$app_id.desktop"
[[ -f $metainfo ]] || fail "no metainfo at share/metainfo/$app_id.metainfo.xml"

command -v desktop-file-validate >/dev/null ||
    fail "desktop-file-validate is not installed (scripts/setup.sh installs desktop-file-utils)"
desktop-file-validate "$desktop" || fail "the launcher does not validate"

value() { sed -n "s/^$1=//p" "$desktop" | head -n1; }
[[ $(value Type) == Application ]] || fail "the launcher is not of type Application"
# The menu shows the Russian name; an English desktop has its own.
[[ $(value Name) == "Восприятие зрительной информации" ]] || fail "Name is '$(value Name)'"
[[ -n $(value 'Name\[en\]') ]] || fail "no English name"
[[ -n $(value Comment) && -n $(value 'Comment\[en\]') ]] || fail "no comment in Russian and English"
[[ ";$(value Categories)" == *";Education;"* ]] || fail "Categories lack Education"

# Exec names the installed program, found on the prefix's bin folder.
exec_name=$(value Exec)
[[ $(PATH=$prefix/bin command -v "$exec_name") == "$program" ]] ||
    fail "Exec=$exec_name is not the installed program"
# Software centres find the program through its metainfo.
command -v appstreamcli >/dev/null ||
    fail "appstreamcli is not installed (scripts/setup.sh installs appstream)"
appstreamcli validate --no-net --strict "$metainfo" || fail "the metainfo does not validate"

# Icon names a theme icon that the hicolor theme holds.
icon=$prefix/share/icons/hicolor/scalable/apps/$(value Icon).svg
[[ -f $icon ]] || fail "no icon $icon for Icon=$(value Icon)"
grep -q '<svg ' "$icon" && grep -q '</svg>' "$icon" || fail "the icon is not an SVG image"

# The installed program runs: without a display it says so in one line.
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
rc=$?
set -e
((rc != 0 && rc < 128)) || fail "the installed program without a display ended with $rc: $message"
[[ -n $message && $(wc -l <<<"$message") -eq 1 ]] || fail "the installed program said: $message"

echo "install: program, launcher, icon and metainfo in place under $prefix"
