#!/usr/bin/env bash
# Another user on the machine cannot steer which file the program reads,
# seeds or starts: a link planted in a shared sticky folder is not followed,
# a data folder or copy that others own or may write is refused and left
# alone, the window program and the shipped file are never taken from the
# current folder, and a file name is used as the bytes given. Needs root,
# to act as the second user (nobody) and to hide /proc.
#   test_steering.sh PROGRAM
set -euo pipefail
program=$1
[ "$(id -u)" = 0 ] || { echo "needs root to act as a second user"; exit 77; }
. "$(dirname "$0")/case_folder.sh"
unset XDG_DATA_HOME DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
other=nobody
sat() { printf '[Satellite]\r\n1=105.5,%s\r\n' "$1"; }

# Runs the program in folder $1 with home $2; status, stdout and stderr in
# status.txt, out.txt, err.txt.
run() {
  local folder=$1 home=$2
  shift 2
  set +e
  (cd "$folder" && HOME=$home timeout 20 "$program" "$@") >"$work/out.txt" 2>"$work/err.txt"
  echo $? >"$work/status.txt"
  set -e
}
expect() { # status, text in stderr (or in stdout for 0), what
  [ "$(cat "$work/status.txt")" = "$1" ] || fail "$3: status $(cat "$work/status.txt"), not $1: $(cat "$work/err.txt")"
  if [ "$1" = 0 ]; then grep -q -- "$2" "$work/out.txt" || fail "$3: stdout lacks '$2'"
  else grep -q -- "$2" "$work/err.txt" || fail "$3: stderr lacks '$2': $(cat "$work/err.txt")"; fi
}

# Links in a sticky folder that everyone may write to, as /tmp is.
mkdir -m 1777 shared && chmod 1777 shared
mkdir -p home
sat victim >victim.ini
cp victim.ini victim.before
# case | link owner | link target | expected status | expected text
cases=(
  "another user's link|$other|$work/victim.ini|2|symbolic link that another user put in a shared folder"
  "another user's dangling link|$other|$work/planted.ini|2|symbolic link that another user put in a shared folder"
  "the user's own link|root|$work/victim.ini|0|victim"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what owner target status text <<<"$c"
  rm -f shared/Satellite.ini
  ln -s "$target" shared/Satellite.ini
  chown -h "$owner" shared/Satellite.ini
  run shared "$work/home" --print
  expect "$status" "$text" "$what, portable"
  run . "$work/home" --print --file shared/Satellite.ini
  expect "$status" "$text" "$what, named"
  [ ! -e planted.ini ] || fail "$what: a file was made where the link points"
  cmp -s victim.ini victim.before || fail "$what: the link's target was changed"
done
rm -f shared/Satellite.ini
# A link that the folder's owner made is followed: that user could have
# put any file there anyway.
mkdir -m 1777 others && chown "$other" others
ln -s "$work/victim.ini" others/Satellite.ini && chown -h "$other" others/Satellite.ini
run others "$work/home" --print
expect 0 victim "the folder owner's link"

# The per-user folder and copy must be the user's alone.
data() { echo "$work/$1/.local/share/quorvel"; }
# case | setup of home $1 | expected text
cases=(
  "a folder of another user|mkdir -p \$d && chown $other \$d|does not belong to the current user"
  "a folder everyone may write to|mkdir -p \$d && chmod 0777 \$d|other users may write to it"
  "a folder the group may write to|mkdir -p \$d && chmod 0770 \$d|other users may write to it"
  "a copy of another user|mkdir -p -m 700 \$d && sat x >\$d/Satellite.ini && chown $other \$d/Satellite.ini|does not belong"
  "a copy everyone may write to|mkdir -p -m 700 \$d && sat x >\$d/Satellite.ini && chmod 0666 \$d/Satellite.ini|other users may write"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r what setup text <<<"$c"
  n=$((n + 1))
  d=$(data "home$n")
  mkdir -p "$work/home$n"
  eval "$setup"
  before=$(ls -lan --time-style=full-iso "$d")
  for mode in --print --show-file; do
    run . "$work/home$n" $mode
    expect 2 "$text" "$what, $mode"
  done
  [ "$(ls -lan --time-style=full-iso "$d")" = "$before" ] || fail "$what: something was changed in the folder"
done
d=$(data home-own)
mkdir -p -m 700 "$d"
sat mine >"$d/Satellite.ini"
run . "$work/home-own" --print
expect 0 mine "the user's own folder and copy"

# Without /proc the program finds its files from the path it was started
# by, or from where it is installed; never from the current folder, where
# a crafted window program and data file lie.
mkdir -p trap/bin trap/libexec/quorvel trap/share/quorvel
printf '#!/bin/sh\ntouch %s/ran\n' "$work" >trap/libexec/quorvel/quorvel-window
chmod +x trap/libexec/quorvel/quorvel-window
sat crafted >trap/share/quorvel/Satellite.ini
# A sanitizer's runtime cannot run without /proc (it reads its options and
# the process's threads there), so a sanitizer build leaves these cases to
# the normal build.
without_proc() { unshare -m sh -c 'mount -t tmpfs none /proc && cd "$0" && HOME=/nonexistent "$@"' "$@"; }
if [ -z "${QUORVEL_SANITIZED:-}" ]; then
  without_proc "$work/trap/bin" "$program" --print >out.txt 2>err.txt || fail "without /proc: $(cat err.txt)"
  ! grep -q crafted out.txt || fail "without /proc: the current folder's data file was read"
  relative=$(realpath --relative-to="$work/trap/bin" "$program")
  without_proc "$work/trap/bin" "$relative" --print >out.txt 2>err.txt || true
  ! grep -q crafted out.txt || fail "without /proc, started by a relative path: the current folder's data file was read"
  without_proc "$work/trap/bin" "$program" >/dev/null 2>&1 || true
  without_proc "$work/trap/bin" "$relative" >/dev/null 2>&1 || true
  [ ! -e ran ] || fail "without /proc: the current folder's window program was started"
fi

# A file name that is not UTF-8 (北京.ini in GBK) names that file.
name=$(printf '\xb1\xb1\xbe\xa9.ini')
sat gbk-named >"$name"
run . "$work/home" --print --file "$name"
expect 0 gbk-named "a GBK file name"
run . "$work/home" --show-file "$name"
[ "$(cat out.txt)" = "$name" ] || fail "a GBK file name: --show-file says $(cat -v out.txt)"
run . "$work/home" --print --file "$(printf 'missing\xb1.ini')"
expect 2 'data file not found: missing\\xB1.ini' "a missing file of a name that is not UTF-8"
echo "steering: all cases passed"
