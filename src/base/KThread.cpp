/*
 * Runs a KThread's virtual Run on a new system thread. Start passes the object itself as the
 * argument, and Entry casts it back. The returned thread becomes the object's handle, and its id
 * is kept.
 */
#include "base/KThread.h"

#include "base/ThreadObject.h"

void KThread::Close() {
    KHandle::Close();
    id_ = 0;
}

void KThread::Run() {}

void KThread::Spare() {}

void KThread::Entry(void* thread) {
    if (thread)
        static_cast<KThread*>(thread)->Run();
}

void KThread::Start() {
    if (Handle())
        return;
    std::unique_ptr<quill::ThreadObject> thread = quill::ThreadObject::Start(&KThread::Entry, this);
    if (!thread)
        return;
    // The id is read before Attach takes ownership of the thread object.
    const uint32_t id = thread->Id();
    Attach(std::move(thread));
    id_ = id;
}

quill::ThreadObject* KThread::Thread() const {
    return dynamic_cast<quill::ThreadObject*>(Handle());
}
