/*
 * Decodes an object's command words into opcodes, optional material blocks and operands, and
 * checks the result against the object's arrays. decodeCommands walks the words once;
 * indicesAreValid decodes again, requires the command count to equal commandCount and then checks
 * each 1-based index by opcode. geometryIsFinite needs no decoding and checks only the vertex and
 * normal values.
 */
#include "CommandStream.h"

#include "base/KStr.h"

#include <cmath>

namespace quill::test {

namespace {

// Operand words for each known opcode; -1 makes decoding stop with the stream not well formed.
int operandCount(int32_t opcode) {
    switch (opcode) {
    case 2:
        return 2;
    case 3:
        return 3;
    case 10:
        return 6;
    case 14:
        return 3;
    case 31:
        return 14;
    case 50:
        return 5;
    default:
        return -1;
    }
}

// Words in a material block whose first word (flags) is given.
int blockLength(uint32_t flags) {
    // The form is bits 1 to 3 of the flags; for example 0x10F has form 7 and coefficient bits 1,
    // giving 9 + 4 = 13 words.
    const uint32_t form = (flags >> 1) & 7;
    if (form == 2)
        return 2;
    if (form != 7)
        return 3;
    const uint32_t coefficients = (flags >> 8) & 3;
    return 9 + (coefficients == 1 ? 4 : coefficients == 2 ? 12 : 0);
}

} // namespace

DecodedStream decodeCommands(const KObject3D& object) {
    DecodedStream stream;
    std::vector<DecodedCommand>& commands = stream.commands;
    const auto words = object.commands.Items();
    size_t position = 0;
    const auto take = [&](size_t count, std::vector<int32_t>& into) {
        // Comparing the words left avoids overflowing position + count; a short take consumes
        // nothing.
        if (words.size() - position < count)
            return false;
        into.assign(words.begin() + long(position), words.begin() + long(position + count));
        position += count;
        return true;
    };
    while (position < words.size()) {
        DecodedCommand command;
        const int32_t word = words[position++];
        command.opcode = word & 0xFF;
        // Bit 0x400 puts a material block before the operands; its first word is read without
        // advancing, so the flags word is part of the block.
        if ((word & 0x400) != 0) {
            if (position >= words.size())
                return stream;
            if (!take(size_t(blockLength(uint32_t(words[position]))), command.block))
                return stream;
        }
        const int operands = operandCount(command.opcode);
        if (operands < 0 || !take(size_t(operands), command.operands))
            return stream;
        commands.push_back(std::move(command));
    }
    // Reached only when the words end exactly where a command ends.
    stream.wellFormed = true;
    return stream;
}

bool indicesAreValid(const KObject3D& object) {
    const DecodedStream stream = decodeCommands(object);
    if (!stream.wellFormed || int(stream.commands.size()) != object.commandCount)
        return false;
    const int vertices = object.vertices.Count();
    const int normals = object.normals.Count();
    const int labels = object.labels ? object.labels->Count() : 0;
    // Indices are 1-based: 0 and count + 1 both fail, and with no labels every opcode 50 fails.
    const auto within = [](int32_t index, int count) { return index >= 1 && index <= count; };
    for (const DecodedCommand& command : stream.commands) {
        const std::vector<int32_t>& o = command.operands;
        switch (command.opcode) {
        case 10:
            for (size_t i = 0; i < 3; ++i) {
                if (!within(o[i], vertices) || !within(o[i + 3], normals))
                    return false;
            }
            break;
        case 31:
            // Only the first 12 of the 14 operands are checked as vertices.
            for (size_t i = 0; i < 12; ++i) {
                if (!within(o[i], vertices))
                    return false;
            }
            break;
        case 50:
            // Operands 1 to 3 are not checked.
            if (!within(o[0], vertices) || !within(o[4], labels))
                return false;
            break;
        default:
            for (int32_t index : o) {
                if (!within(index, vertices))
                    return false;
            }
            break;
        }
    }
    return true;
}

bool geometryIsFinite(const KObject3D& object) {
    // The w component must be finite too.
    for (const auto* array : {&object.vertices, &object.normals}) {
        for (const KVector4& v : array->Items()) {
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) ||
                !std::isfinite(v.w))
                return false;
        }
    }
    return true;
}

} // namespace quill::test
