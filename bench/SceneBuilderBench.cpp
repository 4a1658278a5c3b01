// buildScene on a large structure, for the display modes that cost most.
//
//   build/release/bench/scene_bench
//
// Two molecules: the real 50,000-atom structure of the shared test files
// (which has no CONECT records, so no bonds), and a synthetic one with bonds:
// 50,000 atoms on a cubic lattice 1.5 apart, bonded as chains along x with a
// cross-link every twentieth atom, which gives the ~1.05 bonds per atom of a
// protein file's CONECT records. All bonds are single, as CONECT fields
// mostly are.

#include "SceneAllocationCounter.h"

#include "base/KStr.h"
#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"
#include "molecule/PdbReader.h"
#include "scene/KScene3D.h"
#include "scene/SceneBuilder.h"
#include "TestData.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

constexpr int kAtoms = 50000;
constexpr int kSide = 37; // 37^3 > 50,000
constexpr float kSpacing = 1.5f;

void fillElementTable() {
    KArray<KAtomProperty>& table = elementTable();
    table.Init(quill::elements::kElementTableSize);
    for (int slot = 1; slot <= quill::elements::kLastElement; ++slot)
        table.Set(slot, &quill::elements::kBuiltInDefault);
    table.Set(quill::elements::kDefaultSlot, &quill::elements::kBuiltInDefault);
    table.Set(quill::elements::kLinkPointSlot, &quill::elements::kBuiltInDefault);
}

void fillLattice(KMolecule& molecule) {
    constexpr std::array<int32_t, 4> kElements = {'C', 'N', 'O', 'S'};
    molecule.clear();
    molecule.initAtoms(kAtoms);
    molecule.initBonds(kAtoms + kAtoms / 20);
    molecule.beginRead();
    for (int i = 0; i < kAtoms; ++i) {
        KAtomInfo atom;
        atom.x = float(i % kSide) * kSpacing;
        atom.y = float(i / kSide % kSide) * kSpacing;
        atom.z = float(i / (kSide * kSide)) * kSpacing;
        atom.element = kElements[size_t(i) % kElements.size()];
        atom.serial = i + 1;
        molecule.addAtom(atom);
    }
    molecule.endRead();
    for (int i = 1; i < kAtoms; ++i) {
        if (i % kSide != 0) // chains along x
            molecule.addBond({i, i + 1, 's'});
        if (i % 20 == 0 && i + kSide <= kAtoms) // cross-links along y
            molecule.addBond({i, i + kSide, 's'});
    }
}

// The real structure; false when the shared files are missing.
bool readStructure(KMolecule& molecule) {
    const auto path = quill::test::testDataFile("readers/pdb1tw7_step3_charmm2namd.pdb");
    if (path.empty())
        return false;
    readPdb(molecule, KStr::Utf8(path.string()), nullptr);
    return molecule.atomCount() > 0;
}

enum class Source { Lattice, Structure };

void buildInMode(benchmark::State& state, int32_t mode, Source source) {
    fillElementTable();
    KMolecule molecule;
    if (source == Source::Lattice) {
        fillLattice(molecule);
    } else if (!readStructure(molecule)) {
        state.SkipWithError("shared test file missing");
        return;
    }
    molecule.setDisplayFlags(mode);
    KScene3D scene;

    size_t peakForBuild = 0;
    for (auto _ : state) {
        // Measure a build from an empty scene, as after opening a file.
        state.PauseTiming();
        scene.Clear();
        const size_t before = quill::bench::heapUse().current;
        quill::bench::resetHeapPeak();
        state.ResumeTiming();

        buildScene(molecule, scene);

        state.PauseTiming();
        peakForBuild = quill::bench::heapUse().peak - before;
        state.ResumeTiming();
    }
    const size_t sceneBytes = [&] {
        const size_t withScene = quill::bench::heapUse().current;
        scene.Clear();
        return withScene - quill::bench::heapUse().current;
    }();
    state.counters["atoms"] = molecule.atomCount();
    state.counters["bonds"] = molecule.bondCount();
    buildScene(molecule, scene);
    state.counters["objects"] = scene.ObjectCount();
    state.counters["scene_MB"] = double(sceneBytes) / 1e6;
    state.counters["peak_MB"] = double(peakForBuild) / 1e6;
    state.counters["bytes_per_object"] = double(sceneBytes) / scene.ObjectCount();
    elementTable().RemoveAll();
}

void BallLine(benchmark::State& state) {
    buildInMode(state, quill::displayMode::kBallLine, Source::Lattice);
}

void BallCylinder(benchmark::State& state) {
    buildInMode(state, quill::displayMode::kBallCylinder, Source::Lattice);
}

void StructureBallLine(benchmark::State& state) {
    buildInMode(state, quill::displayMode::kBallLine, Source::Structure);
}

void StructureBallCylinder(benchmark::State& state) {
    buildInMode(state, quill::displayMode::kBallCylinder, Source::Structure);
}

} // namespace

BENCHMARK(BallLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BallCylinder)->Unit(benchmark::kMillisecond);
BENCHMARK(StructureBallLine)->Unit(benchmark::kMillisecond);
BENCHMARK(StructureBallCylinder)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
