#pragma once

#include "base/KLArray.h"
#include "molecule/KAtomInfo.h"
#include "molecule/KBondInfo.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quill {

// Display-mode bits of KMolecule::displayFlags; the scene builder tests them
// one by one. They combine, so they are plain bit constants.
namespace displayFlag {
inline constexpr int32_t kSpheres = 0x001;
inline constexpr int32_t kHalfRadius = 0x002;
inline constexpr int32_t kTranslucent = 0x004;
inline constexpr int32_t kVolumes = 0x008;
inline constexpr int32_t kBonds = 0x100;
inline constexpr int32_t kBondLines = 0x200;
inline constexpr int32_t kLabels = 0x400;
} // namespace displayFlag

// The six display modes as displayFlags values.
namespace displayMode {
inline constexpr int32_t kSphere = 0x001;
inline constexpr int32_t kLineLabel = 0x700;
inline constexpr int32_t kBallLine = 0x303;
inline constexpr int32_t kBallCylinder = 0x103;
inline constexpr int32_t kTranslucent = 0x305;
inline constexpr int32_t kVolume = 0x008;
} // namespace displayMode

// The centre of a molecule: the running sums of the atom positions while a
// file is read, their mean afterwards.
struct MoleculeCentre {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// Which of the overlaid copies of a structure an atom belongs to, where a
// file holds several: its model (the MODEL records of PDB files, counted
// from 1; 0 before the first or without any) and its alternate location (the
// letter of a PDB atom with alternatives; 0 for none). Atoms of different
// models, or of two different alternate locations, are never present
// together.
struct AtomVariant {
    int32_t model = 0;
    char alternateLocation = 0;

    friend bool operator==(const AtomVariant&, const AtomVariant&) = default;
};

// Whether two atoms can be present together, and so bonded.
[[nodiscard]] inline bool canMeet(const AtomVariant& a, const AtomVariant& b) {
    return a.model == b.model && (a.alternateLocation == 0 || b.alternateLocation == 0 ||
                                  a.alternateLocation == b.alternateLocation);
}

} // namespace quill

// The one loaded molecule: atoms and bonds in file order (1-based), how to
// draw them, and the centre and bounds the readers keep while adding atoms.
//
// A reader calls clear(), then (when its file opened) beginRead(), any number
// of addAtom() and addBond(), and endRead(). A reader that knows its counts
// up front calls initAtoms(n) / initBonds(n) after clear() so that the arrays
// are allocated once.
//
// Atoms enter only through this class: it keeps an index from serial to the
// first atom with that serial, which findAtomBySerial answers from in constant
// time however many CONECT-style lookups a reader makes.
class KMolecule {
public:
    KMolecule() = default;
    KMolecule(const KMolecule&) = delete;
    KMolecule& operator=(const KMolecule&) = delete;

    // Atoms 1..atoms().Count() and bonds 1..bonds().Count(), read-only.
    [[nodiscard]] const KLArray<KAtomInfo>& atoms() const { return atoms_; }
    [[nodiscard]] const KLArray<KBondInfo>& bonds() const { return bonds_; }
    [[nodiscard]] int atomCount() const { return atoms_.Count(); }
    [[nodiscard]] int bondCount() const { return bonds_.Count(); }
    // Atom 1 <= index <= atomCount(), or null.
    [[nodiscard]] const KAtomInfo* atom(int index) const { return atoms_.Get(index); }
    // Bond 1 <= index <= bondCount(), or null.
    [[nodiscard]] const KBondInfo* bond(int index) const { return bonds_.Get(index); }

    // Atom and bond counts to 0; the storage is kept. The centre and the
    // bounds are left for beginRead / the next addAtom to reset.
    void clear();
    // Empties the atoms (or bonds) and allocates room for exactly n of them.
    bool initAtoms(int n);
    bool initBonds(int n);

    // Restarts the centre sums and the bounds count; the bounds themselves
    // keep their values until the next addAtom re-seeds them.
    void beginRead();
    // Adds the position to the centre sums and the bounds, then appends the
    // atom. False (and nothing counted) when it could not be stored.
    bool addAtom(const KAtomInfo& atom);
    // addAtom for an atom of one of several overlaid copies (see AtomVariant).
    bool addAtom(const KAtomInfo& atom, const quill::AtomVariant& variant);
    // Whether any atom belongs to another copy than the default one.
    [[nodiscard]] bool hasVariants() const { return !variants_.empty(); }
    // The copy atom 1 <= index <= atomCount() belongs to (the default for
    // atoms added without one).
    [[nodiscard]] quill::AtomVariant variantOf(int index) const {
        if (index < 1 || size_t(index) > variants_.size())
            return {};
        return variants_[size_t(index) - 1];
    }
    // Appends a copy with w = 1.0, without touching centre or bounds.
    bool appendAtom(const KAtomInfo& atom);
    bool addBond(const KBondInfo& bond);
    // The index of the first atom with this serial, or 0.
    [[nodiscard]] int findAtomBySerial(int serial) const;
    // Turns the centre sums into the mean position (when any atom was added).
    void endRead();

    void setDisplayFlags(int flags) { displayFlags = flags; }
    // |maxX - minX| + 2: the width the camera is fitted to.
    [[nodiscard]] float extentX() const;

    int32_t displayFlags = quill::displayMode::kSphere;
    quill::MoleculeCentre centre;
    // Atoms added through addAtom since the last beginRead.
    int32_t boundsCount = 0;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;
    int32_t labelSize = 18;

private:
    void widenBounds(const KAtomInfo& atom);
    // Grows an array by its own size when full, so that appending one by one
    // stays linear; the fixed step of the array is the fallback.
    template <class T> static bool appendGrowing(KLArray<T>& array, const T& value);

    KLArray<KAtomInfo> atoms_;
    KLArray<KBondInfo> bonds_;
    // The variants of atoms 1..variants_.size(); empty for files without
    // overlaid copies. Atoms past its end have the default variant.
    std::vector<quill::AtomVariant> variants_;
    // serial -> index of the first atom with that serial.
    std::unordered_map<int32_t, int32_t> firstAtomBySerial_;
    // The centre is summed in double: float sums of many atoms lose digits.
    double sumX_ = 0.0;
    double sumY_ = 0.0;
    double sumZ_ = 0.0;
};
