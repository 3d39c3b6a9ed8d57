#!/usr/bin/env bash
# scripts/deps.sh against stand-ins for dpkg-query, apt-get, sudo and id: it installs only what is missing
# (a package removed but not purged counts as missing), as root with apt-get itself, otherwise through sudo,
# and without either stops with a message that names the packages.
# Usage: deps.sh PATH_TO_SCRIPTS_DEPS_SH
set -u
DEPS=$(readlink -f "$1")
. "$(dirname "${BASH_SOURCE[0]}")/support/scratch.sh" deps

# A PATH that holds nothing but bash, env and the stand-ins.
mkdir -p "$WORK/bin"
ln -s "$(command -v bash)" "$WORK/bin/bash"
ln -s "$(command -v env)" "$WORK/bin/env"
stub() {
    printf '#!%s\n%s\n' "$(command -v bash)" "$2" >"$WORK/bin/$1"
    chmod +x "$WORK/bin/$1"
}
# Every package is installed, except those named in $WORK/state as "name status".
stub dpkg-query 'pkg=${@: -1}
status=installed
while read -r name st; do [ "$name" = "$pkg" ] && status=$st; done <"'"$WORK"'/state"
[ "$status" = absent ] && exit 1
echo -n "$status"'
# dpkg -s as it answers for a package removed but not purged: found.
stub dpkg 'exit 0'
stub apt-get 'echo "apt-get $*" >>"'"$WORK"'/calls"'
stub id 'echo "$FAKE_UID"'
stub sudo 'echo "sudo" >>"'"$WORK"'/calls"; exec "$@"'

run() { # uid, state lines; with NOSUDO set, no sudo on the PATH
    : >"$WORK/calls"
    printf '%s' "$2" >"$WORK/state"
    if [ -n "${NOSUDO:-}" ]; then mv "$WORK/bin/sudo" "$WORK/sudo"; fi
    PATH="$WORK/bin" FAKE_UID=$1 bash "$DEPS" >"$WORK/out" 2>&1
    RC=$?
    if [ -n "${NOSUDO:-}" ]; then mv "$WORK/sudo" "$WORK/bin/sudo"; fi
}

run 1000 ""
[ "$RC" -eq 0 ] || fail "everything installed: exit code $RC"
[ ! -s "$WORK/calls" ] || fail "everything installed, yet apt-get ran"

run 1000 $'libgtest-dev config-files\nxdotool absent\n'
[ "$RC" -eq 0 ] || fail "as a user with sudo: exit code $RC"
grep -qx "sudo" "$WORK/calls" || fail "as a user, sudo was not used"
grep -q "^apt-get install .* libgtest-dev xdotool$" "$WORK/calls" ||
    fail "the removed package and the absent one were not both installed"

run 0 $'ccache absent\n'
[ "$RC" -eq 0 ] || fail "as root: exit code $RC"
grep -qx "sudo" "$WORK/calls" && fail "as root, sudo was used"
grep -q "^apt-get install .* ccache$" "$WORK/calls" || fail "as root, apt-get did not install ccache"

NOSUDO=1 run 1000 $'cmake absent\nlibsdl2-dev config-files\n'
[ "$RC" -ne 0 ] || fail "as a user without sudo the script went on"
[ ! -s "$WORK/calls" ] || fail "as a user without sudo, apt-get ran"
grep -q "cmake libsdl2-dev" "$WORK/out" || fail "the message does not list the missing packages"
echo "PASS"
