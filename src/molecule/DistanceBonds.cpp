#include "molecule/DistanceBonds.h"

#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"

#include <algorithm>
#include <array>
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
// Cell coordinates are kept within this, so that a neighbour's never
// overflows; atoms farther out share the outermost cells.
constexpr double kFarthestCell = double(1 << 30);

// What bonding needs of an element, and how many atoms of it take part.
struct Bonding {
    float covalentRadius = 0.0f;
    bool hydrogen = false;
    size_t atoms = 0;
};

// The element table read once per element code a file uses. Codes of one
// or two letters (all that readers make) are found through a table by
// code; others through a map.
class BondingByElement {
public:
    BondingByElement() : byCode_(kCodes, kNone) {}

    Bonding& operator[](int32_t elementCode) {
        if (elementCode >= 0 && elementCode < int32_t(kCodes)) {
            uint16_t& place = byCode_[size_t(elementCode)];
            if (place == kNone) {
                place = uint16_t(elements_.size());
                elements_.push_back(Read(elementCode));
            }
            return elements_[place];
        }
        const auto [place, added] = others_.try_emplace(elementCode);
        if (added)
            place->second = Read(elementCode);
        return place->second;
    }

    // How many atoms take part with each covalent radius.
    [[nodiscard]] std::map<float, size_t> AtomsByRadius() const {
        std::map<float, size_t> atoms;
        const auto add = [&atoms](const Bonding& element) {
            if (element.atoms > 0)
                atoms[element.covalentRadius] += element.atoms;
        };
        std::for_each(elements_.begin(), elements_.end(), add);
        for (const auto& [code, element] : others_)
            add(element);
        return atoms;
    }

private:
    static constexpr size_t kCodes = 1 << 16;
    static constexpr uint16_t kNone = 0xFFFF;

    static Bonding Read(int32_t elementCode) {
        const int slot = atomicNumberOf(elementCode);
        const float radius = lookupAtomProperty(slot).covalentRadius;
        return {std::isfinite(radius) ? radius : 0.0f, slot == kHydrogen, 0};
    }

    std::vector<uint16_t> byCode_;
    // Few: at most one per code met. (A deque would keep references; the
    // callers hold none across calls.)
    std::vector<Bonding> elements_;
    std::unordered_map<int32_t, Bonding> others_;
};

// A cell of the grid, within one model.
struct CellKey {
    int32_t x = 0, y = 0, z = 0;
    int32_t model = 0;

    friend bool operator==(const CellKey&, const CellKey&) = default;
    friend auto operator<=>(const CellKey&, const CellKey&) = default;
};

// Where the cells lie in memory: slot by slot in (model, z, y, x) order over
// the box that holds every cell, so that neighbouring cells lie near each
// other. A box with far more cells than atoms (a stray atom far away) is
// folded onto itself along its longest sides until it holds about
// kSlotsPerAtom slots per atom; a few far apart cells then share a slot.
class CellSlots {
public:
    static constexpr size_t kSlotsPerAtom = 4;

    void Fit(std::span<const CellKey> keys) {
        std::array<int64_t, 4> high{};
        for (size_t d = 0; d < 4; ++d) {
            low_[d] = std::numeric_limits<int64_t>::max();
            high[d] = std::numeric_limits<int64_t>::min();
        }
        for (const CellKey& key : keys) {
            const std::array<int64_t, 4> at = coordinates(key);
            for (size_t d = 0; d < 4; ++d) {
                low_[d] = std::min(low_[d], at[d]);
                high[d] = std::max(high[d], at[d]);
            }
        }
        const double budget = double(std::max<size_t>(kSlotsPerAtom * keys.size(), 64));
        for (size_t d = 0; d < 4; ++d)
            extent_[d] = size_[d] = high[d] - low_[d] + 1;
        folded_ = false;
        while (double(size_[0]) * double(size_[1]) * double(size_[2]) * double(size_[3]) > budget) {
            int64_t& longest = *std::max_element(size_.begin(), size_.end());
            longest = (longest + 1) / 2;
            folded_ = true;
        }
        stride_ = {1, size_[0], size_[0] * size_[1]};
        count_ = size_t(size_[0] * size_[1] * size_[2] * size_[3]);
    }

