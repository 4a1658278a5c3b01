#include "molecule/DistanceBonds.h"

#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace quill {
namespace {

using distancebonds::kBondTolerance;
using distancebonds::kMostAtomsPerCell;
using distancebonds::kShortestBond;

constexpr int kHydrogen = 1;
constexpr float kShortestSquared = kShortestBond * kShortestBond;
// Cell coordinates are kept within this, so that a neighbour's never
// overflows; atoms farther out share the outermost cells.
constexpr double kFarthestCell = double(1 << 30);
// Most atoms of a structure have the covalent radius of this share of them
// or a smaller one: the cells are sized for bonds between those.
constexpr double kCommonShare = 0.98;
// The atoms with a larger radius search this many cells around them at
// most: the cells are made wider where they would search further.
constexpr float kWidestSearch = 4.0f;
// Cells are a little wider than the longest bond they are made for, for its
// rounding.
constexpr float kCellMargin = 1.0001f;

// What bonding needs of an element, and how many atoms of it take part.
struct Bonding {
    float covalentRadius = 0.0f;
    bool hydrogen = false;
    size_t atoms = 0;
};

// The element table read once per element code a file uses, with the last
// few codes met at hand.
class BondingByElement {
public:
    Bonding& operator[](int32_t elementCode) {
        Recent& recent = recent_[(uint32_t(elementCode) ^ (uint32_t(elementCode) >> 8)) % 16];
        if (recent.element && recent.code == elementCode)
            return *recent.element;
        // Nodes of an unordered map stay where they are.
        const auto [place, added] = known_.try_emplace(elementCode);
        if (added) {
            const int slot = atomicNumberOf(elementCode);
            const float radius = lookupAtomProperty(slot).covalentRadius;
            place->second = {std::isfinite(radius) ? radius : 0.0f, slot == kHydrogen, 0};
        }
        recent = {elementCode, &place->second};
        return place->second;
    }

    // How many atoms take part with each covalent radius.
    [[nodiscard]] std::map<float, size_t> AtomsByRadius() const {
        std::map<float, size_t> atoms;
        for (const auto& [code, element] : known_)
            if (element.atoms > 0)
                atoms[element.covalentRadius] += element.atoms;
        return atoms;
    }

private:
    struct Recent {
        int32_t code = 0;
        Bonding* element = nullptr;
    };
    std::array<Recent, 16> recent_{};
    std::unordered_map<int32_t, Bonding> known_;
};

// Whether an atom takes part: an element with a covalent radius, a finite
// position.
bool takesPart(const KAtomInfo& atom, const Bonding& element) {
    return element.covalentRadius > 0.0f && std::isfinite(atom.x) && std::isfinite(atom.y) &&
           std::isfinite(atom.z);
}

int64_t cellOf(float coordinate, double cellsPerUnit) {
    const double cell =
        std::clamp(double(coordinate) * cellsPerUnit, -kFarthestCell, kFarthestCell);
    // Rounded down: truncation, one less below zero.
    const auto truncated = int64_t(cell);
    return double(truncated) > cell ? truncated - 1 : truncated;
}

// The neighbours of a cell that come after it: with the cell itself they
// meet every pair of neighbouring cells once.
constexpr std::array<std::array<int32_t, 3>, 13> kLaterNeighbours = {{
    {1, 0, 0},
    {-1, 1, 0},
    {0, 1, 0},
    {1, 1, 0},
    {-1, -1, 1},
    {0, -1, 1},
    {1, -1, 1},
    {-1, 0, 1},
    {0, 0, 1},
    {1, 0, 1},
    {-1, 1, 1},
    {0, 1, 1},
    {1, 1, 1},
}};

// Four floats, and four masks, measured at once.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

// An atom as the search reads it: where it is and its covalent radius.
struct Point {
    float x, y, z, radius;
};

// A pair of atoms (0-based, first < second).
struct Pair {
    int32_t first;
    int32_t second;
};

uint64_t pairKey(int32_t a, int32_t b) {
    return uint64_t(uint32_t(std::min(a, b))) << 32 | uint32_t(std::max(a, b));
}

// The box around some atoms: their positions and models.
struct Bounds {
    std::array<float, 3> low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::max()};
    std::array<float, 3> high{std::numeric_limits<float>::lowest(),
                              std::numeric_limits<float>::lowest(),
                              std::numeric_limits<float>::lowest()};
    int32_t lowModel = std::numeric_limits<int32_t>::max();
    int32_t highModel = std::numeric_limits<int32_t>::min();
    size_t atoms = 0;

