# What the script tests share, sourced with the short name of the script under test:
#   . "$(dirname "${BASH_SOURCE[0]}")/support/scratch.sh" NAME
# WORK: a scratch folder (/tmp/plumora-NAME-XXXXXX) removed when the test ends, whatever way it ends.
# fail MESSAGE: says why the test failed, shows what the script printed ($WORK/out) and what the stand-ins
#   noted of their calls ($WORK/calls), where the test keeps them there, and ends the test.
# stub PATH BODY: a stand-in program at PATH (its folders made) that runs BODY in bash; BASH_PATH is that bash.
# A test that needs stand-ins of another kind defines its own stub after this.
WORK=$(mktemp -d "/tmp/plumora-$1-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/out" ] && sed 's/^/output: /' "$WORK/out" >&2
    [ -f "$WORK/calls" ] && sed 's/^/called: /' "$WORK/calls" >&2
    exit 1
}
BASH_PATH=$(command -v bash)
stub() {
    mkdir -p "$(dirname "$1")"
    printf '#!%s\n%s\n' "$BASH_PATH" "$2" >"$1"
    chmod +x "$1"
}