    [[nodiscard]] size_t Count() const { return count_; }

    // The slot of a cell; false when the cell lies outside the box (no atom
    // lies there).
    bool SlotOf(const CellKey& key, size_t& slot) const {
        const std::array<int64_t, 4> at = coordinates(key);
        slot = 0;
        for (size_t d = 4; d-- > 0;) {
            int64_t offset = at[d] - low_[d];
            if (offset < 0 || offset >= extent_[d])
                return false;
            if (offset >= size_[d])
                offset %= size_[d];
            slot = slot * size_t(size_[d]) + size_t(offset);
        }
        return true;
    }

    // The slot of the cell `step` cells away from the cell `key` in slot
    // `slot` (in the same model); false when it lies outside the box.
    bool SlotNear(const CellKey& key, size_t slot, const std::array<int32_t, 3>& step,
                  size_t& near) const {
        if (folded_)
            return SlotOf({key.x + step[0], key.y + step[1], key.z + step[2], key.model}, near);
        // Offsets below 0 wrap to above every extent.
        if (uint64_t(key.x - low_[0] + step[0]) >= uint64_t(extent_[0]) ||
            uint64_t(key.y - low_[1] + step[1]) >= uint64_t(extent_[1]) ||
            uint64_t(key.z - low_[2] + step[2]) >= uint64_t(extent_[2]))
            return false;
        near = size_t(int64_t(slot) + step[0] + step[1] * stride_[1] + step[2] * stride_[2]);
        return true;
    }

    // Whether each slot holds one cell at most.
    [[nodiscard]] bool OneCellEach() const { return !folded_; }

private:
    static std::array<int64_t, 4> coordinates(const CellKey& key) {
        return {key.x, key.y, key.z, key.model};
    }

    std::array<int64_t, 4> low_{};
    std::array<int64_t, 4> extent_{};
    std::array<int64_t, 4> size_{};
    std::array<int64_t, 3> stride_{};
    bool folded_ = false;
    size_t count_ = 0;
};

int32_t cellOf(float coordinate, double cellsPerUnit) {
    const double cell =
        std::clamp(double(coordinate) * cellsPerUnit, -kFarthestCell, kFarthestCell);
    // Rounded down: truncation, one less below zero.
    const auto truncated = int32_t(cell);
    return double(truncated) > cell ? truncated - 1 : truncated;
}

// The neighbours of a cell that come after it: with the cell itself they
// meet every pair of neighbouring cells once.
constexpr std::array<std::array<int32_t, 3>, 13> kLaterNeighbours = {{
    {0, 0, 1},
    {0, 1, -1},
    {0, 1, 0},
    {0, 1, 1},
    {1, -1, -1},
    {1, -1, 0},
    {1, -1, 1},
    {1, 0, -1},
    {1, 0, 0},
    {1, 0, 1},
    {1, 1, -1},
    {1, 1, 0},
    {1, 1, 1},
}};

// Most atoms of a structure have the covalent radius of this share of them
// or a smaller one: the cells are sized for bonds between those.
constexpr double kCommonShare = 0.98;
// Atoms with a larger radius search this many cells around them at most.
constexpr int32_t kWidestSearch = 4;

// Four floats, and four masks, measured at once.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

// A pair of atoms (0-based, first < second).
struct Pair {
    int32_t first;
    int32_t second;
};

uint64_t pairKey(int32_t a, int32_t b) {
    return uint64_t(uint32_t(std::min(a, b))) << 32 | uint32_t(std::max(a, b));
}

// The search over one molecule. The atoms that can bond are sorted into
// cells (a count per slot of CellSlots, then by cell within a slot). Cells
// are sized for the common atoms, whose bonds lie within a
// cell and its neighbours: each cell is measured against itself and its
// later neighbours. The few atoms with a larger radius search the cells
// around them as far as their longest bond reaches.
class BondSearch {
public:
    explicit BondSearch(const KMolecule& molecule) : molecule_(molecule) {}

