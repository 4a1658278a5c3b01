/*
 * Parses the words after --render into RenderOptions, then loads the molecule into a HeadlessView,
 * builds the scene, sizes the picture, sets zoom, threads and camera, draws one frame or a timed
 * series, and saves the last picture. The image format is settled before anything is loaded, so an
 * unknown extension fails fast. Exit status is 2 when the arguments cannot be parsed, 1 for any
 * later failure (format, load, size, save), and 0 otherwise. Frame times are printed only when
 * --frames was given.
 */
#include "app/RenderCommand.h"

#include "app/HeadlessView.h"
#include "app/RenderOptions.h"
#include "base/KStr.h"
#include "framework/ImageExport.h"
#include "framework/ImageExportFormats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace quill {

// The mode names, the 1-9 format numbers and the defaults listed here are those that
// parseRenderOptions and RenderOptions use, so the text must change with them.
const std::string_view kRenderUsage =
    "  --render OUT [options] FILE\n"
    "               draw FILE without a window and save the picture as OUT (in\n"
    "               the format of OUT's extension: .bmp .jpg .png .gif .tif .ico\n"
    "               .tga .pcx .jp2). Options:\n"
    "    --mode MODE          sphere, line-label, ball-line (default),\n"
    "                         ball-cylinder, translucent or volume\n"
    "    --bonds SOURCE       file (default): the bonds the file lists; distance:\n"
    "                         those and the bonds found by distance\n"
    "    --size WxH           picture size in pixels (default 800x600)\n"
    "    --azimuth DEG        azimuth slider position (default -60)\n"
    "    --elevation DEG      elevation slider position (default -20)\n"
    "    --zoom DEG           zoom angle instead of the one fitted to the molecule\n"
    "    --stereo             a side-by-side stereo pair\n"
    "    --background RRGGBB  background colour (default 000000)\n"
    "    --format N           image format 1-9 (bmp, jpg, png, gif, tif, ico, tga,\n"
    "                         pcx, jp2) whatever OUT's extension\n"
    "    --frames N           draw N frames, turning one degree each, save the\n"
    "                         last and print their times as one JSON line\n"
    "    --threads N          threads that draw volume boxes (default: one per\n"
    "                         processor; the picture is the same)\n";

namespace {

// Only reports the error; each caller chooses its own exit status.
void fail(const std::string& message) {
    std::fprintf(stderr, "quilloscope: %s\n", message.c_str());
}

std::string sizeText(const RenderOptions& options) {
    return std::to_string(options.width) + "x" + std::to_string(options.height);
}

// Takes its argument by value so that sorting leaves the caller's order alone. With {3, 1, 2} it
// sorts to {1, 2, 3} and returns 2; with {4, 1, 3, 2} it returns (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Draws the frames, each turned one degree further, as a drag would; the
// background fill of each is not timed. Returns the drawing times in
// milliseconds.
std::vector<double> drawFrames(const RenderOptions& options, HeadlessView& view) {
    std::vector<double> times;
    // frames 0 (no --frames) still draws one picture, so the list of times is never empty.
    const int frames = std::max(options.frames, 1);
    for (int frame = 0; frame < frames; ++frame) {
        // The first frame uses the requested azimuth, and each later frame adds one degree. Past
        // 180 the camera wraps to -180.
        if (frame > 0)
            view.Camera().SetAzimuthPosition(view.Camera().AzimuthPosition() + 1);
        // The fill happens before the clock starts, so only DrawScene is timed.
        view.Clear(options.background);
        const auto start = std::chrono::steady_clock::now();
        view.DrawScene();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    return times;
}

void printTimes(const std::vector<double>& times) {
    // times always holds at least one value, so both iterators can be dereferenced.
    const auto [lowest, highest] = std::minmax_element(times.begin(), times.end());
    std::printf("{\"frames\": %zu, \"median_ms\": %.3f, \"min_ms\": %.3f, \"max_ms\": %.3f}\n",
                times.size(), median(times), *lowest, *highest);
}

int render(const RenderOptions& options) {
    // An explicit --format wins; otherwise the extension decides, and 0 means it was not
    // recognised.
    const int format = options.format ? options.format : exportFormatOfPath(options.output);
    if (format == 0) {
        fail("cannot tell the image format of '" + options.output +
             "' (use .bmp, .jpg, .png, .gif, .tif, .ico, .tga, .pcx or .jp2, or --format N)");
        return 1;
    }
    HeadlessView view;
    // Load reports success with an empty string.
    if (const std::string error = view.Load(options.input); !error.empty()) {
        fail(error);
        return 1;
    }
    view.Build(options.displayFlags, {.bonds = options.bonds});
    if (!view.SetSize(options.width, options.height)) {
        fail("cannot make a " + sizeText(options) + " picture");
        return 1;
    }
    // Without --zoom, the zoom angle fitted during Build stays.
    if (options.zoom)
        view.SetZoom(*options.zoom);
    // threads 0 leaves the renderer at its own default.
    if (options.threads > 0)
        view.Renderer().SetThreadCount(options.threads);
    ViewCamera& camera = view.Camera();
    camera.SetStereo(options.stereo);
    // Any angle turns into the slider's range.
    camera.SetAzimuthPosition(((options.azimuth % 360) + 540) % 360 - 180);
    // The camera clamps this to -90..90.
    camera.SetElevationPosition(options.elevation);

    const std::vector<double> times = drawFrames(options, view);
    // Saves the picture of the last frame drawn, which is turned by frames - 1 degrees.
    if (!saveImageFile(view.Picture(), options.output, format)) {
        fail("cannot write '" + options.output + "'");
        return 1;
    }
    if (options.frames > 0)
        printTimes(times);
    return 0;
}

} // namespace

// Parse errors return 2, which keeps them apart from the rendering failures that render reports as
// 1.
int runRenderCommand(std::span<const std::string_view> argumentsAfterRender) {
    std::string error;
    const std::optional<RenderOptions> options = parseRenderOptions(argumentsAfterRender, error);
    if (!options) {
        fail(error);
        return 2;
    }
    return render(*options);
}

} // namespace quill
