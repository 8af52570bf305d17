# Sourced by the terminal's tests: a fresh folder for the run, removed when
# the script ends, made the current folder; and fail, which ends the run
# with a message.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"