    std::vector<KBondInfo> Run() {
        if (!Gather())
            return {};
        SortIntoCells();
        for (const Cell& cell : cells_)
            SearchCommon(cell);
        for (const Cell& cell : cells_)
            SearchLarge(cell);
        KeepFileBonds();
        SettleHydrogens();
        return InAtomOrder();
    }

private:
    // The sorted atoms of one cell, [begin, end), those with a common
    // radius first: [begin, commonEnd).
    struct Cell {
        CellKey key;
        uint32_t slot;
        uint32_t begin;
        uint32_t commonEnd;
        uint32_t end;
    };
    // A sorted atom's position and covalent radius, together in memory.
    struct Point {
        float x, y, z, radius;
    };
    // The atoms of a cell and its later neighbours gathered field by field,
    // padded with atoms too far away to bond so that they can be read four
    // at a time from any place. Sized once for the most there can be.
    class Nearby {
    public:
        static constexpr size_t kCapacity = (1 + kLaterNeighbours.size()) * kMostAtomsPerCell + 4;

        Nearby() : x(kCapacity), y(kCapacity), z(kCapacity), radius(kCapacity), sorted(kCapacity) {}

        void Clear() { size_ = 0; }
        // Sorted atoms [begin, end) of a cell that is not crowded.
        void Add(std::span<const Point> points, uint32_t begin, uint32_t end) {
            for (uint32_t s = begin; s < end; ++s, ++size_) {
                x[size_] = points[s].x;
                y[size_] = points[s].y;
                z[size_] = points[s].z;
                radius[size_] = points[s].radius;
                sorted[size_] = s;
            }
        }
        void Pad() {
            constexpr float kFar = std::numeric_limits<float>::infinity();
            for (size_t i = size_; i < size_ + 4; ++i) {
                x[i] = y[i] = z[i] = kFar;
                radius[i] = 0.0f;
            }
        }
        [[nodiscard]] size_t Size() const { return size_; }
        static Float4 Load(const std::vector<float>& field, size_t at) {
            Float4 value;
            std::memcpy(&value, field.data() + at, sizeof value);
            return value;
        }

        std::vector<float> x, y, z, radius;
        std::vector<uint32_t> sorted; // their places in the sorted arrays

    private:
        size_t size_ = 0;
    };

    // The atoms that can bond and their cells; false when there are none.
    bool Gather() {
        const std::span<const KAtomInfo> atoms = molecule_.atoms().Items();
        hydrogen_.assign(atoms.size(), 0);
        atoms_.reserve(atoms.size());
        radii_.reserve(atoms.size());
        BondingByElement bonding;
        for (size_t i = 0; i < atoms.size(); ++i) {
            const KAtomInfo& atom = atoms[i];
            Bonding& element = bonding[atom.element];
            hydrogen_[i] = element.hydrogen;
            if (!(element.covalentRadius > 0.0f) || !std::isfinite(atom.x) ||
                !std::isfinite(atom.y) || !std::isfinite(atom.z))
                continue;
            atoms_.push_back(int32_t(i));
            radii_.push_back(element.covalentRadius);
            ++element.atoms;
        }
        if (atoms_.empty())
            return false;
        SizeCells(bonding.AtomsByRadius());
        keys_.resize(atoms_.size());
        const double cellsPerUnit = 1.0 / double(cellSize_);
        for (size_t p = 0; p < atoms_.size(); ++p) {
            const KAtomInfo& atom = atoms[size_t(atoms_[p])];
            keys_[p] = {cellOf(atom.x, cellsPerUnit), cellOf(atom.y, cellsPerUnit),
                        cellOf(atom.z, cellsPerUnit), molecule_.variantOf(atoms_[p] + 1).model};
        }
        return true;
    }

    // Cells as wide as the longest bond between two common atoms, and wide
    // enough that the largest atoms search kWidestSearch cells at most (and
    // a little wider, for the rounding of the bond lengths).
    void SizeCells(const std::map<float, size_t>& atomsByRadius) {
        size_t counted = 0;
        for (const auto& [radius, count] : atomsByRadius) {
            counted += count;
            commonRadius_ = radius;
            if (double(counted) >= kCommonShare * double(atoms_.size()))
                break;
        }
        largestRadius_ = atomsByRadius.rbegin()->first;
        cellSize_ = std::max(2.0f * commonRadius_ + kBondTolerance,
                             (2.0f * largestRadius_ + kBondTolerance) / float(kWidestSearch)) *
                    1.0001f;
    }