    void Add(const KAtomInfo& atom, int32_t model) {
        const std::array<float, 3> at = {atom.x, atom.y, atom.z};
        for (size_t d = 0; d < 3; ++d) {
            low[d] = std::min(low[d], at[d]);
            high[d] = std::max(high[d], at[d]);
        }
        lowModel = std::min(lowModel, model);
        highModel = std::max(highModel, model);
        ++atoms;
    }
};

// Atoms sorted into the cells of one size, cell by cell. Cells are numbered
// in (model, z, y, x) order over the box that holds them all, with a row of
// empty cells around it, and kept in slots by that number: neighbouring
// cells lie near each other in memory, and a neighbour's slot is the cell's
// slot plus a fixed step. A box with far more cells than atoms (a stray atom
// far away) has fewer slots than cells, the steps between rows, planes and
// models spread over them: a slot then holds cells that may lie far apart.
// Measuring finds no bond between those, and a pair met twice is kept once.
class AtomGrid {
public:
    // The atoms with a covalent radius (radii, per atom; 0 for atoms that
    // take no part) that `accept` takes, all of them within `bounds`.
    template <class Accept>
    void Build(const KMolecule& molecule, std::span<const float> radii, const Bounds& bounds,
               float cellSize, const Accept& accept) {
        cellsPerUnit_ = 1.0 / double(cellSize);
        Enclose(bounds);
        const std::span<const KAtomInfo> atoms = molecule.atoms().Items();
        const auto each = [&](const auto& use) {
            for (size_t i = 0; i < atoms.size(); ++i)
                if (radii[i] > 0.0f && accept(radii[i]))
                    use(int32_t(i), atoms[i]);
        };
        start_.assign(slots_ + 1, 0);
        each([&](int32_t index, const KAtomInfo& atom) {
            ++start_[SlotOf(atom, molecule.variantOf(index + 1).model) + 1];
        });
        for (size_t s = 0; s < slots_; ++s)
            start_[s + 1] += start_[s];
        points_.resize(start_[slots_]);
        atoms_.resize(start_[slots_]);
        const bool variants = molecule.hasVariants();
        variants_.assign(variants ? start_[slots_] : 0, {});
        each([&](int32_t index, const KAtomInfo& atom) {
            const quill::AtomVariant variant = molecule.variantOf(index + 1);
            const uint32_t at = start_[SlotOf(atom, variant.model)]++;
            points_[at] = {atom.x, atom.y, atom.z, radii[size_t(index)]};
            atoms_[at] = index;
            if (variants)
                variants_[at] = variant;
        });
        // The starts moved on to the next slot's: back to their own.
        for (size_t s = slots_; s > 0; --s)
            start_[s] = start_[s - 1];
        start_[0] = 0;
    }

    [[nodiscard]] size_t Slots() const { return slots_; }
    [[nodiscard]] uint32_t Begin(size_t slot) const { return start_[slot]; }
    [[nodiscard]] uint32_t End(size_t slot) const { return start_[slot + 1]; }
    // No matter packs so many atoms into a cell: they lie on top of each
    // other, and are left out.
    [[nodiscard]] bool Crowded(size_t slot) const {
        return End(slot) - Begin(slot) > uint32_t(kMostAtomsPerCell);
    }
    // The slot `step` cells away from `slot`.
    [[nodiscard]] size_t Near(size_t slot, const std::array<int32_t, 3>& step) const {
        return size_t(int64_t(slot) + step[0] + step[1] * stride_[1] + step[2] * stride_[2]) &
               mask_;
    }
    // The slot of the cell around a position, in one model.
    [[nodiscard]] size_t SlotOf(const KAtomInfo& atom, int32_t model) const {
        const int64_t x = cellOf(atom.x, cellsPerUnit_) - low_[0];
        const int64_t y = cellOf(atom.y, cellsPerUnit_) - low_[1];
        const int64_t z = cellOf(atom.z, cellsPerUnit_) - low_[2];
        const int64_t m = int64_t(model) - low_[3];
        // Unsigned: a box larger than the numbers wraps around, as its slots do.
        return size_t(uint64_t(x) + uint64_t(y) * uint64_t(stride_[1]) +
                      uint64_t(z) * uint64_t(stride_[2]) + uint64_t(m) * uint64_t(stride_[3])) &
               mask_;
    }

