/*
 * Wraps a shared colour table. Create drops the old table and makes a fresh one, SetEntry and
 * Entry write and read it, and Select hands it to a context and realises it. Process returns a
 * function-local static that is built from the process palette on the first call.
 */
#include "platform/gdi/KPalette.h"

#include "base/ErrorLog.h"
#include "platform/draw/PaletteTable.h"
#include "platform/gdi/KDC.h"

namespace {
constexpr const char* kModule = "kpalette";
constexpr int kCreateFailed = 8208;
constexpr int kEntryFailed = 8209;
} // namespace

KPalette& KPalette::Process() {
    static KPalette process(quill::processPalette());
    return process;
}

bool KPalette::Create(int entries) {
    Release();
    // Release has already run, so a count below 1 or above the table's limit logs kCreateFailed
    // and leaves the wrapper empty.
    if (entries < 1 || entries > quill::PaletteTable::kMaxEntries) {
        ErrorLogWrite(kCreateFailed, kModule, __LINE__);
        return false;
    }
    table_ = std::make_shared<quill::PaletteTable>(entries);
    return true;
}

void KPalette::Release() {
    table_.reset();
}

bool KPalette::SetEntry(int index, uint32_t colour) {
    if (!table_ || !table_->setEntry(index, colour)) {
        ErrorLogWrite(kEntryFailed, kModule, __LINE__);
        return false;
    }
    return true;
}

uint32_t KPalette::Entry(int index) const {
    return table_ ? table_->entry(index) : 0;
}

int KPalette::Count() const {
    return table_ ? table_->count() : 0;
}

int KPalette::Select(KDC& dc) {
    if (!table_ || !dc.Context())
        return 0;
    dc.Context()->selectPalette(table_);
    return dc.Context()->realisePalette();
}
