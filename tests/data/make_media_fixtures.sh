#!/usr/bin/env bash
# Regenerates the committed sound and movie fixtures under tests/data (needs libvorbisenc and libavcodec).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tool="$(mktemp -d)"
trap 'rm -rf "$tool"' EXIT
g++ -std=c++20 -O1 -Wall -Wextra "$here/make_media_fixtures.cpp" -o "$tool/make_media_fixtures" \
    $(pkg-config --cflags --libs vorbisenc vorbis ogg libavformat libavcodec libavutil)
mkdir -p "$here/sounds" "$here/movies"
"$tool/make_media_fixtures" "$here"
