#!/usr/bin/env bash
# The window program where it cannot run on the user's data: without a
# display it says so in two lines that name --print and ends with 2 (not
# Qt's abort); with a data folder that others may write to, a real window
# shows a box, ends with 2 and has touched nothing there.
#   refused_xvfb.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"
unset XDG_DATA_HOME QT_QPA_PLATFORM WAYLAND_DISPLAY
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
printf '[Satellite]\r\n1=105.5,Sat A\r\n' >Satellite.ini

set +e
env -u DISPLAY "$program" >out.txt 2>err.txt
status=$?
set -e
[ "$status" = 2 ] || fail "without a display: status $status: $(cat err.txt)"
grep -q -- 'quorvel --print prints the results' err.txt || fail "without a display: $(cat err.txt)"
LC_ALL=C grep -q -P '[\x80-\xff]' err.txt || fail "without a display: no Chinese line"
[ "$(wc -l <err.txt)" = 2 ] || fail "without a display: not two lines: $(cat err.txt)"
rm Satellite.ini

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >xvfb.log 2>&1 &
xvfb_pid=$!
read -r -t 20 display <&3 || { echo "Xvfb did not start"; cat xvfb.log; exit 1; }
export DISPLAY=":$display"
mkdir -p home/.local/share/quorvel
chmod 0777 home/.local/share/quorvel
ASAN_OPTIONS=detect_leaks=0 "$program" >program.log 2>&1 &
app_pid=$!
box=$(xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1) || true
[ -n "$box" ] || fail "no box appeared: $(cat program.log)"
[ "$(xdotool getwindowname "$box")" = "数据文件" ] || fail "the window is not the box: $(xdotool getwindowname "$box")"
sleep 0.5
box=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
sleep 0.3
xdotool key Return
set +e
wait "$app_pid"
status=$?
set -e
app_pid=""
[ "$status" = 2 ] || fail "after the box: status $status"
[ -z "$(ls -A home/.local/share/quorvel)" ] || fail "something was made in the refused folder"
echo "refused window: all cases passed"
