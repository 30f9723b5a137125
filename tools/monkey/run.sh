#!/usr/bin/env bash
# A seeded random-action run of the editor in a real window: clicks, drags,
# double-clicks and key presses at random places, in English and the shipped
# languages, on a filled template. The run fails when the editor dies of a
# signal (a crash); a clean exit (an Exit the monkey chose) starts it again.
#
#   tools/monkey/run.sh [ACTIONS] [SEED]      default 3000 actions, seed 1
#
# Run from the repository after a build; it starts its own virtual display
# (xvfb-run) and keeps everything it writes in a temporary home folder.
# Needs xvfb-run and xdotool (the test packages of setup.sh).
set -uo pipefail
if [ -z "${MONKEY_INSIDE_X:-}" ]; then
  export MONKEY_INSIDE_X=1
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$@"
fi
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
actions=${1:-3000}
RANDOM=${2:-1}
bin=build/bin
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home FOTELLE_CONFIG_DIR=$home/cfg FOTELLE_DATA_DIR=$home/data QT_QPA_PLATFORM=xcb
mkdir -p "$home/cfg"
photos=("$bin"/Photos/*.jpg)
"$bin/fotelle-cli" fill "$bin/template/Birthday/balloons and cake.fcg" "$home/p.fcg" \
  "${photos[0]}" "${photos[1]}" "${photos[2]}" >/dev/null 2>&1
languages=(-1 0 1)

start() {
  printf '[Language]\nindex=%s\n' "${languages[$((RANDOM % ${#languages[@]}))]}" >"$home/cfg/cfg.ini"
  "$bin/fotelle" "$home/p.fcg" >>"$home/editor.log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    window=$(xdotool search --pid "$pid" --onlyvisible --name Fotelle 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the editor showed no window"; exit 1; }
  xdotool windowsize "$window" 1300 850 windowmove "$window" 0 0
}

keys=(ctrl+z ctrl+y ctrl+r ctrl+c ctrl+v ctrl+x ctrl+a Delete Escape Escape Return Tab
      Left Right Up Down ctrl+i ctrl+o ctrl+h ctrl+f a b space BackSpace F1 alt+f alt+e alt+d)
start
for ((n = 1; n <= actions; n++)); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    code=$?
    if [ "$code" -ge 128 ]; then
      echo "action $n: the editor died of signal $((code - 128)) (seed ${2:-1})"
      tail -20 "$home/editor.log"
      exit 1
    fi
    start  # it was closed by an action: start again
  fi
  x=$((RANDOM % 1300)) y=$((RANDOM % 850))
  case $((RANDOM % 10)) in
    0 | 1 | 2) xdotool mousemove "$x" "$y" click 1 ;;
    3) xdotool mousemove "$x" "$y" click --repeat 2 1 ;;
    4) xdotool mousemove "$x" "$y" click 3 ;;
    5)
      tx=$((x + RANDOM % 200 - 100)) ty=$((y + RANDOM % 200 - 100))
      xdotool mousemove "$x" "$y" mousedown 1 mousemove $((tx < 0 ? 0 : tx)) $((ty < 0 ? 0 : ty)) \
        mouseup 1
      ;;
    *) xdotool key "${keys[$((RANDOM % ${#keys[@]}))]}" ;;
  esac
  sleep 0.02
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
echo "$actions actions, no crash (seed ${2:-1})"
