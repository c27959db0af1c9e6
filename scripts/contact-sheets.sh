#!/usr/bin/env bash
# Renders what a player sees into contact sheets under BUILD/sheets/, for a person to look at:
#   windows-<lang>.png   every window of the interface, alone, in that language
#                        (tervolin-tool ui)
#   moments-<lang>.png   a first start, the title, the mode choice, the instructions, the first
#                        tutorial popup, the game menu and its Main Menu question (the game's
#                        scripted mode), then a group's total and combo word, the level won, the
#                        map and a level lost on boards posed for them (tervolin-tool moments)
# for English, German and Russian.
#   scripts/contact-sheets.sh [BUILD]
# BUILD defaults to build/ and must hold the game, the tool and game.zxc. Needs ImageMagick.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
game=$build/tervolin tool=$build/tools/tervolin-tool archive=$build/game.zxc
for file in "$game" "$tool" "$archive"; do
  [ -e "$file" ] || { echo "no $file: build the game, the tool and its data first" >&2; exit 2; }
done
command -v montage >/dev/null || { echo "montage (ImageMagick) is missing" >&2; exit 2; }
out=$build/sheets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Every window but the never-shown text holder, in the order of the description.
windows=$(grep -o '<o c="TKelForm"><p n="Name">W[A-Za-z]*' "$root/data/archive/Tervolin.li" |
  sed 's/.*>//' | grep -v '^WResource$')

sheet() {  # NAME TITLE FILES...
  local name=$1 title=$2
  shift 2
  montage -label '%t' "$@" -tile 5x -geometry 400x300+6+6 -background '#202020' \
    -fill '#e0e0e0' -pointsize 14 -title "$title" "$out/$name.png"
  echo "$out/$name.png"
}

for entry in enu_0:en_GB deu_1:de_DE rus_2:ru_RU; do
  lang=${entry%%:*} locale=${entry#*:}
  mkdir -p "$work/$lang/windows" "$work/$lang/moments" "$work/$lang/home"

  shots=()
  for window in $windows; do
    "$tool" ui "$root/data/archive/Tervolin.li" "$window" "$work/$lang/windows/$window.png" \
      --lang "$root/data/lng/$lang.lng" --archive "$archive" >/dev/null
    shots+=("$work/$lang/windows/$window.png")
  done
  sheet "windows-$lang" "Windows ($lang)" "${shots[@]}"

  cat >"$work/first-minutes.script" <<'SCRIPT'
wait-top WYourName 5000
wait 300
shot 01-first-start
type Ada
press WYourName_BOk
wait-top WTitle 2000
wait 300
shot 02-title
press WTitle_BStartGame
wait-top WSelectGameMode 2000
wait 300
shot 03-mode
press WSelectGameMode_BAction
wait-top WInstructions 5000
wait 300
shot 04-instructions
press WInstructions_TFPlay_BPlay
wait-top WTutorialSelect 5000
wait 300
shot 05-tutorial
key Escape
wait-top WGameMenu 1000
wait 300
shot 06-game-menu
press WGameMenu_BMainMenu
wait-top WExitToMainMenu 1000
wait 300
shot 07-main-menu-question
SCRIPT
  LANG=$locale.UTF-8 LC_ALL= LC_MESSAGES= TERVOLIN_HOME=$work/$lang/home \
    "$game" --script "$work/first-minutes.script" --headless --frames "$work/$lang/moments" \
    >"$work/$lang/script.log" 2>&1 || { cat "$work/$lang/script.log" >&2; exit 1; }
  LANG=$locale.UTF-8 LC_ALL= LC_MESSAGES= "$tool" moments "$archive" "$work/$lang/posed"
  number=8
  for name in win-total win-combo win-banner map level-lost; do
    cp "$work/$lang/posed/$name.png" "$work/$lang/moments/$(printf '%02d' $number)-$name.png"
    number=$((number + 1))
  done
  sheet "moments-$lang" "Moments ($lang)" "$work/$lang/moments"/*.png
done