    // Counting sort by slot, then by cell within each slot, common atoms
    // first in each cell; the sorted atoms laid out in that order.
    void SortIntoCells() {
        const size_t count = atoms_.size();
        slots_.Fit(keys_);
        const size_t slots = slots_.Count();
        std::vector<uint32_t> slotOf(count);
        std::vector<uint32_t> start(slots + 1, 0);
        for (size_t p = 0; p < count; ++p) {
            size_t slot = 0;
            (void)slots_.SlotOf(keys_[p], slot); // every atom's cell lies in the box
            slotOf[p] = uint32_t(slot);
            ++start[slot + 1];
        }
        for (size_t b = 0; b < slots; ++b)
            start[b + 1] += start[b];
        std::vector<uint32_t> order(count);
        {
            std::vector<uint32_t> next(start.begin(), start.end() - 1);
            for (size_t p = 0; p < count; ++p)
                order[next[slotOf[p]]++] = uint32_t(p);
        }
        const auto large = [this](uint32_t p) { return radii_[p] > commonRadius_; };
        cellStart_.assign(slots + 1, 0);
        cells_.reserve(count);
        for (size_t b = 0; b < slots; ++b) {
            const auto first = order.begin() + start[b];
            const auto last = order.begin() + start[b + 1];
            if (first == last) {
                cellStart_[b + 1] = uint32_t(cells_.size());
                continue;
            }
            // A slot holds one cell unless the box was folded.
            if (slots_.OneCellEach()) {
                const auto commonEnd =
                    std::partition(first, last, [&](uint32_t p) { return !large(p); });
                cells_.push_back({keys_[*first], uint32_t(b), start[b],
                                  uint32_t(commonEnd - order.begin()), start[b + 1]});
                cellStart_[b + 1] = uint32_t(cells_.size());
                continue;
            }
            std::sort(first, last, [&](uint32_t l, uint32_t r) {
                if (keys_[l] != keys_[r])
                    return keys_[l] < keys_[r];
                return large(l) < large(r);
            });
            for (uint32_t at = start[b]; at < start[b + 1];) {
                uint32_t end = at;
                uint32_t commonEnd = at;
                while (end < start[b + 1] && keys_[order[end]] == keys_[order[at]]) {
                    commonEnd += !large(order[end]);
                    ++end;
                }
                cells_.push_back({keys_[order[at]], uint32_t(b), at, commonEnd, end});
                at = end;
            }
            cellStart_[b + 1] = uint32_t(cells_.size());
        }
        LayOut(order);
    }

    void LayOut(const std::vector<uint32_t>& order) {
        const std::span<const KAtomInfo> atoms = molecule_.atoms().Items();
        const size_t count = order.size();
        points_.resize(count);
        atom_.resize(count);
        location_.resize(count);
        for (size_t s = 0; s < count; ++s) {
            const int32_t index = atoms_[order[s]];
            const KAtomInfo& atom = atoms[size_t(index)];
            points_[s] = {atom.x, atom.y, atom.z, radii_[order[s]]};
            atom_[s] = index;
            location_[s] = molecule_.variantOf(index + 1).alternateLocation;
        }
    }

    // The cell `step` cells away from `cell`, or null when no atom lies in
    // it.
    const Cell* Near(const Cell& cell, const std::array<int32_t, 3>& step) const {
        size_t slot = 0;
        if (!slots_.SlotNear(cell.key, cell.slot, step, slot))
            return nullptr;
        if (slots_.OneCellEach())
            return cellStart_[slot] < cellStart_[slot + 1] ? &cells_[cellStart_[slot]] : nullptr;
        const CellKey key{cell.key.x + step[0], cell.key.y + step[1], cell.key.z + step[2],
                          cell.key.model};
        for (uint32_t c = cellStart_[slot]; c < cellStart_[slot + 1]; ++c)
            if (cells_[c].key == key)
                return &cells_[c];
        return nullptr;
    }

