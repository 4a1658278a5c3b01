#include "scene/SceneBuilder.h"

#include "base/KStr.h"
#include "molecule/DistanceBonds.h"
#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"
#include "scene/KScene3D.h"

#include <cstdint>
#include <string_view>

namespace {

namespace flag = quill::displayFlag;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int16_t kTranslucentPercent = 50;
// Above this many atoms labels shrink to 70 % so that they crowd less.
constexpr int kAtomsBeforeSmallLabels = 80;
constexpr double kSmallLabelFactor = 0.7;
constexpr int kLabelFont = 0;
constexpr int kLabelAlign = 0;
constexpr int kVolumeSlot = 0;
constexpr int kVolumeType = 1;
// Distance of double, triple and segmented bond lines from the bond axis.
constexpr float kBondLineOffset = 0.1f;
// Segmented (aromatic-style) bonds: two lines across the bond, in pieces.
constexpr int kSegmentedPieces = 20;
constexpr int kSegmentedStartAngle = 90;
constexpr int kCylinderStep = 10;

// The three materials of one build. The atom material is shared by every
// atom and bond of the build: bits once set in it stay set.
struct BuildMaterials {
    KColor3 atom;
    KColor3 dark;
    KColor3 label;

    BuildMaterials() {
        dark.flags = KColor3::kPresent;
        label.flags = KColor3::kPresent;
        label.colour = kWhite;
        label.pointParam = kWhite;
    }
};

char toLowerAscii(char letter) {
    return (letter >= 'A' && letter <= 'Z') ? char(letter - 'A' + 'a') : letter;
}

// The label of an element code: the letter alone, or the first letter and the
// second in lower case (FE gives Fe); no text for code 0.
KStr labelText(int32_t elementCode) {
    const auto first = static_cast<char>((elementCode >> 8) & 0xFF);
    const auto second = static_cast<char>(elementCode & 0xFF);
    KStr label;
    if (first == 0) {
        if (second != 0)
            label.AppendText(std::string_view(&second, 1));
        return label;
    }
    const char letters[2] = {first, toLowerAscii(second)};
    // A zero second byte gives no second character.
    label.AppendText(std::string_view(letters, letters[1] == 0 ? 1 : 2));
    return label;
}

// Cylinder radius factor of a bond type: a single bond's is kSingleBondFactor.
constexpr float kSingleBondFactor = 0.1f;
float bondRadiusFactor(int32_t bondType) {
    switch (static_cast<quill::BondType>(bondType)) {
    case quill::BondType::Aromatic:
        return 0.5f;
    case quill::BondType::Double:
        return 0.2f;
    case quill::BondType::Triple:
        return 0.3f;
    default:
        return kSingleBondFactor;
    }
}

class SceneBuild {
public:
    SceneBuild(const KMolecule& molecule, KScene3D& scene, const quill::BuildOptions& options)
        : molecule_(molecule), scene_(scene), options_(options) {}

    void run() {
        scene_.Clear();
        const int atoms = molecule_.atomCount();
        if (atoms > 0 && has(flag::kHalfRadius))
            scale_ = 0.5f;
        labelSize_ = molecule_.labelSize;
        if (atoms > kAtomsBeforeSmallLabels)
            labelSize_ = static_cast<int>(labelSize_ * kSmallLabelFactor);
        for (int i = 1; i <= atoms; ++i) {
            if (const KAtomInfo* atom = molecule_.atom(i))
                addAtom(*atom);
        }
        if (!has(flag::kBonds))
            return;
        for (int j = 1; j <= molecule_.bondCount(); ++j) {
            if (const KBondInfo* bond = molecule_.bond(j))
                addBond(*bond);
        }
        if (options_.bonds == quill::BondSource::FileAndDistance)
            for (const KBondInfo& bond : quill::findBondsByDistance(molecule_))
                addBond(bond);
    }

private:
    [[nodiscard]] bool has(int32_t bit) const { return (molecule_.displayFlags & bit) != 0; }

