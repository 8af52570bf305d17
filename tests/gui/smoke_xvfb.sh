#!/usr/bin/env bash
# Starts the program in a real window on a private X server, in a temporary
# directory with a small data file; leaves through the File menu with the
# keyboard and checks that the file was written.
#   smoke_xvfb.sh PROGRAM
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

# Xvfb picks a free display and writes its number to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 display <&3 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$display"
unset QT_QPA_PLATFORM

printf '[Location]\r\nCity=\r\nX=116.4\r\nY=39.9\r\n\r\n[Satellite]\r\n1=105.5,Sat A\r\n2=100.5,Sat B\r\n' >"$work/Satellite.ini"
cd "$work"
# Window placements go to the work directory, not the user's settings.
export XDG_CONFIG_HOME="$work/config"
ASAN_OPTIONS=detect_leaks=0 "$program" >"$work/program.log" 2>&1 &
app_pid=$!

window=$(xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1) || true
[ -n "$window" ] || { echo "no window appeared"; cat "$work/program.log"; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --window "$window" alt+f
sleep 0.5
xdotool key x

for _ in $(seq 1 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "the program did not exit"; exit 1
fi
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || { echo "exit code $status"; cat "$work/program.log"; exit 1; }
grep -q '^X=116.40' Satellite.ini || { echo "the site was not saved:"; cat Satellite.ini; exit 1; }
grep -q '^2=100.5,Sat B' Satellite.ini || { echo "the satellites were not saved:"; cat Satellite.ini; exit 1; }
echo "ok"
