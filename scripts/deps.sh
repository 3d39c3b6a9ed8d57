#!/usr/bin/env bash
# Installs the Debian packages the build, the data generator and the tests need (clang and its runtime
# libraries for the fuzz targets).
# Only what is missing is installed, so a machine that has everything needs no network. As root it runs
# apt-get itself, otherwise through sudo; with neither it stops and names the packages to install.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libtinyxml-dev libpng-dev libjpeg-dev libopenjp2-7-dev
    libogg-dev libvorbis-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
    libcairo2-dev fonts-dejavu-core espeak-ng
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool x11-apps ccache clang-format
    clang libclang-rt-14-dev
)
# A package removed but not purged still has a status ("deinstall ok config-files"): only "installed" counts.
installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = "installed" ]
}
missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "These Debian packages are missing, and installing them needs root or sudo:" >&2
    echo "    ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
    exit 1
fi
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
# sudo does not pass the environment on: the setting goes on the command itself.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
