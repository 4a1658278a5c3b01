#include "platform/gdi/KMemDC.h"

#include "base/KDIB.h"

KMemDC::KMemDC(const KDC* /*compatibleWith*/) {
    AttachContext(std::make_unique<quill::DrawContext>(quill::ContextKind::Memory), {});
}

KMemDC::~KMemDC() {
    // The surface's bitmap must leave the context before it goes.
    ReleaseContext();
}

bool KMemDC::SelectDIB(KDIB& dib) {
    if (dib.BitsPerPixel() != 32)
        return false;
    // A surface selected before leaves the context first.
    dibBitmap_.Release();
    if (!dibBitmap_.CreateOver(dib))
        return false;
    return Select(dibBitmap_);
}
