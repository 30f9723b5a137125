#!/usr/bin/env bash
# On a virtual X display (run it under xvfb-run): starts EDITOR on PROJECT,
# waits until its main window shows the project (found by its title), then
# quits it as a user does, with File > Exit, and waits until it has ended.
#   run_editor.sh EDITOR PROJECT LOG
# Exit status: 0 the window showed and the editor quit cleanly; 1 no window
# within a minute; 2 it ended by itself; 3 it did not quit when asked; 4 it
# quit with a failure.
set -u
editor_program=$1
project=$2
log=$3
title=$(basename "$project" | sed 's/[.]/\\./g')

"$editor_program" "$project" >"$log" 2>&1 &
editor=$!
# Polls a condition ten times a second, for at most $1 tenths.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
running() { kill -0 "$editor" 2>/dev/null; }
window_shown() {
  running || return 0  # no use waiting
  window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
menu_open() {
  xdotool search --onlyvisible --class fotelle 2>/dev/null | grep -qvx "$window"
}

window=""
wait_for 600 window_shown
if ! running; then wait "$editor"; exit 2; fi
if [ -z "$window" ]; then kill -KILL "$editor"; exit 1; fi
# The File menu is the menu bar's first; E&xit is its item.
xdotool mousemove --window "$window" 20 8 click 1
wait_for 100 menu_open && xdotool key x
if ! wait_for 100 bash -c "! kill -0 $editor 2>/dev/null"; then
  kill -KILL "$editor"
  exit 3
fi
wait "$editor" || exit 4