    [[nodiscard]] const Point& PointAt(uint32_t at) const { return points_[at]; }
    [[nodiscard]] int32_t AtomAt(uint32_t at) const { return atoms_[at]; }
    [[nodiscard]] AtomVariant VariantAt(uint32_t at) const {
        return variants_.empty() ? AtomVariant{} : variants_[at];
    }
    [[nodiscard]] std::span<const Point> Points() const { return points_; }

private:
    // The box of the atoms' cells, a cell wider on each side, and the slots
    // for it: one per cell while the box holds no more than two cells per
    // atom, otherwise twice as many as there are atoms.
    void Enclose(const Bounds& bounds) {
        std::array<int64_t, 4> size{};
        for (size_t d = 0; d < 3; ++d) {
            low_[d] = cellOf(bounds.low[d], cellsPerUnit_) - 1;
            size[d] = cellOf(bounds.high[d], cellsPerUnit_) - low_[d] + 2;
        }
        low_[3] = bounds.lowModel;
        size[3] = int64_t(bounds.highModel) - bounds.lowModel + 1;
        const double cells = double(size[0]) * double(size[1]) * double(size[2]) * double(size[3]);
        const double atoms = double(std::max<size_t>(bounds.atoms, 8));
        if (cells <= 2.0 * atoms) {
            stride_ = {1, size[0], size[0] * size[1], size[0] * size[1] * size[2]};
            slots_ = std::bit_ceil(size_t(cells));
        } else {
            // Rows, planes and models step by large odd numbers instead, so
            // that the cells spread over the slots.
            stride_ = {1, 0x9E3779B1, 0x85EBCA77, 0xC2B2AE3D};
            slots_ = std::bit_ceil(size_t(2.0 * atoms));
        }
        mask_ = slots_ - 1;
    }

    double cellsPerUnit_ = 1.0;
    std::array<int64_t, 4> low_{};
    std::array<int64_t, 4> stride_{};
    size_t slots_ = 1;
    size_t mask_ = 0;
    std::vector<uint32_t> start_; // atoms of slot s: [start_[s], start_[s + 1])
    std::vector<Point> points_;
    std::vector<int32_t> atoms_;
    std::vector<AtomVariant> variants_; // empty when every atom has the default
};

// The atoms of a slot and its later neighbours gathered field by field,
// padded with atoms too far away to bond so that they can be read four at a
// time from any place. Sized once for the most there can be.
class Nearby {
public:
    static constexpr size_t kCapacity = (1 + kLaterNeighbours.size()) * kMostAtomsPerCell + 4;

    Nearby() : x_(kCapacity), y_(kCapacity), z_(kCapacity), radius_(kCapacity), at_(kCapacity) {}

    void Clear() { size_ = 0; }
    // The atoms [begin, end) of a slot that is not crowded.
    void Add(std::span<const Point> points, uint32_t begin, uint32_t end) {
        for (uint32_t s = begin; s < end; ++s, ++size_) {
            x_[size_] = points[s].x;
            y_[size_] = points[s].y;
            z_[size_] = points[s].z;
            radius_[size_] = points[s].radius;
            at_[size_] = s;
        }
    }
    void Pad() {
        constexpr float kFar = std::numeric_limits<float>::infinity();
        for (size_t i = size_; i < size_ + 4; ++i) {
            x_[i] = y_[i] = z_[i] = kFar;
            radius_[i] = 0.0f;
        }
    }
    [[nodiscard]] size_t Size() const { return size_; }
    // Where the gathered atom came from in the grid.
    [[nodiscard]] uint32_t At(size_t i) const { return at_[i]; }

