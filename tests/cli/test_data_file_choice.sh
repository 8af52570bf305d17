#!/usr/bin/env bash
# Which data file the program takes, and the first copy of the shipped file:
# the portable file in the current directory, the per-user copy (made once,
# never over a user's file or through a link), and a file named explicitly.
#   test_data_file_choice.sh PROGRAM SHIPPED_INI
set -euo pipefail
program=$1
shipped=$2
. "$(dirname "$0")/case_folder.sh"

# Runs the program in a fresh case folder with its own home; prints what
# --show-file answers.
case_dir=""
new_case() {
  case_dir="$work/$1"
  mkdir -p "$case_dir/cwd" "$case_dir/home"
}
show() {
  (cd "$case_dir/cwd" && env -u XDG_DATA_HOME -u DISPLAY HOME="$case_dir/home" "$@" "$program" --show-file "${args[@]}")
}

# name | setup | environment | arguments | expected path | expected user file
# (seeded: equal to the shipped file; none: absent; kept: unchanged setup)
args=()
new_case portable
printf '[City]\r\nmine=1,2\r\n' >"$case_dir/cwd/Satellite.ini"
[ "$(show)" = "Satellite.ini" ] || fail "portable: $(show)"
[ ! -e "$case_dir/home/.local/share/quorvel" ] || fail "portable: a per-user copy was made"

new_case default-home
[ "$(show)" = "$case_dir/home/.local/share/quorvel/Satellite.ini" ] || fail "default home: $(show)"
cmp -s "$shipped" "$case_dir/home/.local/share/quorvel/Satellite.ini" || fail "default home: not seeded"
[ "$(stat -c %a "$case_dir/home/.local/share/quorvel")" = 700 ] || fail "default home: directory not private"
printf 'edited\r\n' >"$case_dir/home/.local/share/quorvel/Satellite.ini"
show >/dev/null
[ "$(cat "$case_dir/home/.local/share/quorvel/Satellite.ini")" = "$(printf 'edited\r\n')" ] \
  || fail "default home: the user's file was replaced"
[ -z "$(ls -A "$case_dir/home/.local/share/quorvel" | grep -v '^Satellite.ini$')" ] || fail "left-overs beside the file"

new_case xdg
[ "$(show XDG_DATA_HOME="$case_dir/xdg")" = "$case_dir/xdg/quorvel/Satellite.ini" ] || fail "XDG_DATA_HOME not used"
cmp -s "$shipped" "$case_dir/xdg/quorvel/Satellite.ini" || fail "xdg: not seeded"

new_case relative-xdg
[ "$(show XDG_DATA_HOME=relative)" = "$case_dir/home/.local/share/quorvel/Satellite.ini" ] \
  || fail "a relative XDG_DATA_HOME must be ignored"

new_case named
args=(--file "$case_dir/mine.ini")
[ "$(show)" = "$case_dir/mine.ini" ] || fail "--file: $(show)"
args=("$case_dir/mine.ini")
[ "$(show)" = "$case_dir/mine.ini" ] || fail "positional file: $(show)"
args=()
[ ! -e "$case_dir/home/.local/share/quorvel" ] && [ ! -e "$case_dir/mine.ini" ] || fail "--file: something was made"

# A link in the user's place, live or dangling, is the user's: kept, not
# followed, not written through.
for kind in live dangling; do
  new_case "link-$kind"
  mkdir -p "$case_dir/home/.local/share/quorvel"
  if [ $kind = live ]; then printf 'kept\n' >"$case_dir/target"; fi
  ln -s "$case_dir/target" "$case_dir/home/.local/share/quorvel/Satellite.ini"
  [ "$(show)" = "$case_dir/home/.local/share/quorvel/Satellite.ini" ] || fail "$kind link: $(show)"
  [ -L "$case_dir/home/.local/share/quorvel/Satellite.ini" ] || fail "$kind link replaced"
  if [ $kind = live ]; then
    [ "$(cat "$case_dir/target")" = kept ] || fail "written through the live link"
  else
    [ ! -e "$case_dir/target" ] || fail "the dangling link was followed"
  fi
done

# Printing reads the shipped file when the user has none, and makes none.
new_case print
(cd "$case_dir/cwd" && env -u XDG_DATA_HOME -u DISPLAY HOME="$case_dir/home" "$program" --print >/dev/null) \
  || fail "print without a user file"
[ ! -e "$case_dir/home/.local/share/quorvel" ] || fail "print made a per-user copy"
echo "data file choice: all cases passed"
