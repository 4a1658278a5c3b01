#pragma once

#include "platform/draw/DrawObject.h"

#include <cstdint>

class KDC;

namespace quill {
// Whether a wrapper deletes its handle when it goes: stock and shared
// objects are only borrowed.
enum class Ownership : uint8_t { Borrowed, Owned };
} // namespace quill

// The base of every drawing-object wrapper: the object's handle, the
// context it is selected into (if any) and whether the wrapper owns it.
//
// Releasing an owned object first takes it out of its context, then deletes
// it. The delete is refused while some other context still has the object
// selected; that writes error 8193 (kgdiobj), and the object lives on until
// that context lets it go. Wrappers are neither copied nor moved: a context
// keeps a pointer to the wrapper selected into it.
class KGDIOBJ {
public:
    KGDIOBJ(const KGDIOBJ&) = delete;
    KGDIOBJ& operator=(const KGDIOBJ&) = delete;
    virtual ~KGDIOBJ();

    // Deletes the handle when owned (deselecting it first) and forgets it.
    virtual void Release();

    [[nodiscard]] const quill::DrawObjectHandle& Handle() const { return handle_; }
    [[nodiscard]] bool IsLive() const { return handle_ != nullptr; }
    [[nodiscard]] bool IsOwned() const { return owned_; }
    [[nodiscard]] quill::DrawObjectKind Kind() const { return kind_; }
    [[nodiscard]] KDC* SelectedInto() const { return dc_; }

protected:
    explicit KGDIOBJ(quill::DrawObjectKind kind) : kind_(kind) {}
    // Takes a handle of this wrapper's kind, releasing the one held before.
    // A handle of another kind is refused (the wrapper is left empty).
    void Attach(quill::DrawObjectHandle handle, quill::Ownership ownership);

private:
    friend class KDC;

    quill::DrawObjectHandle handle_;
    KDC* dc_ = nullptr;
    quill::DrawObjectKind kind_;
    bool owned_ = false;
};
