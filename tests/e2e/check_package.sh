#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it as a lab PC would
# get it: its name, contents and dependencies, lintian, the metainfo and the
# launcher, and the unpacked program showing its window on an X server of its
# own, started through the launcher's Exec as a Wayland session with XWayland
# would start it.
#
# Usage: check_package.sh CPACK BUILD_DIR
set -euo pipefail

cpack=$1
build=$2
app_id=org.perceptionlab.Perception
# Lintian warnings kept on purpose (doc/developer.md, "What the tests check"); none now.
kept_warnings=()

# shellcheck source=../support/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"
begin_x_session

step() { echo "package: $*"; }
fail() {
    echo "package: FAIL: $*" >&2
    if [[ -s $work/program.log ]]; then
        echo "package: the program's output:" >&2
        sed 's/^/    /' "$work/program.log" >&2
    fi
    exit 1
}

for tool in dpkg-deb lintian appstreamcli desktop-file-validate Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done

# --- the package ---------------------------------------------------------------
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB failed"
}
shopt -s nullglob
debs=("$work"/out/*.deb)
shopt -u nullglob
((${#debs[@]} == 1)) || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") == "perception_${version}_${arch}.deb" ]] ||
    fail "the package is named $(basename "$deb"), not perception_${version}_${arch}.deb"
[[ $(field Package) == perception && $(field Architecture) == "$arch" ]] ||
    fail "package $(field Package) for $(field Architecture)"
step "$(basename "$deb") built"

# Dependencies: the shared libraries as dpkg-shlibdeps found them, and the font.
depends=$(field Depends)
for want in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 libc6 fonts-liberation2 qt6-translations-l10n; do
    [[ ", $depends," =~ ,\ $want[\ ,] ]] || fail "Depends lacks $want: $depends"
done
step "Depends: $depends"

# Contents: every file where a Debian system looks for it, owned by root.
dpkg-deb --contents "$deb" >"$work/contents"
expect_file() {
    local mode=$1 path=$2
    grep -Eq "^$mode root/root +[0-9]+ [0-9-]+ [0-9:]+ \./$path\$" "$work/contents" ||
        fail "no $path ($mode, root) in the package:$(printf '\n    %s' "$(cat "$work/contents")")"
}
expect_file -rwxr-xr-x usr/bin/perception
expect_file -rw-r--r-- "usr/share/applications/$app_id.desktop"
expect_file -rw-r--r-- "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
expect_file -rw-r--r-- "usr/share/metainfo/$app_id.metainfo.xml"
expect_file -rw-r--r-- usr/share/man/man1/perception.1.gz
expect_file -rw-r--r-- usr/share/doc/perception/copyright
expect_file -rw-r--r-- usr/share/doc/perception/changelog.gz
files=$(grep -c '^-' "$work/contents")
((files == 7)) || fail "the package holds $files files, expected 7:$(printf '\n    %s' "$(cat "$work/contents")")"
step "contents: program, launcher, icon, metainfo, manual page, copyright, changelog"

# --- lintian -------------------------------------------------------------------
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
sed 's/^/    /' "$work/lintian.log"
if grep -q '^E: ' "$work/lintian.log"; then
    fail "lintian reports errors"
fi
while read -r line; do
    tag=$(awk '{print $3}' <<<"$line")
    [[ " ${kept_warnings[*]} " == *" $tag "* ]] || fail "lintian warning not kept on purpose: $line"
done < <(grep '^W: ' "$work/lintian.log" || true)
step "lintian: no errors, no warnings beyond those kept (${kept_warnings[*]:-none})"

# --- unpacked: metainfo and launcher ---------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root"

# Every shared library the packaged program needs comes from a package it
# depends on: GSL (the fit's numerics) as libgsl27, which brings
# libgslcblas0, from the day the program calls the fit.
command -v readelf >/dev/null || fail "readelf is not installed (binutils)"
needed=$(readelf -d "$root/usr/bin/perception" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[[ -n $needed ]] || fail "readelf found no libraries the program needs"
# The cache read whole, once: a reader that stops at its first match would leave
# ldconfig writing into a closed pipe, and pipefail would end the check unheard.
cache=$(ldconfig -p)
for soname in $needed; do
    file=$(awk -v s="$soname" '$1 == s && /x86-64/ && !found { print $NF; found = 1 }' <<<"$cache")
    [[ -n $file ]] || fail "no $soname on this system"
    owner=
    for candidate in "$file" "/usr$file" "$(realpath "$file")"; do
        owner=$(dpkg -S "$candidate" 2>/dev/null | sed -n '1s/:.*//p') && [[ -n $owner ]] && break
    done
    [[ -n $owner ]] || fail "no package owns $file ($soname)"
    [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] || fail "the program needs $soname of $owner, which Depends lacks: $depends"
done
if [[ " $needed " == *" libgsl.so.27 "* ]]; then
    dpkg-query -W -f '${Depends}' libgsl27 | grep -q libgslcblas0 ||
        fail "libgsl27 does not bring libgslcblas0"
fi
step "every library the program needs is a dependency ($(echo $needed | wc -w) libraries)"
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
desktop=$root/usr/share/applications/$app_id.desktop
appstreamcli validate --no-net --strict "$metainfo" >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log" >&2
    fail "the metainfo does not validate"
}
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
desktop-file-validate "$desktop" || fail "the launcher does not validate"
value() { sed -n "s/^$1=//p" "$desktop" | head -n1; }
[[ -f $root/usr/share/icons/hicolor/scalable/apps/$(value Icon).svg ]] ||
    fail "Icon=$(value Icon) is not the packaged icon"
step "metainfo and launcher validate"

# --- unpacked: the program shows its window ----------------------------------------
program=$(PATH=$root/usr/bin:$PATH command -v "$(value Exec)") || fail "Exec=$(value Exec) not found"
[[ $program == "$root/usr/bin/perception" ]] || fail "Exec=$(value Exec) is $program, not the packaged one"

start_xvfb
display=$DISPLAY

# A Wayland session's environment with XWayland's display. No Wayland server
# answers here: Qt left to itself would try Wayland first and say so before it
# falls back; the program asks for X11 at once.
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR DISPLAY="$display" WAYLAND_DISPLAY=wayland-none-here \
    XDG_SESSION_TYPE=wayland LC_ALL=C.UTF-8 "$program" >"$work/program.log" 2>&1 &
program_pid=$!
export DISPLAY=$display

has_window() { [[ -n $(visible_windows) ]]; }
# First the reminder to read the instructions; its OK has the focus.
wait_until "window of the program" 60 has_window
box=$(visible_windows | head -n1)
step "the program's first window: $(xdotool getwindowname "$box")"
xdotool key Return
for _ in $(seq 50); do main_window_shown && break; sleep 0.1; done
if ! main_window_shown; then
    eval "$(xdotool getwindowgeometry --shell "$box")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 25)) click 1
fi
wait_until "main window" 30 main_window_shown
main=$(visible_windows "$title_re" | head -n1)
xwininfo -id "$main" | grep -q 'Map State: IsViewable' || fail "the main window is not viewable"
step "main window on $DISPLAY: $(xwininfo -id "$main" | grep -E 'Width|Height' | tr -s ' \n' ' ')"
! grep -qi wayland "$work/program.log" || fail "the program tried Wayland first"
stop "$program_pid"
program_pid=
step "the unpacked program showed its window"