    static bool Crowded(const Cell& cell) {
        return cell.end - cell.begin > uint32_t(kMostAtomsPerCell);
    }

    // Common atoms with common atoms: the cell and its later neighbours,
    // their atoms gathered in one list so that each atom of the cell is
    // measured against them four at a time.
    void SearchCommon(const Cell& cell) {
        if (Crowded(cell) || cell.begin == cell.commonEnd)
            return;
        nearby_.Clear();
        nearby_.Add(points_, cell.begin, cell.commonEnd);
        for (const std::array<int32_t, 3>& step : kLaterNeighbours) {
            const Cell* neighbour = Near(cell, step);
            if (neighbour && !Crowded(*neighbour))
                nearby_.Add(points_, neighbour->begin, neighbour->commonEnd);
        }
        nearby_.Pad();
        for (uint32_t k = 0; k < cell.commonEnd - cell.begin; ++k)
            MeasureNearby(cell.begin + k, k + 1);
    }

    // Sorted atom i against the gathered atoms from `first` on.
    void MeasureNearby(uint32_t i, size_t first) {
        const Point p = points_[i];
        const Float4 x = Float4{} + p.x, y = Float4{} + p.y, z = Float4{} + p.z;
        const Float4 reach = Float4{} + (p.radius + kBondTolerance);
        constexpr float kShortestSquared = kShortestBond * kShortestBond;
        const size_t size = nearby_.Size();
        for (size_t j = first; j < size; j += 4) {
            const Float4 dx = nearby_.Load(nearby_.x, j) - x;
            const Float4 dy = nearby_.Load(nearby_.y, j) - y;
            const Float4 dz = nearby_.Load(nearby_.z, j) - z;
            const Float4 squared = dx * dx + dy * dy + dz * dz;
            const Float4 longest = reach + nearby_.Load(nearby_.radius, j);
            const Int4 bonded = (squared < longest * longest) & (squared > kShortestSquared);
            for (auto lanes = uint32_t(__builtin_ia32_movmskps(Float4(bonded))); lanes != 0;
                 lanes &= lanes - 1) {
                const int lane = __builtin_ctz(lanes);
                if (j + size_t(lane) < size)
                    Found(i, nearby_.sorted[j + size_t(lane)], squared[lane]);
            }
        }
    }

    // Each larger atom with every atom as far as its longest bond reaches;
    // two larger atoms are measured from the first in sorted order.
    void SearchLarge(const Cell& cell) {
        if (cell.commonEnd == cell.end || Crowded(cell))
            return;
        float largest = 0.0f;
        for (uint32_t i = cell.commonEnd; i < cell.end; ++i)
            largest = std::max(largest, points_[i].radius);
        const float longest = largest + largestRadius_ + kBondTolerance;
        const auto reach = int32_t(std::ceil(longest / cellSize_));
        for (int32_t dx = -reach; dx <= reach; ++dx)
            for (int32_t dy = -reach; dy <= reach; ++dy)
                for (int32_t dz = -reach; dz <= reach; ++dz) {
                    const Cell* other = Near(cell, {dx, dy, dz});
                    if (!other || Crowded(*other))
                        continue;
                    for (uint32_t i = cell.commonEnd; i < cell.end; ++i) {
                        Measure(i, other->begin, other->commonEnd);
                        Measure(i, std::max(other->commonEnd, i + 1), other->end);
                    }
                }
    }

    // Sorted atom i against the sorted atoms [first, end).
    [[gnu::always_inline]] void Measure(uint32_t i, uint32_t first, uint32_t end) {
        const Point p = points_[i];
        const float reach = p.radius + kBondTolerance;
        constexpr float kShortestSquared = kShortestBond * kShortestBond;
        for (uint32_t j = first; j < end; ++j) {
            const Point& q = points_[j];
            const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
            const float squared = dx * dx + dy * dy + dz * dz;
            const float longest = reach + q.radius;
            if (squared < longest * longest && squared > kShortestSquared)
                Found(i, j, squared);
        }
    }

