#!/usr/bin/env bash
# The sun in --print's csv and json, without a display: --sun gives each
# satellite's moments of alignment on --date in local time, --outages YEAR
# its sun outages for the beam of --dish and --band; what cannot be
# answered ends with status 2.
#   test_print_sun.sh PROGRAM
set -euo pipefail
program=$1
. "$(dirname "$0")/case_folder.sh"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" TZ=CST-8
unset XDG_DATA_HOME DISPLAY QT_QPA_PLATFORM
# From 北京: 卫星甲 (105.5) at 196.71°, 42.48° up; 卫星丙 (-30) below the horizon.
printf '[Location]\r\nCity=北京\r\nX=116.4\r\nY=39.9\r\n\r\n[Satellite]\r\n1=105.5,卫星甲\r\n3=-30,卫星丙\r\n\r\n[City]\r\n北京=116.4,39.9\r\n' >Satellite.ini
iso='20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\+08:00'

csv=$("$program" --print --format csv --sun --date 2026-03-19 --outages 2026)
[ "$(head -1 <<<"$csv" | awk -F, '{print $(NF-2), $(NF-1)}')" = "sun outages" ] || fail "no sun columns: $(head -1 <<<"$csv")"
first=$(sed -n 2p <<<"$csv")
# The sun stands south-south-west, at 196.71°, a little after noon.
sun=$(awk -F, '{print $(NF-2)}' <<<"$first")
[[ $sun =~ ^2026-03-19T1[23]:[0-5][0-9]:[0-5][0-9]\+08:00$ ]] || fail "moment of 卫星甲: $sun"
# Days in March and October, each start/peak/end/closest.
spans=$(awk -F, '{print $(NF-1)}' <<<"$first")
for span in $spans; do
  [[ $span =~ ^($iso)/($iso)/($iso)/[0-9]\.[0-9]{3}$ ]] || fail "span: $span"
  [[ $span =~ ^2026-(03|10)- ]] || fail "span outside the seasons: $span"
done
count() { wc -w <<<"$1"; }
[ "$(count "$spans")" -ge 10 ] || fail "too few days: $spans"
# No outage for a satellite below the horizon.
[ -z "$(sed -n 3p <<<"$csv" | awk -F, '{print $(NF-1)}')" ] || fail "outages below the horizon"

# A bigger dish has a narrower beam, so fewer days; 1.8 m on C band has the
# beam of 0.6 m on Ku.
outages() { "$program" --print --format csv --outages 2026 "$@" | sed -n 2p | awk -F, '{print $(NF-1)}'; }
[ "$(count "$(outages --dish 1.2)")" -lt "$(count "$spans")" ] || fail "a 1.2 m dish is not blinded less often"
[ "$(outages --dish 1.8 --band C)" = "$spans" ] || fail "1.8 m on C band differs from 0.6 m on Ku"

json=$("$program" --print --format json --sun --date 2026-03-19 --outages 2026)
grep -Eq '"sun": \["'"$iso"'"\], "outages": \[\{"start": "'"$iso"'", "peak": "'"$iso"'", "end": "'"$iso"'", "closest": [0-9.]+\}' <<<"$json" \
  || fail "json lacks the sun: $(head -c 600 <<<"$json")"
grep -q '"sun": \[\], "outages": \[\]}' <<<"$json" || fail "json of the satellite below the horizon"

# What cannot be answered: status 2, a message in both languages.
refused=(
  "--print --sun"
  "--print --format csv --outages 20x"
  "--print --format csv --outages 1850"
  "--print --format csv --outages 2026 --dish 0"
  "--print --format json --outages 2026 --band x"
  "--print --format csv --dish 1.2"
  "--sun"
)
for args in "${refused[@]}"; do
  set +e
  # shellcheck disable=SC2086
  "$program" $args >"$work/out" 2>"$work/err"
  status=$?
  set -e
  [ "$status" = 2 ] || fail "$args: status $status"
  [ "$(wc -l <"$work/err")" -ge 2 ] || fail "$args: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$args printed an answer"
done
echo "print sun: all checks passed"
