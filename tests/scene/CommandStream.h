#pragma once

#include "scene/KObject3D.h"

#include <cstdint>
#include <vector>

namespace quill::test {

// One command decoded from an object's command stream.
struct DecodedCommand {
    int32_t opcode = 0;               // the low byte of the command word
    std::vector<int32_t> block;       // the material block words, if any
    std::vector<int32_t> operands;
};

// An object's command stream, decoded.
struct DecodedStream {
    // False for an unknown opcode or words missing at the end.
    bool wellFormed = false;
    std::vector<DecodedCommand> commands;
};

// Decodes the whole stream of an object the way the renderer reads it, for
// the commands this system writes.
DecodedStream decodeCommands(const KObject3D& object);

// True when every index in the object's commands names an existing vertex,
// normal or label of the same object, and the stream decodes to exactly
// commandCount commands.
bool indicesAreValid(const KObject3D& object);

// True when every vertex and normal of the object is finite.
bool geometryIsFinite(const KObject3D& object);

} // namespace quill::test
