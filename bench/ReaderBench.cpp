// Reading real PDB files from the shared test folder (both passes, through
// the buffered text file), and 50,000- and 100,000-atom files with CONECT
// records made from them. Reports atoms/s and bytes/s; the files stay in the page
// cache after the first iteration, so this measures the reader, not the disk.

#include "TestData.h"
#include "base/KStr.h"
#include "molecule/HinReader.h"
#include "molecule/KMolecule.h"
#include "molecule/PdbReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPdb50k = "readers/pdb1tw7_step3_charmm2namd.pdb";
constexpr const char* kPdb100k = "readers/pdb1tw7_step3_charmm2namd_doubled_h36.pdb";
constexpr const char* kHin11k = "readers/pdb3p3w.hin";

// A copy of a real file in a temporary folder with one CONECT record per atom
// naming the atoms before and after it, so that bond lookups run for every
// atom (two bonds per atom). Removed at exit.
class ConectFile {
public:
    explicit ConectFile(const char* sourceName) {
        const fs::path source = quill::test::testDataFile(sourceName);
        if (source.empty())
            return;
        folder_ = fs::temp_directory_path() /
                  ("quill-reader-bench-" + std::to_string(std::random_device()()));
        fs::create_directories(folder_);
        path_ = folder_ / fs::path(sourceName).filename();
        std::ifstream in(source);
        std::ofstream out(path_);
        std::vector<int> serials;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("ATOM  ", 0) == 0 || line.rfind("HETATM", 0) == 0)
                serials.push_back(std::atoi(line.substr(6, 5).c_str())); // hybrid-36 gives 0
            if (line.rfind("END", 0) != 0)
                out << line << '\n';
        }
        for (size_t i = 0; i < serials.size(); ++i) {
            char record[32];
            const int before = i > 0 ? serials[i - 1] : serials.back();
            const int after = i + 1 < serials.size() ? serials[i + 1] : serials.front();
            std::snprintf(record, sizeof record, "CONECT%5d%5d%5d\n", serials[i], before, after);
            out << record;
        }
        out << "END\n";
    }
    ~ConectFile() {
        std::error_code ignored;
        if (!folder_.empty())
            fs::remove_all(folder_, ignored);
    }
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path folder_;
    fs::path path_;
};

const fs::path& conectFile50k() {
    static const ConectFile file(kPdb50k);
    return file.path();
}

const fs::path& conectFile100k() {
    static const ConectFile file(kPdb100k);
    return file.path();
}

void reportRates(benchmark::State& state, const fs::path& path, const KMolecule& molecule) {
    const auto iterations = double(state.iterations());
    state.SetBytesProcessed(int64_t(fs::file_size(path)) * int64_t(state.iterations()));
    state.counters["atoms"] = double(molecule.atomCount());
    state.counters["bonds"] = double(molecule.bondCount());
    state.counters["atoms/s"] =
        benchmark::Counter(double(molecule.atomCount()) * iterations, benchmark::Counter::kIsRate);
}

void readPdbFile(benchmark::State& state, const fs::path& path) {
    if (path.empty()) {
        state.SkipWithError("shared test file missing");
        return;
    }
    const KStr name = KStr::Utf8(path.string());
    KMolecule molecule;
    for (auto _ : state) {
        readPdb(molecule, name, nullptr);
        benchmark::DoNotOptimize(molecule.atomCount());
    }
    reportRates(state, path, molecule);
}

void readPdb50k(benchmark::State& state) {
    readPdbFile(state, quill::test::testDataFile(kPdb50k));
}

void readPdb100kHybrid36(benchmark::State& state) {
    readPdbFile(state, quill::test::testDataFile(kPdb100k));
}

// The two CONECT files differ only in size: twice the atoms should take
// twice the time.
void readPdb50kWithConect(benchmark::State& state) {
    readPdbFile(state, conectFile50k());
}

void readPdb100kWithConect(benchmark::State& state) {
    readPdbFile(state, conectFile100k());
}

void readHin11k(benchmark::State& state) {
    const fs::path path = quill::test::testDataFile(kHin11k);
    if (path.empty()) {
        state.SkipWithError("shared test file missing");
        return;
    }
    const KStr name = KStr::Utf8(path.string());
    KMolecule molecule;
    for (auto _ : state) {
        readHin(molecule, name);
        benchmark::DoNotOptimize(molecule.atomCount());
    }
    reportRates(state, path, molecule);
}

BENCHMARK(readPdb50k)->Unit(benchmark::kMillisecond);
BENCHMARK(readPdb100kHybrid36)->Unit(benchmark::kMillisecond);
BENCHMARK(readPdb50kWithConect)->Unit(benchmark::kMillisecond);
BENCHMARK(readPdb100kWithConect)->Unit(benchmark::kMillisecond);
BENCHMARK(readHin11k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
