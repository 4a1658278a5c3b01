// Encoding a full-HD rendered-looking picture (32 bits, shaded spheres on
// black) in each export format, in memory: time per picture and the size of
// the file it makes.

#include "SyntheticPicture.h"

#include "base/KDIB.h"
#include "framework/ImageExport.h"
#include "framework/ImageExportFormats.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const KDIB& fullHdPicture() {
    static const KDIB picture = quill::test::shadedSpheres(1920, 1080);
    return picture;
}

void encodeFullHd(benchmark::State& state) {
    const quill::ExportFormatEntry* format = quill::exportFormatEntry(int(state.range(0)));
    const KDIB& picture = fullHdPicture();
    state.SetLabel(std::string(format->defaultExtension.substr(1)));
    std::vector<uint8_t> encoded;
    for (auto _ : state) {
        if (!quill::encodeImage(picture, {}, &encoded, format->kitFormat)) {
            state.SkipWithError("encoding failed");
            break;
        }
        benchmark::DoNotOptimize(encoded.data());
    }
    state.counters["file_bytes"] = double(encoded.size());
}

BENCHMARK(encodeFullHd)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
