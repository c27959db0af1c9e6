#!/usr/bin/env bash
# Plays the levels of an archive with the level bot as each player model (expert, casual,
# novice), for seeds 1 to 5 in Action and in Relax mode, in parallel, and prints a Markdown
# table: per level and model and mode, the games won, the median game seconds of the games won
# and the lowest mood the Pharaoh reached in any of them.
#   scripts/level-report.sh [--levels A-B] [--players LIST] [-j N] [ARCHIVE]
# --levels runs levels A to B (or one level A) of 1-41, --players a comma-separated part of
# "expert,casual,novice", -j N runs N games at once (the number of cores unless given). ARCHIVE
# defaults to build/game.zxc; the bot is build/tools/tervolin-tool unless TERVOLIN_TOOL names
# another. A progress line on standard error counts the games played.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() { echo "usage: $0 [--levels A-B] [--players LIST] [-j N] [ARCHIVE]" >&2; exit 2; }

first=1 last=41 players=expert,casual,novice jobs=$(nproc) archive=$root/build/game.zxc
while [ $# -gt 0 ]; do
  case $1 in
    --levels)
      [ $# -ge 2 ] || usage
      if [[ $2 =~ ^([0-9]+)-([0-9]+)$ ]]; then first=${BASH_REMATCH[1]} last=${BASH_REMATCH[2]}
      elif [[ $2 =~ ^[0-9]+$ ]]; then first=$2 last=$2
      else usage; fi
      shift 2 ;;
    --players)
      [ $# -ge 2 ] && [[ $2 =~ ^(expert|casual|novice)(,(expert|casual|novice))*$ ]] || usage
      players=$2; shift 2 ;;
    -j)
      [ $# -ge 2 ] && [[ $2 =~ ^[1-9][0-9]*$ ]] || usage
      jobs=$2; shift 2 ;;
    -*) usage ;;
    *) archive=$1; shift ;;
  esac
done
[ "$first" -ge 1 ] && [ "$first" -le "$last" ] || usage
players=${players//,/ }
export ARCHIVE=$archive
export TOOL=${TERVOLIN_TOOL:-$root/build/tools/tervolin-tool}
export RESULTS
RESULTS=$(mktemp -d)
trap 'rm -rf "$RESULTS"' EXIT
[ -x "$TOOL" ] || { echo "no bot at $TOOL: build tervolin-tool first" >&2; exit 2; }
[ -f "$ARCHIVE" ] || { echo "no archive at $ARCHIVE" >&2; exit 2; }

# One game per line "LEVEL PLAYER MODE SEED", the slowest players first so the last games to
# finish are short ones; each writes the bot's lines into its own file and says "done".
total=0
runs=$(
  for player in novice casual expert; do
    [[ " $players " == *" $player "* ]] || continue
    for level in $(seq "$last" -1 "$first"); do
      for mode in action relax; do
        for seed in 1 2 3 4 5; do echo "$level $player $mode $seed"; done
      done
    done
  done
)
total=$(wc -l <<< "$runs")
done_count=0
while read -r _; do
  done_count=$((done_count + 1))
  printf '\r%d/%d games' "$done_count" "$total" >&2
done < <(xargs -P "$jobs" -L 1 sh -c \
  '"$TOOL" bot "$ARCHIVE" "$0" --player "$1" --mode "$2" --seed "$3" --limit-s 3600 \
     > "$RESULTS/$0-$1-$2-$3" 2>&1; echo done' <<< "$runs")
echo >&2

# The median of the numbers on standard input (the lower middle one for an even count).
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
# The lowest of the numbers on standard input.
lowest() { sort -n | head -n 1 | grep . || echo -; }

header="| level"
rule="|---"
for player in $players; do
  for mode in Action Relax; do header="$header | $player $mode"; rule="$rule|---"; done
done
echo "$header |"
echo "$rule|"
for level in $(seq "$first" "$last"); do
  row="| $level"
  for player in $players; do
    for mode in action relax; do
      files=("$RESULTS/$level-$player-$mode"-*)
      won=$(grep -l '^result=won' "${files[@]}" 2>/dev/null || true)
      wins=$(grep -c . <<< "$won" || true)
      [ -n "$won" ] || wins=0
      seconds=$( [ -n "$won" ] && grep -ho 'game-s=[0-9]*' $won | cut -d= -f2 | median || echo -)
      mood=$(grep -ho 'lowest-mood=[0-9]*' "${files[@]}" | cut -d= -f2 | lowest)
      row="$row | $wins/5 ${seconds}s $mood"
    done
  done
  echo "$row |"
done
