#!/usr/bin/env bash
# The set-up script on machines where some packages are missing: as root it
# installs them, as a user with sudo it installs them through sudo, and as a
# user with neither it says so in one line and fails. The machine is faked:
# PATH holds only the tools the script may use, with dpkg-query, id, sudo and
# apt-get standing in for the real ones, so nothing is installed.
#
# Usage: check_setup.sh SETUP_SCRIPT
set -euo pipefail

setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "setup: FAIL: $*" >&2
    exit 1
}

bash_path=$(command -v bash)
# Everything except these two counts as installed.
absent="lintian xvfb"

make_bin() { # a folder of tools: the fakes, the real ones the script needs
    local bin=$1 uid=$2 with_sudo=$3
    mkdir -p "$bin"
    for tool in grep env; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
    cat >"$bin/id" <<FAKE
#!$bash_path
[[ \$1 == -u ]] && echo $uid
FAKE
    cat >"$bin/dpkg-query" <<FAKE
#!$bash_path
for p in $absent; do [[ \${!#} == \$p ]] && exit 1; done
printf 'install ok installed'
FAKE
    cat >"$bin/apt-get" <<FAKE
#!$bash_path
echo "apt-get \$*" >>"$work/calls"
FAKE
    if [[ $with_sudo == yes ]]; then
        cat >"$bin/sudo" <<FAKE
#!$bash_path
echo "sudo \$1" >>"$work/calls"
exec "\$@"
FAKE
    fi
    chmod +x "$bin"/*
}

run_setup() { # BIN: runs the script with only BIN on PATH; output and status kept
    rm -f "$work/calls"
    set +e
    PATH=$1 "$bash_path" "$setup" >"$work/out" 2>"$work/err"
    rc=$?
    set -e
}

# --- neither root nor sudo ---------------------------------------------------
make_bin "$work/user" 1000 no
run_setup "$work/user"
((rc != 0)) || fail "without root or sudo the script succeeded"
[[ ! -s $work/calls ]] || fail "without root or sudo it tried: $(cat "$work/calls")"
[[ ! -s $work/out ]] || fail "without root or sudo it printed on stdout: $(cat "$work/out")"
[[ $(wc -l <"$work/err") -eq 1 ]] || fail "without root or sudo it said more than one line: $(cat "$work/err")"
message=$(cat "$work/err")
[[ $message == *"missing packages: xvfb lintian;"* ]] || fail "the line does not name the missing packages: $message"
[[ $message == *"needs root or sudo"* ]] || fail "the line does not say it needs root or sudo: $message"
[[ $message != *"command not found"* ]] || fail "the line is a shell error: $message"
echo "setup: without root or sudo: $message"

# --- a user with sudo ----------------------------------------------------------
make_bin "$work/sudoer" 1000 yes
run_setup "$work/sudoer"
((rc == 0)) || fail "with sudo the script failed ($rc): $(cat "$work/err")"
grep -qx "sudo env" "$work/calls" || fail "with sudo it did not use sudo: $(cat "$work/calls")"
grep -qx "apt-get install -y -qq --no-install-recommends xvfb lintian" "$work/calls" ||
    fail "with sudo it did not install exactly the missing packages: $(cat "$work/calls")"

# --- root ------------------------------------------------------------------------
make_bin "$work/root" 0 no
run_setup "$work/root"
((rc == 0)) || fail "as root the script failed ($rc): $(cat "$work/err")"
! grep -q "^sudo" "$work/calls" || fail "as root it used sudo"
grep -qx "apt-get install -y -qq --no-install-recommends xvfb lintian" "$work/calls" ||
    fail "as root it did not install exactly the missing packages: $(cat "$work/calls")"

# --- nothing missing: no root needed ----------------------------------------------
absent=""
make_bin "$work/complete" 1000 no
run_setup "$work/complete"
((rc == 0)) || fail "with everything installed and no root the script failed: $(cat "$work/err")"
[[ ! -s $work/calls && ! -s $work/out && ! -s $work/err ]] ||
    fail "with everything installed it did something: $(cat "$work/out" "$work/err" "$work/calls" 2>/dev/null)"
echo "setup: root, sudo, neither and nothing missing behave"
