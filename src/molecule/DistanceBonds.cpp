#include "molecule/DistanceBonds.h"

#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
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

// What bonding needs of an element.
struct Bonding {
    float covalentRadius = 0.0f;
    bool hydrogen = false;
};

// The element table read once per element code a file uses.
class BondingByElement {
public:
    const Bonding& operator[](int32_t elementCode) {
        const auto [place, added] = known_.try_emplace(elementCode);
        if (added) {
            const int slot = atomicNumberOf(elementCode);
            const float radius = lookupAtomProperty(slot).covalentRadius;
            place->second = {std::isfinite(radius) ? radius : 0.0f, slot == kHydrogen};
        }
        return place->second;
    }

private:
    std::unordered_map<int32_t, Bonding> known_;
};

// A cell of the grid, within one model.
struct CellKey {
    int32_t x = 0, y = 0, z = 0;
    int32_t model = 0;

    friend bool operator==(const CellKey&, const CellKey&) = default;
    friend auto operator<=>(const CellKey&, const CellKey&) = default;
};

uint64_t hashOf(const CellKey& key) {
    uint64_t h = uint64_t(uint32_t(key.x)) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(uint32_t(key.y)) * 0xC2B2AE3D27D4EB4Full;
    h ^= uint64_t(uint32_t(key.z)) * 0x165667B19E3779F9ull;
    h ^= uint64_t(uint32_t(key.model)) * 0x27D4EB2F165667C5ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

int32_t cellOf(float coordinate, double cellsPerUnit) {
    return int32_t(
        std::clamp(std::floor(double(coordinate) * cellsPerUnit), -kFarthestCell, kFarthestCell));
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

// A pair of atoms (0-based, first < second).
struct Pair {
    int32_t first;
    int32_t second;
};

// A bond to a hydrogen, kept until each hydrogen's shortest is known.
struct HydrogenCandidate {
    float squaredDistance;
    Pair pair;
};

uint64_t pairKey(int32_t a, int32_t b) {
    return uint64_t(uint32_t(std::min(a, b))) << 32 | uint32_t(std::max(a, b));
}

// The search over one molecule: the atoms that can bond are sorted into
// cells by a hash of their cell (a count per bucket, then by cell within a
// bucket), and each cell is measured against itself and its later
// neighbours.
class BondSearch {
public:
    explicit BondSearch(const KMolecule& molecule) : molecule_(molecule) {}

    std::vector<KBondInfo> Run() {
        if (!Gather())
            return {};
        SortIntoCells();
        for (size_t run = 0; run < runs_.size(); ++run)
            SearchFrom(runs_[run]);
        KeepFileBonds();
        SettleHydrogens();
        return InAtomOrder();
    }

private:
    // The atoms of one cell: [begin, end) in the sorted arrays.
    struct Cell {
        CellKey key;
        uint32_t begin;
        uint32_t end;
    };

    // The atoms that can bond, with their cells; false when there are none.
    bool Gather() {
        const std::span<const KAtomInfo> atoms = molecule_.atoms().Items();
        hydrogen_.assign(atoms.size(), 0);
        BondingByElement bonding;
        float largest = 0.0f;
        for (size_t i = 0; i < atoms.size(); ++i) {
            const KAtomInfo& atom = atoms[i];
            const Bonding& element = bonding[atom.element];
            hydrogen_[i] = element.hydrogen;
            if (!(element.covalentRadius > 0.0f) || !std::isfinite(atom.x) ||
                !std::isfinite(atom.y) || !std::isfinite(atom.z))
                continue;
            atoms_.push_back(int32_t(i));
            radii_.push_back(element.covalentRadius);
            largest = std::max(largest, element.covalentRadius);
        }
        if (atoms_.empty())
            return false;
        // The longest bond any two of them can make.
        const double cellsPerUnit = 1.0 / (2.0 * double(largest) + double(kBondTolerance));
        keys_.resize(atoms_.size());
        for (size_t p = 0; p < atoms_.size(); ++p) {
            const KAtomInfo& atom = atoms[size_t(atoms_[p])];
            keys_[p] = {cellOf(atom.x, cellsPerUnit), cellOf(atom.y, cellsPerUnit),
                        cellOf(atom.z, cellsPerUnit), molecule_.variantOf(atoms_[p] + 1).model};
        }
        return true;
    }

    // Counting sort by bucket, then by cell within each bucket; the sorted
    // atoms' fields laid out in that order; one run per cell.
    void SortIntoCells() {
        const size_t count = atoms_.size();
        const size_t buckets = std::bit_ceil(std::max<size_t>(2 * count, 16));
        bucketMask_ = buckets - 1;
        std::vector<uint32_t> bucketOf(count);
        std::vector<uint32_t> start(buckets + 1, 0);
        for (size_t p = 0; p < count; ++p) {
            bucketOf[p] = uint32_t(hashOf(keys_[p]) & bucketMask_);
            ++start[bucketOf[p] + 1];
        }
        for (size_t b = 0; b < buckets; ++b)
            start[b + 1] += start[b];
        std::vector<uint32_t> order(count);
        {
            std::vector<uint32_t> next(start.begin(), start.end() - 1);
            for (size_t p = 0; p < count; ++p)
                order[next[bucketOf[p]]++] = uint32_t(p);
        }
        runStart_.assign(buckets + 1, 0);
        for (size_t b = 0; b < buckets; ++b) {
            const auto first = order.begin() + start[b];
            const auto last = order.begin() + start[b + 1];
            std::sort(first, last, [this](uint32_t l, uint32_t r) { return keys_[l] < keys_[r]; });
            for (uint32_t at = start[b]; at < start[b + 1];) {
                uint32_t end = at + 1;
                while (end < start[b + 1] && keys_[order[end]] == keys_[order[at]])
                    ++end;
                runs_.push_back({keys_[order[at]], at, end});
                at = end;
            }
            runStart_[b + 1] = uint32_t(runs_.size());
        }
        LayOut(order);
    }

    void LayOut(const std::vector<uint32_t>& order) {
        const std::span<const KAtomInfo> atoms = molecule_.atoms().Items();
        const size_t count = order.size();
        x_.resize(count);
        y_.resize(count);
        z_.resize(count);
        radius_.resize(count);
        atom_.resize(count);
        location_.resize(count);
        for (size_t s = 0; s < count; ++s) {
            const int32_t index = atoms_[order[s]];
            const KAtomInfo& atom = atoms[size_t(index)];
            x_[s] = atom.x;
            y_[s] = atom.y;
            z_[s] = atom.z;
            radius_[s] = radii_[order[s]];
            atom_[s] = index;
            location_[s] = molecule_.variantOf(index + 1).alternateLocation;
        }
    }

    // The run of a cell, or null when no atom lies in it.
    const Cell* Find(const CellKey& key) const {
        const size_t bucket = hashOf(key) & bucketMask_;
        for (uint32_t r = runStart_[bucket]; r < runStart_[bucket + 1]; ++r)
            if (runs_[r].key == key)
                return &runs_[r];
        return nullptr;
    }

    static bool Crowded(const Cell& cell) {
        return cell.end - cell.begin > uint32_t(kMostAtomsPerCell);
    }

    void SearchFrom(const Cell& cell) {
        if (Crowded(cell))
            return;
        for (uint32_t i = cell.begin; i < cell.end; ++i)
            Measure(i, i + 1, cell.end);
        for (const auto& [dx, dy, dz] : kLaterNeighbours) {
            const CellKey key{cell.key.x + dx, cell.key.y + dy, cell.key.z + dz, cell.key.model};
            const Cell* neighbour = Find(key);
            if (!neighbour || Crowded(*neighbour))
                continue;
            for (uint32_t i = cell.begin; i < cell.end; ++i)
                Measure(i, neighbour->begin, neighbour->end);
        }
    }

    // Sorted atom i against the sorted atoms [first, end).
    void Measure(uint32_t i, uint32_t first, uint32_t end) {
        const float x = x_[i], y = y_[i], z = z_[i];
        const float reach = radius_[i] + kBondTolerance;
        constexpr float kShortestSquared = kShortestBond * kShortestBond;
        for (uint32_t j = first; j < end; ++j) {
            const float dx = x_[j] - x, dy = y_[j] - y, dz = z_[j] - z;
            const float squared = dx * dx + dy * dy + dz * dz;
            const float longest = reach + radius_[j];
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
        if (hydrogen_[size_t(pair.first)] || hydrogen_[size_t(pair.second)])
            hydrogenCandidates_.push_back({squaredDistance, pair});
        else
            found_.push_back(pair);
    }

    // The file's own bonds: none is found again, and a hydrogen they bond
    // takes no other.
    void KeepFileBonds() {
        const int atoms = molecule_.atomCount();
        bonded_.assign(size_t(atoms), 0);
        for (const KBondInfo& bond : molecule_.bonds().Items()) {
            if (bond.atom1 < 1 || bond.atom1 > atoms || bond.atom2 < 1 || bond.atom2 > atoms)
                continue;
            fileBonds_.insert(pairKey(bond.atom1 - 1, bond.atom2 - 1));
            bonded_[size_t(bond.atom1 - 1)] = 1;
            bonded_[size_t(bond.atom2 - 1)] = 1;
        }
        if (fileBonds_.empty())
            return;
        std::erase_if(found_, [this](const Pair& pair) {
            return fileBonds_.contains(pairKey(pair.first, pair.second));
        });
    }

    // Each hydrogen keeps its shortest bond, nearest first, unless it has one.
    void SettleHydrogens() {
        std::sort(hydrogenCandidates_.begin(), hydrogenCandidates_.end(),
                  [](const HydrogenCandidate& l, const HydrogenCandidate& r) {
                      if (l.squaredDistance != r.squaredDistance)
                          return l.squaredDistance < r.squaredDistance;
                      if (l.pair.first != r.pair.first)
                          return l.pair.first < r.pair.first;
                      return l.pair.second < r.pair.second;
                  });
        const auto taken = [this](int32_t atom) {
            return hydrogen_[size_t(atom)] && bonded_[size_t(atom)];
        };
        for (const HydrogenCandidate& candidate : hydrogenCandidates_) {
            const Pair& pair = candidate.pair;
            if (taken(pair.first) || taken(pair.second) ||
                fileBonds_.contains(pairKey(pair.first, pair.second)))
                continue;
            found_.push_back(pair);
            bonded_[size_t(pair.first)] = 1;
            bonded_[size_t(pair.second)] = 1;
        }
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
            std::sort(bonds.begin() + start[a], bonds.begin() + start[a + 1],
                      [](const KBondInfo& l, const KBondInfo& r) { return l.atom2 < r.atom2; });
        return bonds;
    }

    const KMolecule& molecule_;
    // Per atom of the molecule (0-based).
    std::vector<uint8_t> hydrogen_;
    std::vector<uint8_t> bonded_; // has a bond (the file's or one found)
    // The atoms that can bond (0-based), their covalent radii and cells.
    std::vector<int32_t> atoms_;
    std::vector<float> radii_;
    std::vector<CellKey> keys_;
    // Those atoms sorted by cell, field by field.
    std::vector<float> x_, y_, z_, radius_;
    std::vector<int32_t> atom_;
    std::vector<char> location_;
    std::vector<Cell> runs_;
    std::vector<uint32_t> runStart_; // runs of bucket b: [runStart_[b], runStart_[b + 1])
    size_t bucketMask_ = 0;
    std::unordered_set<uint64_t> fileBonds_;
    std::vector<Pair> found_;
    std::vector<HydrogenCandidate> hydrogenCandidates_;
};

} // namespace

std::vector<KBondInfo> findBondsByDistance(const KMolecule& molecule) {
    return BondSearch(molecule).Run();
}

} // namespace quill
