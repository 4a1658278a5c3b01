// Line reading speed of KFile against a plain std::getline loop over the same
// 100 MB text file (PDB-like lines of 80 characters, LF line ends) in the
// same run. Every benchmark reports MB/s as bytes_per_second.
//
//   scripts/build.sh release file_bench && build/release/bench/file_bench
//
// The file is written once under the temporary folder (QUILL_BENCH_FILE_MB
// changes its size) and removed at exit; writing it leaves it in the page
// cache, so the figures are memory speed.

#include "base/KFile.h"
#include "base/KStr.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Writes the file in its constructor and deletes it in its destructor; copying is deleted so that
// only one object ever removes the file.
class BenchFile {
public:
    BenchFile() {
        const char* megabytes = std::getenv("QUILL_BENCH_FILE_MB");
        // The size is given in megabytes, e.g. "10" gives 10,485,760 bytes; the loop stops after
        // the first line that reaches the size, so the file can be up to one line longer.
        const long wanted = (megabytes ? std::atol(megabytes) : 100) * 1024 * 1024;
        path_ = std::filesystem::temp_directory_path() /
                ("quill-bench-" + std::to_string(::getpid()) + ".pdb");
        std::ofstream out(path_, std::ios::binary);
        char line[96];
        // The modulos keep each number inside its field width: 99999 fits %5ld and 9999 fits %4ld.
        for (long serial = 1; size_ < wanted; ++serial) {
            const int length = std::snprintf(
                line, sizeof line,
                "ATOM  %5ld  CA  ALA A%4ld    %8.3f%8.3f%8.3f  1.00 20.00           C  \n",
                serial % 100000, serial % 10000, double(serial % 997) * 0.125,
                double(serial % 991) * -0.25, double(serial % 983) * 0.5);
            out.write(line, length);
            size_ += length;
        }
    }
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;
    ~BenchFile() {
        // The error code overload keeps a failed removal from throwing in a destructor.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    // Size is the count of bytes written, which all three benchmarks use for bytes per second.
    [[nodiscard]] int64_t Size() const { return size_; }

private:
    std::filesystem::path path_;
    int64_t size_ = 0;
};

// A function-local static: the file is written on the first call only and removed when the program
// exits.
const BenchFile& TheFile() {
    static const BenchFile file;
    return file;
}

void StdGetline(benchmark::State& state) {
    const BenchFile& file = TheFile();
    int64_t lines = 0;
    for (auto _ : state) {
        // Opened again on every iteration, so each one reads the whole file from the start.
        std::ifstream in(file.Path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * file.Size());
}

void KFileReadLine(benchmark::State& state) {
    const BenchFile& file = TheFile();
    const KStr path = KStr::Utf8(file.Path().string());
    int64_t lines = 0;
    for (auto _ : state) {
        KFile in;
        // The buffer size comes from the Arg values registered below.
        in.SetBufferSize(int(state.range(0)));
        if (!in.Open(path, "r")) {
            state.SkipWithError("cannot open the file");
            return;
        }
        KStr line;
        line.Reserve(1000);
        // ReadLine returns a negative value at the end of the file.
        while (in.ReadLine(line) >= 0)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * file.Size());
}

void KFileReadLineView(benchmark::State& state) {
    const BenchFile& file = TheFile();
    const KStr path = KStr::Utf8(file.Path().string());
    int64_t lines = 0;
    for (auto _ : state) {
        KFile in;
        in.SetBufferSize(int(state.range(0)));
        if (!in.Open(path, "r")) {
            state.SkipWithError("cannot open the file");
            return;
        }
        std::string_view line;
        while (in.ReadLineView(line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * file.Size());
}

BENCHMARK(StdGetline)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Runs once with a 64,000-byte buffer and once with KFile's default; MinTime makes each case run
// for at least two seconds.
BENCHMARK(KFileReadLine)->Arg(64000)->Arg(KFile::kDefaultBufferSize)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(KFileReadLineView)->Arg(64000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
