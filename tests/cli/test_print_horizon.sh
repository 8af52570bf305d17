#!/usr/bin/env bash
# Which satellites a horizon profile hides, as --print tells it: the profile
# of --horizon for the run, else the one the window keeps for the site in the
# user's settings (by city, or by coordinates when the site is no city); CSV
# ends with the column blocked, JSON has "blocked" per satellite.
#   test_print_horizon.sh PROGRAM
set -euo pipefail
program=$1
. "$(dirname "$0")/case_folder.sh"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
unset XDG_DATA_HOME DISPLAY QT_QPA_PLATFORM
# From 北京: 卫星甲 (105.5) at 196.71°, 42.48° up; 卫星乙 (134) at 153.69°,
# 40.38° up; 卫星丙 (-30) below the horizon.
printf '[Location]\r\nCity=北京\r\nX=116.4\r\nY=39.9\r\n\r\n[Satellite]\r\n1=105.5,卫星甲\r\n2=134,卫星乙\r\n3=-30,卫星丙\r\n\r\n[City]\r\n北京=116.4,39.9\r\n' >Satellite.ini

# The blocked column of each row, in order.
blocked() { "$program" --print --format csv "$@" | tail -n +2 | awk -F, '{print $NF}' | paste -sd' '; }

for more in "" "--sun --outages 2026"; do
  read -r -a words <<<"$more"
  [ "$("$program" --print --format csv "${words[@]}" | head -1 | awk -F, '{print $NF}')" = blocked ] \
    || fail "blocked is not the last column with '$more'"
done
[ "$(blocked --sun --horizon 190-200:45)" = "true false false" ] || fail "the sun's columns moved blocked"
[ "$(blocked)" = "false false false" ] || fail "no profile hides something: $(blocked)"

# profile | blocked of the three rows
cases=(
  "190-200:45|true false false"
  "190-200:42|false false false"
  "196.72-200:45,150-160:40.4|false true false"
  "150-200:45|true true false"
  "300-200:90|true true false"
  "0-360:90|true true false"
)
for c in "${cases[@]}"; do
  IFS='|' read -r profile expected <<<"$c"
  got=$(blocked --horizon "$profile")
  [ "$got" = "$expected" ] || fail "--horizon $profile: $got, not $expected"
done

json=$("$program" --print --format json --horizon 190-200:45)
grep -q '"name": "卫星甲".*"blocked": true}' <<<"$json" || fail "JSON lacks blocked true: $json"
grep -q '"name": "卫星乙".*"blocked": false}' <<<"$json" || fail "JSON lacks blocked false: $json"

# The window's settings: 北京 by its city key (GBK B1B1 BEA9), a site
# without a city by its coordinates. --horizon replaces the stored one.
mkdir -p config/Quorvel
printf '[horizon]\ncity_B1B1BEA9="190-200:45"\nsite_116.4000_39.9000=150-160:41\n' >config/Quorvel/Quorvel.conf
[ "$(blocked)" = "true false false" ] || fail "the city's stored profile: $(blocked)"
[ "$(blocked --city 北京)" = "true false false" ] || fail "--city with a stored profile: $(blocked --city 北京)"
[ "$(blocked --site 116.4,39.9)" = "false true false" ] || fail "the coordinates' stored profile: $(blocked --site 116.4,39.9)"
[ "$(blocked --horizon 0-10:5)" = "false false false" ] || fail "--horizon does not replace the stored profile"
echo "print horizon: all cases passed"
