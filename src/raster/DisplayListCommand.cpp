/*
 * Decodes one command at a time from a display list of 32-bit words through a DisplayListReader. A
 * command word carries its code in the bits under kCodeMask and may flag a material block, read
 * before the fixed operands; a fan then carries an index list that is handed back as a span into
 * the caller's words instead of being copied. readCommand keeps MaterialState across calls, so
 * commands must be passed to it in list order. materialBlockLength gives the same block sizes
 * readMaterialBlock consumes.
 */
#include "raster/DisplayListCommand.h"

namespace quill::displaylist {
namespace {

constexpr uint32_t kFormTable = 2;
constexpr uint32_t kFormFull = 7;
constexpr uint32_t kWhite = 0xFFFFFF;

float coefficient(int32_t word) {
    // Coefficients are stored in ten-thousandths: 12500 gives 1.25. The product is formed in
    // double before narrowing.
    return float(double(word) * 0.0001);
}

// Reads a material block into the material. Words the block does not hold
// keep their values. False when the block runs past the end.
bool readMaterialBlock(DisplayListReader& reader, KColor3& material) {
    std::array<int32_t, 2> head{};
    if (!reader.Read(head))
        return false;
    const uint32_t flags = uint32_t(head[0]);
    const uint32_t form = (flags >> KColor3::kFormShift) & KColor3::kFormMask;
    if (form == kFormTable) {
        // No material table is ever installed: a reference gives white.
        material.flags = flags | KColor3::kPresent;
        material.colour = kWhite;
        material.pointParam = kWhite;
        return true;
    }
    // Every form but the table form has a third word.
    int32_t pointParam = 0;
    if (!reader.Read(pointParam))
        return false;
    if (form != kFormFull) {
        material.flags = flags;
        material.colour = uint32_t(head[1]);
        material.pointParam = uint32_t(pointParam);
        return true;
    }
    std::array<int32_t, 6> extras{};
    if (!reader.Read(extras))
        return false;
    const uint32_t set = (flags >> KColor3::kCoefficientShift) & KColor3::kCoefficientMask;
    // A single set is one row of four coefficients, per-channel sets are three rows, any other
    // value none, leaving a nine-word block.
    const size_t rows = set == KColor3::kCoefficientsSingleSet    ? 1
                        : set == KColor3::kCoefficientsPerChannel ? 3
                                                                  : 0;
    std::array<int32_t, 12> coefficients{};
    // Checked once for all rows, so the Reads below cannot run out.
    if (!reader.Has(4 * rows))
        return false;
    for (size_t i = 0; i < 4 * rows; ++i)
        reader.Read(coefficients[i]);
    // Fields change only after every word is read, so a block cut short leaves the material
    // untouched.
    material.flags = flags;
    material.colour = uint32_t(head[1]);
    material.pointParam = uint32_t(pointParam);
    material.translucency = extras[0];
    material.textureId = extras[1];
    material.envMapId = extras[2];
    material.reserved = {extras[3], extras[4], extras[5]};
    for (size_t row = 0; row < rows; ++row) {
        KLightingRow& out = material.lighting[row];
        out.ambient = coefficient(coefficients[4 * row]);
        out.diffuse = coefficient(coefficients[4 * row + 1]);
        out.specular = coefficient(coefficients[4 * row + 2]);
        out.shininess = coefficient(coefficients[4 * row + 3]);
    }
    return true;
}

} // namespace

// Table form: 2 words; other non-full forms: 3; full form: 9 plus 4 or 12 coefficient words, the
// same counts readMaterialBlock reads.
size_t materialBlockLength(uint32_t flags) {
    const uint32_t form = (flags >> KColor3::kFormShift) & KColor3::kFormMask;
    if (form == kFormTable)
        return 2;
    if (form != kFormFull)
        return 3;
    const uint32_t set = (flags >> KColor3::kCoefficientShift) & KColor3::kCoefficientMask;
    return 9 + (set == KColor3::kCoefficientsSingleSet    ? 4
                : set == KColor3::kCoefficientsPerChannel ? 12
                                                          : 0);
}

// Words of fixed operands after the command word and any material block; for a fan the one operand
// is its corner count. -1 marks a code with no known length.
int operandCount(int code) {
    switch (code) {
    case kPoint:
        return 1;
    case kLine:
        return 2;
    case kTriangle:
        return 3;
    case kQuadrilateral:
        return 4;
    case kLitPoint:
        return 2;
    case kFan:
        return 1;
    case kGrid:
        return 3;
    case kColouredGrid:
        return 4;
    case kShadedTriangle:
        return 6;
    case kShadedGrid:
        return 4;
    case kPoints:
        return 2;
    case kSphere:
        return 3;
    case kColouredPoints:
        return 5;
    case kEllipsoid:
        return 6;
    case kTexturedTriangle:
        return 9;
    case kTexturedShadedTriangle:
        return 12;
    case kEnvironmentTriangle:
        return 6;
    case kTexturedEnvironmentTriangle:
        return 12;
    case kVolumeBox:
        return 14;
    case kLabel:
        return 5;
    case kBoxTest:
        return 2;
    case kNoOperation:
        return 0;
    default:
        return -1;
    }
}

ReadResult readCommand(DisplayListReader& reader, std::span<const int32_t> words,
                       const KColor3& objectMaterial, MaterialState& material, Command& command) {
    if (!reader.Read(command.word))
        return ReadResult::End;
    command.code = command.word & kCodeMask;
    // Cleared so a command that is not a fan never carries the previous fan's indices.
    command.fan = {};
    const int count = operandCount(command.code);
    // An unknown code stops decoding, since its length and so the next command's position are
    // unknown.
    if (count < 0)
        return ReadResult::End;
    // Box tests and no-ops consume their operands and leave the material state alone; Skip tells
    // the caller there is nothing to draw.
    if (command.code == kBoxTest || command.code == kNoOperation) {
        for (int i = 0; i < count; ++i)
            if (!reader.Read(command.operand[size_t(i)]))
                return ReadResult::End;
        return ReadResult::Skip;
    }
    // A block holds for its own command only; the next command without one
    // returns to the object's material.
    if (command.word & kMaterialBlock) {
        if (!readMaterialBlock(reader, material.current))
            return ReadResult::End;
        material.fromBlock = true;
    } else if (material.fromBlock) {
        material.current = objectMaterial;
        material.fromBlock = false;
    }
    // Checked as a whole, so the unchecked Reads below cannot run short.
    if (!reader.Has(size_t(count)))
        return ReadResult::End;
    for (int i = 0; i < count; ++i)
        reader.Read(command.operand[size_t(i)]);
    if (command.code == kFan) {
        const int32_t n = command.operand[0];
        // Fewer than three corners draw nothing but still use two words.
        const size_t indices = n < 3 ? 2 : size_t(n);
        if (!reader.Has(indices))
            return ReadResult::End;
        // Position is used as an index into words, so the reader must be walking that same span
        // from its start; the span is taken before Skip moves past the indices.
        command.fan = words.subspan(reader.Position(), indices);
        reader.Skip(indices);
    }
    return ReadResult::Command;
}

} // namespace quill::displaylist
