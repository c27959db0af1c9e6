#!/usr/bin/env bash
# Checks the shape of the level report on a part of it: the header names each model's two modes,
# the row of the level has a cell per model and mode reading "wins/5 <median>s <lowest mood>",
# and the progress line counts every game.
#   level_report_check.sh REPORT_SCRIPT TOOL ARCHIVE
set -uo pipefail
report=$1 tool=$2 archive=$3
err=$(mktemp)
trap 'rm -f "$err"' EXIT
out=$(TERVOLIN_TOOL=$tool "$report" --levels 1 --players expert,novice -j 2 "$archive" 2> "$err") ||
  { echo "the report failed: $(cat "$err")"; exit 1; }
fail() { echo "$1"; echo "$out"; exit 1; }
[ "$(sed -n 1p <<< "$out")" = "| level | expert Action | expert Relax | novice Action | novice Relax |" ] ||
  fail "wrong header"
[ "$(sed -n 2p <<< "$out")" = "|---|---|---|---|---|" ] || fail "wrong rule"
cell='[0-5]/5 ([0-9]+|-)s [0-9]+'
grep -Eq "^\| 1( \| $cell){4} \|\$" <<< "$out" || fail "wrong row"
[ "$(wc -l <<< "$out")" -eq 3 ] || fail "more rows than levels"
grep -q '20/20 games' "$err" || { echo "no progress line: $(cat "$err")"; exit 1; }
"$report" --levels 3-1 > /dev/null 2>&1 && { echo "a backwards range was taken"; exit 1; }
"$report" --players wizard > /dev/null 2>&1 && { echo "an unknown model was taken"; exit 1; }
echo "the report has its shape"
