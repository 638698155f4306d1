#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run, package and test the program.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
          fonts-liberation2 fonts-dejavu-core xvfb xdotool x11-utils xauth desktop-file-utils
          dpkg-dev file lintian appstream
          libxcb1-dev libxcb-present-dev libxcb-xfixes0-dev libxcb-randr0-dev
          xserver-xorg-core xserver-xorg-video-dummy weston xwayland
          libgsl-dev locales-all python3-scipy poppler-utils
          qt6-l10n-tools qt6-translations-l10n)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "setup: missing packages: ${missing[*]}; installing them needs root or sudo," \
                 "neither is available: run scripts/setup.sh as root or ask the administrator" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
