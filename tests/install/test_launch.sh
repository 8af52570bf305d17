#!/usr/bin/env bash
# The launcher runs the program in the user's data directory, copies the
# shipped data file there on the first run only, and never replaces or
# follows a file the user already has there.
#   test_launch.sh LAUNCHER SHIPPED_INI
set -euo pipefail
launcher=$1
shipped=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A stand-in program that records where it ran and what it found there.
cat >"$work/program" <<'PROGRAM'
#!/usr/bin/env bash
pwd >"$RECORD"
PROGRAM
chmod +x "$work/program"
export RECORD="$work/record"

fail() { echo "FAIL: $*"; exit 1; }

# First run with XDG_DATA_HOME: the directory is made and seeded.
export HOME="$work/home"
export XDG_DATA_HOME="$work/xdg"
bash "$launcher" "$work/program" "$shipped"
dir="$XDG_DATA_HOME/quorvel"
[ "$(cat "$RECORD")" = "$dir" ] || fail "program ran in $(cat "$RECORD"), not $dir"
cmp -s "$shipped" "$dir/Satellite.ini" || fail "first run did not copy the shipped file"
[ ! -e "$dir/Satellite.ini.new" ] || fail "temporary copy left behind"

# Second run: the user's edited file stays as it is.
printf '[City]\r\nmine=1,2\r\n' >"$dir/Satellite.ini"
bash "$launcher" "$work/program" "$shipped"
[ "$(cat "$dir/Satellite.ini")" = "$(printf '[City]\r\nmine=1,2\r\n')" ] || fail "user's file overwritten"

# A user file that is a symbolic link, to a file or to nothing yet, is left
# alone: neither replaced nor written through.
printf 'kept\n' >"$work/elsewhere"
rm "$dir/Satellite.ini"
ln -s "$work/elsewhere" "$dir/Satellite.ini"
bash "$launcher" "$work/program" "$shipped"
[ -L "$dir/Satellite.ini" ] || fail "symbolic link replaced"
[ "$(cat "$work/elsewhere")" = kept ] || fail "written through the symbolic link"
rm "$dir/Satellite.ini"
ln -s "$work/not-yet" "$dir/Satellite.ini"
bash "$launcher" "$work/program" "$shipped"
[ -L "$dir/Satellite.ini" ] && [ ! -e "$work/not-yet" ] || fail "dangling symbolic link followed"

# Without XDG_DATA_HOME the directory is under ~/.local/share; without a
# shipped file the program still starts, with no data file.
unset XDG_DATA_HOME
bash "$launcher" "$work/program"
[ "$(cat "$RECORD")" = "$HOME/.local/share/quorvel" ] || fail "default directory not used"
[ ! -e "$HOME/.local/share/quorvel/Satellite.ini" ] || fail "data file made from nothing"
bash "$launcher" "$work/program" "$shipped"
cmp -s "$shipped" "$HOME/.local/share/quorvel/Satellite.ini" || fail "default directory not seeded"
echo "launcher: all cases passed"