    // Calls found(i, squared distance) for each gathered atom i from `first`
    // on that lies near enough to `p` to bond with it.
    template <class Found> void Measure(const Point& p, size_t first, const Found& found) const {
        const Float4 x = Float4{} + p.x, y = Float4{} + p.y, z = Float4{} + p.z;
        const Float4 reach = Float4{} + (p.radius + kBondTolerance);
        for (size_t j = first; j < size_; j += 4) {
            const Float4 dx = Load(x_, j) - x;
            const Float4 dy = Load(y_, j) - y;
            const Float4 dz = Load(z_, j) - z;
            const Float4 squared = dx * dx + dy * dy + dz * dz;
            const Float4 longest = reach + Load(radius_, j);
            const Int4 bonded = (squared < longest * longest) & (squared > kShortestSquared);
            for (auto lanes = uint32_t(__builtin_ia32_movmskps(Float4(bonded))); lanes != 0;
                 lanes &= lanes - 1) {
                const int lane = __builtin_ctz(lanes);
                if (j + size_t(lane) < size_)
                    found(j + size_t(lane), squared[lane]);
            }
        }
    }

private:
    static Float4 Load(const std::vector<float>& field, size_t at) {
        Float4 value;
        std::memcpy(&value, field.data() + at, sizeof value);
        return value;
    }

    std::vector<float> x_, y_, z_, radius_;
    std::vector<uint32_t> at_;
    size_t size_ = 0;
};

// The search over one molecule. Most atoms have a common covalent radius
// or a smaller one: they are sorted into cells as wide as the longest bond
// two of them can make, and each cell is measured against itself and its
// later neighbours. The few atoms with a larger radius have cells of their
// own, measured the same way among themselves, and each searches the
// common atoms' cells as far as its longest bond reaches.
class BondSearch {
public:
    explicit BondSearch(const KMolecule& molecule) : molecule_(molecule) {}

    std::vector<KBondInfo> Run() {
        if (!SizeCells())
            return {};
        const float common = commonRadius_;
        common_.Build(molecule_, radii_, commonBounds_, commonCell_,
                      [common](float radius) { return radius <= common; });
        SearchWithin(common_);
        if (largestRadius_ > common) {
            large_.Build(molecule_, radii_, largeBounds_,
                         (2.0f * largestRadius_ + kBondTolerance) * kCellMargin,
                         [common](float radius) { return radius > common; });
            SearchWithin(large_);
            SearchAcross();
        }
        KeepFileBonds();
        SettleHydrogens();
        return InAtomOrder();
    }

private:
    // The covalent radius of each atom that takes part, the common radius
    // and the cells; false when no atom takes part.
    bool SizeCells() {
        const std::span<const KAtomInfo> atoms = molecule_.atoms().Items();
        hydrogen_.assign(atoms.size(), 0);
        radii_.assign(atoms.size(), 0.0f);
        size_t taking = 0;
        for (size_t i = 0; i < atoms.size(); ++i) {
            Bonding& element = bonding_[atoms[i].element];
            hydrogen_[i] = element.hydrogen ? kPlainHydrogen : 0;
            if (takesPart(atoms[i], element)) {
                radii_[i] = element.covalentRadius;
                ++element.atoms;
                ++taking;
            }
        }
        if (taking == 0)
            return false;
        const std::map<float, size_t> byRadius = bonding_.AtomsByRadius();
        size_t counted = 0;
        for (const auto& [radius, count] : byRadius) {
            counted += count;
            commonRadius_ = radius;
            if (double(counted) >= kCommonShare * double(taking))
                break;
        }
        largestRadius_ = byRadius.rbegin()->first;
        commonCell_ = std::max(2.0f * commonRadius_ + kBondTolerance,
                               (2.0f * largestRadius_ + kBondTolerance) / kWidestSearch) *
                      kCellMargin;
        for (size_t i = 0; i < atoms.size(); ++i)
            if (radii_[i] > 0.0f)
                (radii_[i] <= commonRadius_ ? commonBounds_ : largeBounds_)
                    .Add(atoms[i], molecule_.variantOf(int(i) + 1).model);
        found_.reserve(taking + taking / 4);
        return true;
    }

