#!/bin/sh
# The cost of one rectangle in instructions, counted by callgrind: a deep
# run (start count 1, precision 0: 32767 rectangles) less a run that
# faults at once (start count 0), divided by 32767.  With a limit as the
# second argument, fails when the cost exceeds it.
#
# usage: bench/rectangle_cost.sh build/7-3 [limit]
set -eu
program=$1
limit=${2:-}

instructions() {
    printf "$1" | valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" 2>&1 >/dev/null |
        sed -n 's/.*Collected : //p'
}

deep=$(instructions '1\n0\n')
fault=$(instructions '0\n0.01\n')
cost=$(echo "$deep $fault" | awk '{ printf "%.1f", ($1 - $2) / 32767 }')
echo "$program: deep run $deep, faulting run $fault instructions: $cost per rectangle"
if [ -n "$limit" ]; then
    echo "$cost $limit" | awk '{ exit !($1 <= $2) }' || { echo "more than $limit per rectangle" >&2; exit 1; }
fi
