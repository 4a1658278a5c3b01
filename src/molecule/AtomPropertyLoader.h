#pragma once

#include "molecule/KAtomProperty.h"

#include <functional>

class KStr;

// Fills the element table from the settings file atoms.ini, section
// "[ATOMS]": "Default_R"/"Default_C" for every element, "LinkPoint_R"/
// "LinkPoint_C" for the link point, "Atom_<n>_R"/"Atom_<n>_C" for element n
// (1-111). An empty path means atoms.ini beside the program, or, when there
// is none, the one in the installed data folder. A missing file leaves every
// element with the built-in default (black, radius 200). Always returns true.
//
// The file may add, under the same three prefixes, a ball radius ("_B", what
// the ball modes draw instead of half the radius) and a covalent radius
// ("_V", what bonds by distance go by), and "Stick_R", the radius of
// single-bond cylinders. Each added radius must be a number above 0; where
// an element names none it takes the default's, and a file without them
// draws as it always did.
bool loadAtomProperties(const KStr& path);

// One element's record from its radius text (a decimal number) and its colour
// text ("red,green,blue"; blanks around the parts and quotes around a part
// are dropped; each part keeps its low eight bits). The tag is 0.
KAtomProperty parseAtomProperty(const KStr& radiusText, const KStr& colourText);

namespace quill {

// Looks a key up in the "[ATOMS]" section; true and the value when found.
using AtomSettingLookup = std::function<bool(const KStr& key, KStr& value)>;

// The filling rules of loadAtomProperties over any source of settings: the
// table is sized afresh, the default goes to every used slot, then the link
// point and each element named by an "_R" key get their own record. A "_C"
// key that is missing reuses the colour text read last. The added radii
// ("_B", "_V") are looked up for every record, the default's standing for
// those not named.
void fillElementTable(const AtomSettingLookup& lookup);

} // namespace quill
