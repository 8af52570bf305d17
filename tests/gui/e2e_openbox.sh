#!/usr/bin/env bash
# The program as a desktop user meets it: a private X server with a window
# manager (openbox) drawing real frames. The window comes up centred with its
# frame counted; enlarged, it keeps its layout; the city field suggests
# places as pinyin is typed, Down and Enter take one, Enter calculates,
# Ctrl+Q leaves and saves; the next start comes back at the enlarged size.
#   e2e_openbox.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$1"; [ -f "$work/program.log" ] && cat "$work/program.log"; exit 1; }

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 display <&3 || fail "Xvfb did not start"
export DISPLAY=":$display"
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

printf '[Location]\r\nCity=\r\nX=116.4\r\nY=39.9\r\n\r\n[Satellite]\r\n1=105.5,Sat A\r\n2=100.5,Sat B\r\n\r\n[City]\r\n' >"$work/Satellite.ini"
printf '\xb1\xb1\xbe\xa9=116.42,39.92\r\n\xc9\xcf\xba\xa3=121.49,31.22\r\n' >>"$work/Satellite.ini"   # 北京, 上海
cd "$work"

start() {
  ASAN_OPTIONS=detect_leaks=0 "$program" >"$work/program.log" 2>&1 &
  app=$!
  pids+=("$app")
  window=$(xdotool search --sync --onlyvisible --pid "$app" --name Quorvel 2>/dev/null | head -n 1) || true
  [ -n "$window" ] || fail "no window appeared"
  sleep 1.5   # the frame arrives, the window is centred again
  kill -0 "$app" 2>/dev/null || fail "the program ended by itself"
}
finish() {
  xdotool windowfocus --sync "$window"
  xdotool key ctrl+q
  for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "the program did not exit on Ctrl+Q"
  wait "$app" || fail "the program failed"
}
# Client area position and size, and the frame's extents (left right top bottom).
# (xwininfo asks the X server; xdotool's own figure counts the frame twice.)
geometry() {
  local info
  info=$(xwininfo -id "$window")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/.*Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
  read -r fl fr ft fb < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
}

start
geometry
[ "$ft" -gt 0 ] || fail "no frame from the window manager"
frame_x=$((X - fl)); frame_y=$((Y - ft))
frame_w=$((WIDTH + fl + fr)); frame_h=$((HEIGHT + ft + fb))
want_x=$(((1280 - frame_w) / 2)); want_y=$(((900 - frame_h) / 2))
[ $((frame_x - want_x)) -ge -1 ] && [ $((frame_x - want_x)) -le 1 ] || fail "not centred across: $frame_x, want $want_x"
[ $((frame_y - want_y)) -ge -1 ] && [ $((frame_y - want_y)) -le 1 ] || fail "not centred down: $frame_y, want $want_y (client $X,$Y ${WIDTH}x$HEIGHT, frame $fl $fr $ft $fb)"
first_w=$WIDTH; first_h=$HEIGHT

# Smaller than the first size it will not go; larger it will.
xdotool windowsize "$window" 300 200; sleep 0.5; geometry
[ "$WIDTH" -ge "$first_w" ] && [ "$HEIGHT" -ge "$first_h" ] || fail "shrank below the first size: ${WIDTH}x$HEIGHT"
xdotool windowsize "$window" 1000 650; sleep 0.8; geometry
[ "$WIDTH" -eq 1000 ] && [ "$HEIGHT" -eq 650 ] || fail "did not grow: ${WIDTH}x$HEIGHT"

# The city field has the focus: bj opens the list, Down and Enter take 北京,
# Enter then calculates.
xdotool windowfocus --sync "$window"
before=$(xdotool search --onlyvisible --pid "$app" | wc -l)
xdotool type --delay 60 bj; sleep 0.5
after=$(xdotool search --onlyvisible --pid "$app" | wc -l)
[ "$after" -gt "$before" ] || fail "no suggestion list opened"
xdotool key Down; sleep 0.2; xdotool key Return; sleep 0.3; xdotool key Return; sleep 0.3
finish
grep -q "^City=$(printf '\xb1\xb1\xbe\xa9')" Satellite.ini || fail "the chosen city was not calculated and saved"
grep -q '^X=116.42' Satellite.ini || fail "the city's coordinates were not used"
grep -q 'size=@Size(1000 650)' "$XDG_CONFIG_HOME/Quorvel/Quorvel.conf" || fail "the size was not kept"

start
geometry
[ "$WIDTH" -eq 1000 ] && [ "$HEIGHT" -eq 650 ] || fail "did not come back at its size: ${WIDTH}x$HEIGHT"
finish
echo "ok"
