#!/usr/bin/env bash
# Installs the Debian packages the build, the data generator and the tests need.
# Only what is missing is installed, so a machine that has everything needs no network.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libtinyxml-dev libpng-dev libjpeg-dev libopenjp2-7-dev
    libogg-dev libvorbis-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
    libcairo2-dev fonts-dejavu-core espeak-ng
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool x11-apps ccache
)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
