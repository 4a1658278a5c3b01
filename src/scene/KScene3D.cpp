/*
 * Builds the scene's list of objects and writes commands into the tail object. Each object owns
 * the next through next_, head_ owns the first, and tail_ is a plain pointer used for appends.
 * Writers check for a tail and emit the command word, then the material block and operands. Every
 * change bumps the counter behind Version().
 */
#include "scene/KScene3D.h"

#include "base/KStr.h"

#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace {

// A lighting coefficient as a command word: value x 10000, truncated toward
// zero. Values beyond the word saturate and NaN gives 0, so that no material
// can make the conversion undefined.
int32_t coefficientWord(float value) {
    // Scaling in double keeps large floats exact enough to compare with the int32 limits. For
    // example, 0.75 gives 7500, -0.00009 truncates to 0, and 1e6 saturates at the maximum.
    const double scaled = double(value) * 10000.0;
    if (std::isnan(scaled))
        return 0;
    if (scaled >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (scaled <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(scaled);
}

// How many rows of lighting coefficients a full-record block carries.
int coefficientRows(const KColor3& material) {
    switch (material.coefficientSet()) {
    case KColor3::kCoefficientsSingleSet:
        return 1;
    case KColor3::kCoefficientsPerChannel:
        return 3;
    default:
        return 0;
    }
}

} // namespace

void KScene3D::Clear() {
    // Unlink one object at a time: letting the chain of owners unwind by
    // itself would recurse once per object.
    while (head_)
        head_ = std::move(head_->next_);
    tail_ = nullptr;
    objectCount_ = 0;
    MarkChanged();
}

bool KScene3D::AppendObject(int vertexCapacity, int commandCapacity) {
    if (vertexCapacity < 0 || commandCapacity < 0)
        return false;
    // On any later failure the unique_ptr frees the object before it is linked, so the scene stays
    // unchanged.
    std::unique_ptr<KObject3D> object(new (std::nothrow) KObject3D);
    if (!object)
        return false;
    if (!object->vertices.Init(vertexCapacity) || !object->normals.Init(vertexCapacity) ||
        !object->commands.Init(commandCapacity))
        return false;
    KObject3D* appended = object.get();
    if (tail_)
        tail_->next_ = std::move(object);
    else
        head_ = std::move(object);
    tail_ = appended;
    ++objectCount_;
    MarkChanged();
    return true;
}

bool KScene3D::AddVertex(const KVector4& vertex) {
    // The change is counted even when there is no tail and nothing is stored.
    MarkChanged();
    return tail_ && tail_->vertices.Add({vertex.x, vertex.y, vertex.z, 1.0f});
}

bool KScene3D::AddNormal(const KVector4& normal) {
    MarkChanged();
    return tail_ && tail_->normals.Add({normal.x, normal.y, normal.z, 1.0f});
}

bool KScene3D::AddWord(int32_t word) {
    MarkChanged();
    return tail_ && tail_->commands.Add(word);
}

void KScene3D::WriteCommand(int32_t opcode, const KColor3& material) {
    WriteCommandWords(opcode, material);
}

bool KScene3D::WriteCommandWords(int32_t opcode, const KColor3& material) {
    if (!tail_)
        return false;
    if (!material.isPresent())
        return AddWord(opcode);
    // The block words follow in the order KColor3::blockLength counts: a table reference stops
    // after 2, the plain form after 3.
    bool stored = AddWord(opcode | quill::opcode::kMaterialBlock);
    stored &= AddWord(static_cast<int32_t>(material.flags));
    stored &= AddWord(static_cast<int32_t>(material.colour));
    if (material.form() == KColor3::kFormTableReference)
        return stored;
    stored &= AddWord(static_cast<int32_t>(material.pointParam));
    if (material.form() != KColor3::kFormFullRecord)
        return stored;
    stored &= AddWord(material.translucency);
    stored &= AddWord(material.textureId);
    stored &= AddWord(material.envMapId);
    for (int32_t word : material.reserved)
        stored &= AddWord(word);
    // Rows are 0 for the built-in set or the unassigned value 3, 1 for a single set, and 3 per
    // channel.
    for (int row = 0; row < coefficientRows(material); ++row) {
        const KLightingRow& coefficients = material.lighting[size_t(row)];
        stored &= AddWord(coefficientWord(coefficients.ambient));
        stored &= AddWord(coefficientWord(coefficients.diffuse));
        stored &= AddWord(coefficientWord(coefficients.specular));
        stored &= AddWord(coefficientWord(coefficients.shininess));
    }
    return stored;
}

bool KScene3D::WriteWholeCommand(int32_t opcode, const KColor3& material,
                                 std::initializer_list<int32_t> operands) {
    if (!tail_)
        return false;
    // Writing goes on after a failed word; the result only reports whether all of them were
    // stored.
    bool stored = WriteCommandWords(opcode, material);
    for (int32_t operand : operands)
        stored &= AddWord(operand);
    // The command is counted even when some of its words failed.
    ++tail_->commandCount;
    MarkChanged();
    return stored;
}

bool KScene3D::AddLine(int a, int b, const KColor3& material) {
    return WriteWholeCommand(quill::opcode::kLine, material, {a, b});
}

bool KScene3D::AddTriangle(int a, int b, int c, const KColor3& material) {
    return WriteWholeCommand(quill::opcode::kTriangle, material, {a, b, c});
}

bool KScene3D::AddShadedTriangle(int a, int b, int c, int na, int nb, int nc,
                                 const KColor3& material) {
    return WriteWholeCommand(quill::opcode::kShadedTriangle, material, {a, b, c, na, nb, nc});
}

bool KScene3D::AddLabelCommand(int vertex, int textIndex, int font, int size, int align,
                               const KColor3& material) {
    // The stream order differs from the parameter order: textIndex goes last.
    return WriteWholeCommand(quill::opcode::kLabel, material,
                             {vertex, font, size, align, textIndex});
}

int KScene3D::AddLabelText(const KStr& text) {
    if (!tail_)
        return 0;
    MarkChanged();
    // The label array is created lazily with capacity 1 on the first text and grows from there.
    if (!tail_->labels) {
        auto labels = std::unique_ptr<KArray<KStr>>(new (std::nothrow) KArray<KStr>);
        if (!labels || !labels->Init(1))
            return 0;
        tail_->labels = std::move(labels);
    }
    // After a successful Add, Count() is the new text's 1-based index; a failure returns 0, which
    // no valid index uses.
    return tail_->labels->Add(text) ? tail_->labels->Count() : 0;
}
