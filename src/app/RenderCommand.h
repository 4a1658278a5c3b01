#pragma once

#include <span>
#include <string_view>

namespace quill {

// `quilloscope --render OUT [options] FILE`: reads the molecule file, builds
// the scene in the chosen display mode, draws it as the 3D view would and
// saves the picture; with --frames it also times the drawing. No window and
// no display are needed. Returns the process exit code; a failure prints
// one line on stderr.
int runRenderCommand(std::span<const std::string_view> argumentsAfterRender);

// The lines --help shows for --render.
extern const std::string_view kRenderUsage;

} // namespace quill
