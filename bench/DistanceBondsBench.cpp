// Finding bonds by distance in real structures with the shipped covalent
// radii: the 11,000-atom protein, the 50,000-atom water box and the doubled
// box of 100,586 atoms (two overlaid copies, so twice the atoms per cell).
//
//   build/release/bench/bond_bench
#include "TestData.h"
#include "base/KStr.h"
#include "molecule/AtomPropertyLoader.h"
#include "molecule/DistanceBonds.h"
#include "molecule/KMolecule.h"
#include "molecule/MoleculeFile.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Each file read once for all its runs.
const KMolecule* moleculeOf(const std::string& file) {
    static std::map<std::string, std::unique_ptr<KMolecule>> read;
    auto found = read.find(file);
    if (found != read.end())
        return found->second.get();
    auto molecule = std::make_unique<KMolecule>();
    const auto path = quill::test::testDataFile("readers/" + file);
    if (!path.empty())
        quill::readMoleculeFile(*molecule, KStr::Utf8(path.string()), nullptr);
    if (molecule->atomCount() == 0)
        molecule.reset();
    return read.emplace(file, std::move(molecule)).first->second.get();
}

void findBonds(benchmark::State& state, const char* file) {
    loadAtomProperties(KStr::Utf8(QUILL_SOURCE_DIR "/data/atoms.ini"));
    const KMolecule* molecule = moleculeOf(file);
    if (!molecule) {
        state.SkipWithError("the shared test file is missing (QUILL_TESTDATA)");
        return;
    }
    size_t bonds = 0;
    for (auto _ : state) {
        const std::vector<KBondInfo> found = quill::findBondsByDistance(*molecule);
        bonds = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["atoms"] = molecule->atomCount();
    state.counters["bonds"] = double(bonds);
    state.SetItemsProcessed(int64_t(state.iterations()) * molecule->atomCount());
}

BENCHMARK_CAPTURE(findBonds, 11k, "pdb3p3w.pdb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findBonds, 50k, "pdb1tw7_step3_charmm2namd.pdb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findBonds, 100k, "pdb1tw7_step3_charmm2namd_doubled_h36.pdb")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
