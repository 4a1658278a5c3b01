#!/usr/bin/env bash
# Frame times of the renderer beside RasMol's, in the same run, as ratios.
#
#   bench/rasmol-compare.sh [ROUNDS]        (default 3 rounds)
#
# Each round times RasMol (anchors/rasmol-frame-ms: spacefill, ballstick,
# wireframe) and then `quilloscope --render --frames` (Sphere, Ball+Line,
# Line+Label) on the same file and picture size, one right after the other,
# since the machines are shared and their speed drifts. The table shows the
# medians over the rounds and our time divided by RasMol's. RasMol finds bonds
# by distance for files without them; so do we in the ball and line modes
# (--bonds distance).
#
# Zoom angles make the molecules as large as RasMol draws them (pixels per
# angstrom measured from its pictures: 4.0 and 7.25 for pdb3p3w at 800x600
# and 1920x1080, 4.2 and 7.6 for the pdb1tw7 boxes), seen from the distance
# the program fits to each (83.9 A for pdb3p3w, 79.5 A for the boxes); they
# are printed with the table.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
data=${QUILL_TESTDATA:-../shared/testdata}/readers
anchor=${QUILL_RASMOL_FRAME_MS:-../shared/anchors/rasmol-frame-ms}
frames=${QUILL_FRAMES:-100}
bench/rasmol-setup.sh
scripts/build.sh release quilloscope >/dev/null
program=build/release/src/app/quilloscope
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cases=(
  # file                                     size       zoom  ours         rasmol
  "pdb3p3w.pdb                               800x600    49.8  sphere       spacefill"
  "pdb3p3w.pdb                               1920x1080  57.7  sphere       spacefill"
  "pdb3p3w.pdb                               800x600    49.8  ball-line    ballstick"
  "pdb3p3w.pdb                               1920x1080  57.7  ball-line    ballstick"
  "pdb3p3w.pdb                               800x600    49.8  line-label   wireframe"
  "pdb3p3w.pdb                               1920x1080  57.7  line-label   wireframe"
  "pdb1tw7_step3_charmm2namd.pdb             800x600    50.2  sphere       spacefill"
  "pdb1tw7_step3_charmm2namd.pdb             1920x1080  57.9  sphere       spacefill"
  "pdb1tw7_step3_charmm2namd.pdb             800x600    50.2  ball-line    ballstick"
  "pdb1tw7_step3_charmm2namd.pdb             1920x1080  57.9  ball-line    ballstick"
  "pdb1tw7_step3_charmm2namd.pdb             800x600    50.2  line-label   wireframe"
  "pdb1tw7_step3_charmm2namd.pdb             1920x1080  57.9  line-label   wireframe"
  "pdb1tw7_step3_charmm2namd_doubled_h36.pdb 800x600    50.2  sphere       spacefill"
  "pdb1tw7_step3_charmm2namd_doubled_h36.pdb 1920x1080  57.9  sphere       spacefill"
  "pdb1tw7_step3_charmm2namd_doubled_h36.pdb 800x600    50.2  ball-line    ballstick"
  "pdb1tw7_step3_charmm2namd_doubled_h36.pdb 1920x1080  57.9  ball-line    ballstick"
  "pdb1tw7_step3_charmm2namd_doubled_h36.pdb 800x600    50.2  line-label   wireframe"
  "pdb1tw7_step3_charmm2namd_doubled_h36.pdb 1920x1080  57.9  line-label   wireframe"
)

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

printf '%-42s %-10s %5s %-11s %10s %10s %6s\n' file size zoom mode ours_ms rasmol_ms ratio
for line in "${cases[@]}"; do
  read -r file size zoom mode rep <<<"$line"
  ours=()
  theirs=()
  bonds=file
  [ "$mode" != sphere ] && bonds=distance
  for ((r = 0; r < rounds; r++)); do
    theirs+=("$("$anchor" "$data/$file" "$rep" "$size" 100 1)")
    ours+=("$("$program" --render "$out/frame.bmp" --frames "$frames" --mode "$mode" \
      --bonds "$bonds" --size "$size" --zoom "$zoom" "$data/$file" |
      sed 's/.*"median_ms": \([0-9.]*\).*/\1/')")
  done
  o=$(printf '%s\n' "${ours[@]}" | median)
  t=$(printf '%s\n' "${theirs[@]}" | median)
  printf '%-42s %-10s %5s %-11s %10.2f %10.2f %6.2f\n' "$file" "$size" "$zoom" "$mode" "$o" "$t" \
    "$(awk -v o="$o" -v t="$t" 'BEGIN { print o / t }')"
done
