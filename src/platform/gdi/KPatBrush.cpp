/*
 * Makes a brush from a pattern image taken from a bitmap's object. When the bitmap has no handle,
 * or building the pattern runs out of memory, it logs kPatternBrushFailed and leaves the brush
 * without a handle.
 */
#include "platform/gdi/KPatBrush.h"

#include "base/ErrorLog.h"
#include "platform/gdi/KBitmap.h"

#include <memory>
#include <new>

namespace {
constexpr const char* kModule = "kbitmap";
constexpr int kPatternBrushFailed = 8197;
} // namespace

KPatBrush::KPatBrush(const KBitmap& bitmap) : KBrush(Empty{}) {
    Create(bitmap);
}

bool KPatBrush::Create(const KBitmap& bitmap) {
    const auto* object = static_cast<const quill::BitmapObject*>(bitmap.Handle().get());
    std::shared_ptr<const quill::PatternImage> pattern;
    if (object) {
        // An allocation failure is sent down the same failure path instead of escaping the
        // constructor.
        try {
            pattern = object->toPattern();
        } catch (const std::bad_alloc&) {
            pattern.reset();
        }
    }
    if (!pattern) {
        ErrorLogWrite(kPatternBrushFailed, kModule, __LINE__);
        Release();
        return false;
    }
    Attach(std::make_shared<quill::BrushObject>(std::move(pattern)), quill::Ownership::Owned);
    return true;
}