    // Each slot against itself and its later neighbours.
    void SearchWithin(const AtomGrid& grid) {
        for (size_t slot = 0; slot < grid.Slots(); ++slot) {
            const uint32_t begin = grid.Begin(slot);
            const uint32_t end = grid.End(slot);
            if (begin == end || grid.Crowded(slot))
                continue;
            nearby_.Clear();
            nearby_.Add(grid.Points(), begin, end);
            for (const std::array<int32_t, 3>& step : kLaterNeighbours) {
                const size_t near = grid.Near(slot, step);
                if (!grid.Crowded(near))
                    nearby_.Add(grid.Points(), grid.Begin(near), grid.End(near));
            }
            nearby_.Pad();
            for (uint32_t at = begin; at < end; ++at)
                nearby_.Measure(grid.PointAt(at), at - begin + 1, [&](size_t i, float squared) {
                    const uint32_t other = nearby_.At(i);
                    Found(grid.AtomAt(at), grid.VariantAt(at), grid.AtomAt(other),
                          grid.VariantAt(other), squared);
                });
        }
    }

    // Each larger atom against the common atoms around it.
    void SearchAcross() {
        const auto reach = int32_t(
            std::ceil((2.0f * largestRadius_ + kBondTolerance) * kCellMargin / commonCell_));
        for (size_t slot = 0; slot < large_.Slots(); ++slot) {
            if (large_.Crowded(slot))
                continue;
            for (uint32_t at = large_.Begin(slot); at < large_.End(slot); ++at) {
                const Point& p = large_.PointAt(at);
                const int32_t atom = large_.AtomAt(at);
                const size_t centre =
                    common_.SlotOf(*molecule_.atom(atom + 1), molecule_.variantOf(atom + 1).model);
                for (int32_t dz = -reach; dz <= reach; ++dz)
                    for (int32_t dy = -reach; dy <= reach; ++dy)
                        for (int32_t dx = -reach; dx <= reach; ++dx) {
                            const size_t near = common_.Near(centre, {dx, dy, dz});
                            if (!common_.Crowded(near))
                                MeasureOne(p, atom, large_.VariantAt(at), near);
                        }
            }
        }
    }

    // One atom against the common atoms of a slot.
    void MeasureOne(const Point& p, int32_t atom, const AtomVariant& variant, size_t slot) {
        const float reach = p.radius + kBondTolerance;
        for (uint32_t at = common_.Begin(slot); at < common_.End(slot); ++at) {
            const Point& q = common_.PointAt(at);
            const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
            const float squared = dx * dx + dy * dy + dz * dz;
            const float longest = reach + q.radius;
            if (squared < longest * longest && squared > kShortestSquared)
                Found(atom, variant, common_.AtomAt(at), common_.VariantAt(at), squared);
        }
    }

    // Atoms of copies that are never present together do not bond (cells of
    // different models may share a slot).
    void Found(int32_t a, const AtomVariant& aVariant, int32_t b, const AtomVariant& bVariant,
               float squaredDistance) {
        if (!canMeet(aVariant, bVariant))
            return;
        if (!hydrogen_[size_t(a)] && !hydrogen_[size_t(b)]) {
            found_.push_back({std::min(a, b), std::max(a, b)});
            return;
        }
        Nearest(a, b, squaredDistance);
        Nearest(b, a, squaredDistance);
    }

    // Keeps the nearest partner of a hydrogen (the lower index of two as
    // near).
    void Nearest(int32_t atom, int32_t partner, float squaredDistance) {
        if (!hydrogen_[size_t(atom)])
            return;
        if (nearest_.empty())
            nearest_.assign(hydrogen_.size(), {std::numeric_limits<float>::infinity(), -1});
        Partner& best = nearest_[size_t(atom)];
        if (squaredDistance < best.squaredDistance ||
            (squaredDistance == best.squaredDistance && partner < best.atom))
            best = {squaredDistance, partner};
    }