    [[nodiscard]] KVector4 centred(const KAtomInfo& atom) const {
        const quill::MoleculeCentre& centre = molecule_.centre;
        return {atom.x - centre.x, atom.y - centre.y, atom.z - centre.z, 1.0f};
    }

    void useColour(uint32_t colour) {
        materials_.atom.flags |= KColor3::kPresent;
        materials_.atom.colour = colour;
        materials_.atom.pointParam = colour;
    }

    void addAtom(const KAtomInfo& atom) {
        const KVector4 position = centred(atom);
        const KAtomProperty property = lookupAtomProperty(atomicNumberOf(atom.element));
        const float radius = atomRadius(property);
        if (has(flag::kSpheres)) {
            useColour(property.colour);
            if (has(flag::kTranslucent))
                materials_.atom.setTranslucent(kTranslucentPercent);
            scene_.AddSphere(position, radius, materials_.atom);
        }
        if (has(flag::kVolumes)) {
            useColour(property.colour);
            scene_.AddVolumeBox(position, {radius, 0, 0, 1}, {0, radius, 0, 1}, {0, 0, radius, 1},
                                materials_.atom, kVolumeSlot, kVolumeType);
        }
        if (has(flag::kLabels)) {
            scene_.AddLabel(position, materials_.label, labelText(atom.element), kLabelFont,
                            labelSize_, kLabelAlign);
        }
    }

    // The radius an atom is drawn with: the element's, halved in the ball
    // modes, unless the element table gives a ball radius for them.
    [[nodiscard]] float atomRadius(const KAtomProperty& property) const {
        if (has(flag::kHalfRadius) && property.ballRadius > 0.0f)
            return property.ballRadius;
        return property.radius * scale_;
    }

    // A bond cylinder's radius: the stick radius of the element table for a
    // single bond, the other types keeping their ratio to it; without a
    // stick radius, the type's factor of half the display scale.
    [[nodiscard]] float cylinderRadius(int32_t bondType) const {
        const float factor = bondRadiusFactor(bondType);
        if (const float stick = stickRadius(); stick > 0.0f)
            return stick * (factor / kSingleBondFactor);
        return factor * 0.5f * scale_;
    }

    [[nodiscard]] bool namesAnAtom(int32_t index) const {
        return index >= 1 && index <= molecule_.atomCount();
    }

    void addBond(const KBondInfo& bond) {
        if (!namesAnAtom(bond.atom1) || !namesAnAtom(bond.atom2))
            return;
        const KVector4 from = centred(*molecule_.atom(bond.atom1));
        const KVector4 to = centred(*molecule_.atom(bond.atom2));
        useColour(kWhite);
        if (!has(flag::kBondLines)) {
            scene_.AddCylinder(from, to, cylinderRadius(bond.bondType), materials_.atom,
                               kCylinderStep);
            return;
        }
        switch (static_cast<quill::BondType>(bond.bondType)) {
        case quill::BondType::Single:
            scene_.AddSegment(from, to, materials_.atom);
            break;
        case quill::BondType::Double:
            scene_.AddBondLines(from, to, kBondLineOffset, 2, materials_.atom);
            break;
        case quill::BondType::Triple:
            scene_.AddBondLines(from, to, kBondLineOffset, 3, materials_.atom);
            break;
        default:
            // One line white throughout, the other alternating dark and white.
            scene_.AddSegmentedLines(from, to, kBondLineOffset, 2, kSegmentedStartAngle,
                                     kSegmentedPieces, materials_.atom, materials_.dark,
                                     materials_.atom, materials_.atom);
            break;
        }
    }

    const KMolecule& molecule_;
    KScene3D& scene_;
    const quill::BuildOptions& options_;
    BuildMaterials materials_;
    float scale_ = 1.0f;
    int labelSize_ = 0;
};

} // namespace

void buildScene(const KMolecule& molecule, KScene3D& scene, const quill::BuildOptions& options) {
    SceneBuild(molecule, scene, options).run();
}
