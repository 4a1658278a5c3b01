#pragma once

#include <cstdint>

namespace quill {

// Bond types as the readers store them in KBondInfo::bondType: character codes.
enum class BondType : int32_t {
    Unknown = 0,
    Aromatic = 'a', // also what a PDB salt-bridge field gives
    Double = 'd',
    Single = 's',
    Triple = 't',
};

} // namespace quill

// One bond: the 1-based indices of its two atoms and its type (a quill::BondType
// value). Indices are stored as the reader produced them and may name no atom;
// consumers check them against 1..atom count.
struct KBondInfo {
    int32_t atom1 = 0;
    int32_t atom2 = 0;
    int32_t bondType = 0;
};

static_assert(sizeof(KBondInfo) == 12);