    // The file's own bonds: none is found again, and a hydrogen they bond
    // takes no other.
    void KeepFileBonds() {
        const int atoms = molecule_.atomCount();
        std::unordered_set<uint64_t> fileBonds;
        for (const KBondInfo& bond : molecule_.bonds().Items()) {
            if (bond.atom1 < 1 || bond.atom1 > atoms || bond.atom2 < 1 || bond.atom2 > atoms)
                continue;
            fileBonds.insert(pairKey(bond.atom1 - 1, bond.atom2 - 1));
            for (int32_t atom : {bond.atom1 - 1, bond.atom2 - 1})
                if (hydrogen_[size_t(atom)])
                    hydrogen_[size_t(atom)] = kBondedHydrogen;
        }
        if (!fileBonds.empty())
            std::erase_if(found_, [&fileBonds](const Pair& pair) {
                return fileBonds.contains(pairKey(pair.first, pair.second));
            });
    }

    // Each hydrogen the file does not bond is bonded to its nearest partner;
    // two hydrogens only when each is the other's nearest (once, from the
    // first).
    void SettleHydrogens() {
        if (nearest_.empty())
            return;
        for (size_t h = 0; h < hydrogen_.size(); ++h) {
            const int32_t partner = nearest_[h].atom;
            if (hydrogen_[h] != kPlainHydrogen || partner < 0)
                continue;
            const auto other = size_t(partner);
            if (hydrogen_[other] == 0)
                found_.push_back({std::min(int32_t(h), partner), std::max(int32_t(h), partner)});
            else if (hydrogen_[other] == kPlainHydrogen && nearest_[other].atom == int32_t(h) &&
                     int32_t(h) < partner)
                found_.push_back({int32_t(h), partner});
        }
    }

    // The bonds by first atom (a count per atom), then by second; a pair
    // met twice is kept once.
    std::vector<KBondInfo> InAtomOrder() const {
        // First the end of each atom's bonds; placing them from the back
        // brings each end down to its start.
        std::vector<uint32_t> start(size_t(molecule_.atomCount()) + 1, 0);
        for (const Pair& pair : found_)
            ++start[size_t(pair.first)];
        for (size_t a = 1; a < start.size(); ++a)
            start[a] += start[a - 1];
        std::vector<KBondInfo> bonds(found_.size());
        for (auto pair = found_.rbegin(); pair != found_.rend(); ++pair)
            bonds[--start[size_t(pair->first)]] = {pair->first + 1, pair->second + 1,
                                                   int32_t(BondType::Single)};
        size_t kept = 0;
        for (size_t a = 0; a + 1 < start.size(); ++a) {
            const auto first = bonds.begin() + start[a];
            const auto last = bonds.begin() + start[a + 1];
            if (last - first > 1)
                std::sort(first, last,
                          [](const KBondInfo& l, const KBondInfo& r) { return l.atom2 < r.atom2; });
            for (auto bond = first; bond != last; ++bond)
                if (bond == first || bond->atom2 != (bond - 1)->atom2)
                    bonds[kept++] = *bond;
        }
        bonds.resize(kept);
        return bonds;
    }

    struct Partner {
        float squaredDistance;
        int32_t atom;
    };
    // hydrogen_ values: not a hydrogen, a hydrogen, one the file bonds.
    static constexpr uint8_t kPlainHydrogen = 1;
    static constexpr uint8_t kBondedHydrogen = 2;

    const KMolecule& molecule_;
    BondingByElement bonding_;
    float commonRadius_ = 0.0f;
    float largestRadius_ = 0.0f;
    float commonCell_ = 1.0f;
    AtomGrid common_;
    AtomGrid large_;
    Nearby nearby_;
    std::vector<uint8_t> hydrogen_; // per atom (0-based)
    std::vector<float> radii_;      // per atom: its covalent radius, 0 if it takes no part
    Bounds commonBounds_;
    Bounds largeBounds_;
    std::vector<Partner> nearest_; // of hydrogens; empty until one is found
    std::vector<Pair> found_;
};

} // namespace

std::vector<KBondInfo> findBondsByDistance(const KMolecule& molecule) {
    return BondSearch(molecule).Run();
}

} // namespace quill
