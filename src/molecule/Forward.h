#pragma once

// Forward declarations of the molecule layer, for headers that only pass these
// types by pointer or reference.

struct KAtomInfo;
struct KBondInfo;
struct KAtomProperty;
class KMolecule;
