/*
 * Owns at most one kernel object through a unique_ptr and turns its wait result around, so the
 * wait methods return true when the object was not signalled.
 */
#include "base/KHandle.h"

KHandle::~KHandle() {
    // Resets the pointer directly instead of calling the virtual Close, so an override of Close
    // does not run on destruction.
    handle_.reset();
}

void KHandle::Close() {
    handle_.reset();
}

void KHandle::Attach(std::unique_ptr<Object> object) {
    Close();
    handle_ = std::move(object);
}

KHandle::Object* KHandle::Handle() const {
    return handle_.get();
}

bool KHandle::WaitForever() {
    // The inverted sense (true = not signalled) is the one callers test.
    return handle_ ? !handle_->WaitSignalled(std::nullopt) : false;
}

bool KHandle::Wait(int milliseconds) {
    if (!handle_ || milliseconds < 0)
        return false;
    return !handle_->WaitSignalled(std::chrono::milliseconds(milliseconds));
}
