#!/usr/bin/env bash
# ROUNDS rounds of all 28 levels autoplayed from a new player: the save must read back
# at level 28 × ROUNDS + 1 with 50 coins for each finished level; with more than one
# round, the memory after the last round must be within 5 % of the memory after the
# first.
set -euo pipefail
chorechamp=$1
rounds=$2
levels=$((28 * rounds))
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$chorechamp" save set "$dir/gamesave.save" >/dev/null
"$chorechamp" autoplay --levels "1-$levels" --memory --data-dir "$dir" > "$dir/progress.txt" || {
  echo "autoplay failed:"; tail -3 "$dir/progress.txt"; exit 1; }
played=$(grep -c '^level .* finished ' "$dir/progress.txt")
[ "$played" -eq "$levels" ] || { echo "$played levels finished, not $levels"; exit 1; }
shown=$("$chorechamp" save show "$dir/gamesave.save")
echo "$shown"
grep -q "\"currentLevel\":$((levels + 1)),\"money\":$((levels * 50))," <<<"$shown" || {
  echo "the save is not at level $((levels + 1)) with $((levels * 50)) coins"; exit 1; }
mapfile -t memory < <(sed -n 's/^memory after level [0-9]*: \([0-9]*\) KiB resident$/\1/p' "$dir/progress.txt")
[ "${#memory[@]}" -eq "$rounds" ] || { echo "expected $rounds memory readings, got ${#memory[@]}"; exit 1; }
first=${memory[0]}
last=${memory[$((rounds - 1))]}
echo "resident after round 1: $first KiB, after round $rounds: $last KiB"
awk -v a="$first" -v b="$last" 'BEGIN { exit !(b <= a * 1.05) }' || { echo "memory grew by more than 5 %"; exit 1; }
