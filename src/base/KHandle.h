#pragma once

#include <chrono>
#include <memory>
#include <optional>

namespace quill {

// A kernel object a KHandle owns: a semaphore, a thread. Destroying it closes
// it at the system.
class KernelObject {
public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject() = default;

    // Waits until the object is signalled or `timeout` has passed (no value:
    // no limit). True when it was signalled. What "signalled" means is the
    // object's own: a free semaphore (which the wait then takes), a thread
    // that has ended.
    [[nodiscard]] virtual bool WaitSignalled(std::optional<std::chrono::milliseconds> timeout) = 0;
};

} // namespace quill

// The owner of one kernel object, or of none. Closing releases the object at
// the system; the destructor closes.
class KHandle {
public:
    using Object = quill::KernelObject;

    KHandle() = default;
    KHandle(const KHandle&) = delete;
    KHandle& operator=(const KHandle&) = delete;
    virtual ~KHandle();

    // Releases the object when one is held; the handle becomes null.
    virtual void Close();
    // Closes (through the virtual Close), then takes `object` (may be null).
    virtual void Attach(std::unique_ptr<Object> object);
    // The object, or null.
    [[nodiscard]] virtual Object* Handle() const;
    // Wait with no time limit.
    virtual bool WaitForever();
    // Waits up to `milliseconds`. True when the wait ended WITHOUT the object
    // being signalled (time-out or failure); false when it was signalled.
    // False without an object or for a negative time.
    virtual bool Wait(int milliseconds);

private:
    std::unique_ptr<Object> handle_;
};
