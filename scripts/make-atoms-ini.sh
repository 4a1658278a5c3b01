#!/usr/bin/env bash
# Writes data/atoms.ini, the element colours and radii the viewer ships with,
# from a table of element data (tab-separated: Z, symbol, name, van der Waals
# radius in Angstrom, covalent radius, red, green, blue).
#   usage: scripts/make-atoms-ini.sh [ELEMENTS.TSV]   (default ../shared/data/elements.tsv)
# Run it once when the table changes and commit the result; the program never
# reads the table itself.
set -euo pipefail
cd "$(dirname "$0")/.."
table=${1:-../shared/data/elements.tsv}
out=data/atoms.ini

awk -F'\t' '
BEGIN {
  print "; Element colours and radii of Molecule Quilloscope."
  print "; Written by scripts/make-atoms-ini.sh: change the script, not this file."
  print ";"
  print "; Atom_<n>_R is the van der Waals radius of element n in Angstrom, Atom_<n>_C"
  print "; its colour as red, green, blue (0 to 255). Carbon is a lighter grey than"
  print "; usual so that it reads on a black background."
  print ";"
  print "; Atom_<n>_B is the radius of its ball in the ball modes (a quarter of the van"
  print "; der Waals radius, so that bonds show between the balls; without it a ball"
  print "; is half the radius), Atom_<n>_V its covalent radius, which bonds found by"
  print "; distance go by. Stick_R is the radius of single-bond cylinders; the other"
  print "; bond types keep their ratio to it."
  print "[ATOMS]"
  print "Stick_R=0.15"
  print "; elements the program does not know (no covalent radius: they bond by"
  print "; distance with nothing)"
  print "Default_R=1.50"
  print "Default_C=255,20,147"
  print "Default_B=" ball(1.50)
  print "; link points"
  print "LinkPoint_R=0.50"
  print "LinkPoint_C=0,255,0"
  print "LinkPoint_B=" ball(0.50)
}
function ball(radius) { return sprintf("%.3f", radius / 4) }
/^#/ { next }
$1 >= 1 && $1 <= 111 {
  red = $6; green = $7; blue = $8
  if ($1 == 6) { red = 144; green = 144; blue = 144 }
  printf "; %d %s %s\n", $1, $2, $3
  printf "Atom_%d_R=%s\n", $1, $4
  printf "Atom_%d_C=%d,%d,%d\n", $1, red, green, blue
  printf "Atom_%d_B=%s\n", $1, ball($4)
  printf "Atom_%d_V=%s\n", $1, $5
  count++
}
END {
  if (count != 111) {
    print "make-atoms-ini: expected elements 1-111, found " count > "/dev/stderr"
    exit 1
  }
}' "$table" > "$out.tmp"
mv "$out.tmp" "$out"
echo "wrote $out"