    void Found(uint32_t i, uint32_t j, float squaredDistance) {
        const char a = location_[i];
        const char b = location_[j];
        if (a != 0 && b != 0 && a != b)
            return;
        const Pair pair{std::min(atom_[i], atom_[j]), std::max(atom_[i], atom_[j])};
        if (!hydrogen_[size_t(pair.first)] && !hydrogen_[size_t(pair.second)]) {
            found_.push_back(pair);
            return;
        }
        hydrogenCandidates_.push_back(pair);
        Nearest(pair.first, pair.second, squaredDistance);
        Nearest(pair.second, pair.first, squaredDistance);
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
        bondedByFile_.assign(size_t(atoms), 0);
        for (const KBondInfo& bond : molecule_.bonds().Items()) {
            if (bond.atom1 < 1 || bond.atom1 > atoms || bond.atom2 < 1 || bond.atom2 > atoms)
                continue;
            fileBonds_.insert(pairKey(bond.atom1 - 1, bond.atom2 - 1));
            bondedByFile_[size_t(bond.atom1 - 1)] = 1;
            bondedByFile_[size_t(bond.atom2 - 1)] = 1;
        }
        if (fileBonds_.empty())
            return;
        std::erase_if(found_, [this](const Pair& pair) {
            return fileBonds_.contains(pairKey(pair.first, pair.second));
        });
    }

    // A bond to a hydrogen is made when it is the hydrogen's nearest (each
    // one's, for two hydrogens) and the file bonds neither hydrogen.
    void SettleHydrogens() {
        const auto takes = [this](int32_t atom, int32_t partner) {
            return !hydrogen_[size_t(atom)] ||
                   (!bondedByFile_[size_t(atom)] && nearest_[size_t(atom)].atom == partner);
        };
        for (const Pair& pair : hydrogenCandidates_)
            if (takes(pair.first, pair.second) && takes(pair.second, pair.first))
                found_.push_back(pair);
    }

    // The bonds by first atom (a count per atom), then by second.
    std::vector<KBondInfo> InAtomOrder() const {
        std::vector<uint32_t> start(size_t(molecule_.atomCount()) + 1, 0);
        for (const Pair& pair : found_)
            ++start[size_t(pair.first) + 1];
        for (size_t a = 1; a < start.size(); ++a)
            start[a] += start[a - 1];
        std::vector<KBondInfo> bonds(found_.size());
        std::vector<uint32_t> next(start.begin(), start.end() - 1);
        for (const Pair& pair : found_)
            bonds[next[size_t(pair.first)]++] = {pair.first + 1, pair.second + 1,
                                                 int32_t(BondType::Single)};
        for (size_t a = 0; a + 1 < start.size(); ++a)
            if (start[a + 1] - start[a] > 1)
                std::sort(bonds.begin() + start[a], bonds.begin() + start[a + 1],
                          [](const KBondInfo& l, const KBondInfo& r) { return l.atom2 < r.atom2; });
        return bonds;
    }

    struct Partner {
        float squaredDistance;
        int32_t atom;
    };

    const KMolecule& molecule_;
    // Per atom of the molecule (0-based).
    std::vector<uint8_t> hydrogen_;
    std::vector<uint8_t> bondedByFile_;
    std::vector<Partner> nearest_; // of hydrogens; empty until one is found
    // The atoms that can bond (0-based), their covalent radii and cells.
    std::vector<int32_t> atoms_;
    std::vector<float> radii_;
    std::vector<CellKey> keys_;
    float commonRadius_ = 0.0f;
    float largestRadius_ = 0.0f;
    float cellSize_ = 1.0f;
    // Those atoms sorted by cell: where they are, which atoms they are and
    // their alternate locations.
    std::vector<Point> points_;
    std::vector<int32_t> atom_;
    std::vector<char> location_;
    Nearby nearby_;
    std::vector<Cell> cells_;
    CellSlots slots_;
    std::vector<uint32_t> cellStart_; // cells of slot b: [cellStart_[b], cellStart_[b + 1])
    std::unordered_set<uint64_t> fileBonds_;
    std::vector<Pair> found_;
    std::vector<Pair> hydrogenCandidates_;
};

} // namespace

std::vector<KBondInfo> findBondsByDistance(const KMolecule& molecule) {
    return BondSearch(molecule).Run();
}

} // namespace quill
