#!/bin/bash
# Start-up of TURFCLASH against a bare Qt program with one full-screen window, both under one
# Xvfb of 1920 x 1080, started alternately RUNS times (default 10). For each start: the peak
# memory (VmHWM) and the processor time its threads used (schedstat, in nanoseconds) once the
# first window is mapped and the program has gone idle. Prints every run, the medians and TURFCLASH's ratios.
#
#   bench/startup.sh [RUNS] [BUILD_DIR]      (BUILD_DIR default: build)
set -u
RUNS=${1:-10}
BUILD=${2:-build}
HERE=$(cd "$(dirname "$0")/.." && pwd)
GAME=$(readlink -f "$BUILD/turfclash")
BARE=$(readlink -f "$BUILD/bench/turfclash-bare-window")
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
[ -x "$GAME" ] && [ -x "$BARE" ] || { echo "build turfclash and turfclash-bare-window in $BUILD first" >&2; exit 1; }

# A free display.
for n in $(seq 170 199); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { DISP=:$n; break; }
done
Xvfb "$DISP" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISP#:}" ] && break; sleep 0.1; done
export DISPLAY=$DISP
unset QT_QPA_PLATFORM

DATA=$(mktemp -d)
trap 'kill $XVFB 2>/dev/null; rm -rf "$DATA"' EXIT
cp "$HERE/resources/TURFCLASH Rules.txt" "$DATA/"
# Processor time of a process so far, in nanoseconds: the run time of its threads.
cpu_ns() { cat /proc/$1/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }

# Runs one program until its first window is mapped and it has gone idle; prints
# "PEAK_KB CPU_SECONDS".
measure() {
    (cd "$DATA" && exec "$1") >/dev/null 2>&1 &
    local pid=$!
    timeout 20 xdotool search --sync --onlyvisible --pid $pid >/dev/null 2>&1
    # Idle: the processor time stays the same over 300 ms.
    local last=-1 now
    for _ in $(seq 50); do
        now=$(cpu_ns $pid)
        [ "$now" = "$last" ] && break
        last=$now
        sleep 0.3
    done
    local peak
    peak=$(awk '/VmHWM/ {print $2}' /proc/$pid/status 2>/dev/null)
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    echo "$peak $(awk -v t="$now" 'BEGIN {printf "%.4f", t / 1e9}')"
}

median() { sort -n | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

: >"$DATA/bare" ; : >"$DATA/game"
echo "run  bare: peak kB  cpu s   turfclash: peak kB  cpu s"
for i in $(seq "$RUNS"); do
    b=$(measure "$BARE"); g=$(measure "$GAME")
    echo "$b" >>"$DATA/bare"; echo "$g" >>"$DATA/game"
    printf "%3d  %14s %7s   %19s %6s\n" "$i" $b $g
done
bm=$(cut -d' ' -f1 "$DATA/bare" | median); bc=$(cut -d' ' -f2 "$DATA/bare" | median)
gm=$(cut -d' ' -f1 "$DATA/game" | median); gc=$(cut -d' ' -f2 "$DATA/game" | median)
echo "median bare window: peak $bm kB, cpu $bc s"
echo "median TURFCLASH:   peak $gm kB, cpu $gc s"
awk -v a="$gm" -v b="$bm" -v c="$gc" -v d="$bc" \
    'BEGIN {printf "ratios TURFCLASH / bare: peak memory %.2f, processor time %.2f\n", a / b, c / d}'
