/*
 * Stores the atoms and bonds a reader appends, with a serial-to-index map and per-atom variants
 * kept beside the atom array, and updates the centre and bounds while reading. addAtom stores the
 * atom through appendAtom, then sums its position in double and widens the bounds. endRead divides
 * those sums by boundsCount, so beginRead must come first for the centre to cover only this read's
 * atoms.
 */
#include "molecule/KMolecule.h"

#include <algorithm>
#include <cmath>
#include <new>

void KMolecule::clear() {
    atoms_.Clear();
    bonds_.Clear();
    firstAtomBySerial_.clear();
    variants_.clear();
}

// The serial index and the variants are dropped as well, so lookups and variantOf agree with the
// emptied atom array.
bool KMolecule::initAtoms(int n) {
    firstAtomBySerial_.clear();
    variants_.clear();
    if (!atoms_.Init(n))
        return false;
    try {
        firstAtomBySerial_.reserve(size_t(n));
    } catch (const std::bad_alloc&) {
        // The index then grows as it goes; nothing is lost.
    }
    return true;
}

bool KMolecule::initBonds(int n) {
    return bonds_.Init(n);
}

void KMolecule::beginRead() {
    boundsCount = 0;
    centre = {};
    sumX_ = sumY_ = sumZ_ = 0.0;
}

bool KMolecule::addAtom(const KAtomInfo& atom) {
    if (!appendAtom(atom))
        return false;
    sumX_ += atom.x;
    sumY_ += atom.y;
    sumZ_ += atom.z;
    // Until endRead the centre holds the running sums, narrowed to float from the double totals.
    centre.x = static_cast<float>(sumX_);
    centre.y = static_cast<float>(sumY_);
    centre.z = static_cast<float>(sumZ_);
    widenBounds(atom);
    ++boundsCount;
    return true;
}

bool KMolecule::addAtom(const KAtomInfo& atom, const quill::AtomVariant& variant) {
    if (!addAtom(atom))
        return false;
    // A default-variant atom needs no entry, because variantOf answers the default for every atom
    // past the vector's end.
    if (variant == quill::AtomVariant{})
        return true;
    // Only the atoms up to the last one of another variant are kept.
    try {
        // This pads the gap with defaults. With 2 entries and atom 5 arriving, the resize gives 4
        // entries (atoms 3 and 4 default), and the push makes atom 5 the fifth.
        variants_.resize(size_t(atoms_.Count()) - 1);
        variants_.push_back(variant);
    } catch (const std::bad_alloc&) {
        // The atom is kept; it only counts as of the default variant.
    }
    return true;
}

void KMolecule::widenBounds(const KAtomInfo& atom) {
    // The first atom after beginRead seeds all six bounds, so values left from an earlier molecule
    // never leak in.
    if (boundsCount == 0) {
        minX = maxX = atom.x;
        minY = maxY = atom.y;
        minZ = maxZ = atom.z;
        return;
    }
    minX = std::min(minX, atom.x);
    maxX = std::max(maxX, atom.x);
    minY = std::min(minY, atom.y);
    maxY = std::max(maxY, atom.y);
    minZ = std::min(minZ, atom.z);
    maxZ = std::max(maxZ, atom.z);
}

template <class T> bool KMolecule::appendGrowing(KLArray<T>& array, const T& value) {
    // Growing by the current capacity doubles the room; at capacity 0 the array's own step is used
    // instead.
    if (array.Count() == array.Capacity())
        array.Grow(std::max(array.Capacity(), int(array.GrowStep())));
    return array.Add(value);
}

bool KMolecule::appendAtom(const KAtomInfo& atom) {
    // Index first: when either step fails, neither must leave a trace, or a
    // later lookup would disagree with the atom array.
    const int index = atoms_.Count() + 1;
    bool indexed = false;
    try {
        // try_emplace leaves an existing entry alone, so a repeated serial keeps pointing at its
        // first atom. indexed is then false, which stops the rollback below from erasing that
        // older entry.
        indexed = firstAtomBySerial_.try_emplace(atom.serial, index).second;
    } catch (const std::bad_alloc&) {
        return false;
    }
    KAtomInfo stored = atom;
    stored.w = 1.0f;
    if (appendGrowing(atoms_, stored))
        return true;
    if (indexed)
        firstAtomBySerial_.erase(atom.serial);
    return false;
}

bool KMolecule::addBond(const KBondInfo& bond) {
    return appendGrowing(bonds_, bond);
}

int KMolecule::findAtomBySerial(int serial) const {
    const auto found = firstAtomBySerial_.find(serial);
    return found == firstAtomBySerial_.end() ? 0 : found->second;
}

void KMolecule::endRead() {
    if (boundsCount <= 0)
        return;
    // With 3 atoms summing to (3, 6, 9) the centre becomes (1, 2, 3); with no atoms it stays at
    // the zero that beginRead set.
    centre.x = static_cast<float>(sumX_ / boundsCount);
    centre.y = static_cast<float>(sumY_ / boundsCount);
    centre.z = static_cast<float>(sumZ_ / boundsCount);
}

float KMolecule::extentX() const {
    // The 2 keeps the width positive for a single atom or a flat layout: one atom gives 2.
    return std::fabs(maxX - minX) + 2.0f;
}
