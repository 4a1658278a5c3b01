#include "platform/gdi/KGDIOBJ.h"

#include "base/ErrorLog.h"
#include "platform/gdi/KDC.h"

namespace {
constexpr const char* kModule = "kgdiobj";
constexpr int kDeleteFailed = 8193;
} // namespace

KGDIOBJ::~KGDIOBJ() {
    // Release is virtual, but by now the derived parts are gone: this is the
    // base's own release, which is all a wrapper needs.
    KGDIOBJ::Release();
}

void KGDIOBJ::Release() {
    if (dc_)
        dc_->Deselect(*this);
    if (handle_ && owned_ && (handle_->isStock() || handle_->selections() > 0))
        ErrorLogWrite(kDeleteFailed, kModule, __LINE__);
    handle_.reset();
    owned_ = false;
}

void KGDIOBJ::Attach(quill::DrawObjectHandle handle, quill::Ownership ownership) {
    Release();
    if (!handle || handle->kind() != kind_)
        return;
    handle_ = std::move(handle);
    owned_ = ownership == quill::Ownership::Owned && !handle_->isStock();
}
