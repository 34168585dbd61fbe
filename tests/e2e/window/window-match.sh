#!/usr/bin/env bash
# window-match.sh <game folder> -- runs the real engine of <game folder> in a window on a
# virtual X screen, starts a versus match with key presses sent to that window, lets the
# round begin, records the frames with the engine's continuous capture (F12 with the
# start key held) for a while, then ends the engine. Prints "capture <md5> <file>" for
# every picture taken. Exits 77 when no virtual X screen or key sender is installed.
set -u
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || exit 77
if [ -z "${QM_E2E_IN_XVFB:-}" ]; then
  QM_E2E_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 640x480x24" "$0" "$@"
fi
folder=$1
cd "$folder" || exit 2
mkdir -p capture
unset SDL_VIDEODRIVER  # the real X window, not the dummy driver
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
./quellmoth &
engine=$!
trap 'kill -9 $engine 2>/dev/null' EXIT

window=$(timeout 20 xdotool search --sync --name Quellmoth | head -1)
[ -n "$window" ] || { echo "no engine window"; exit 3; }
xdotool mousemove --window "$window" 20 20  # the keys go where the pointer is
# Each key is held for a few frames, so the engine's frame sees it held.
press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep 0.4; }

# Button a skips the logo and intro storyboards and does nothing on the title.
sleep 1; press z; sleep 1; press z; sleep 1; press z
sleep 1.5
press Down        # "versus"
press x           # button b chooses it
sleep 1.5         # the select screen fades in
press x           # side 1 takes its cell (harrier) in palette 2, and owns the stage choice
press Right       # the first stage rather than a random one
press x
press KP_Divide   # side 2 (key set 1, button b) takes its cell (kestrel)
sleep 4           # the versus screen
sleep 7           # the intro, the round and fight announcements, then the fighters stand
xdotool keydown w; press F12; xdotool keyup w   # continuous capture on
sleep 3
xdotool keydown w; press F12; xdotool keyup w   # and off again
sleep 0.5
kill -9 $engine
wait $engine 2>/dev/null
for f in capture/*.bmp; do
  [ -e "$f" ] && echo "capture $(md5sum < "$f" | cut -d' ' -f1) $f"
done
exit 0
