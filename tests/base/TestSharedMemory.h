#pragma once

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill::test {

// A shared-memory object made by the test (as a controlling process would),
// removed when the object goes.
class TestSharedMemory {
public:
    // Creates "/<name>" with `bytes` bytes, mode 0600.
    TestSharedMemory(const std::string& name, size_t bytes) : name_("/" + name) {
        ::shm_unlink(name_.c_str());
        handle_ = ::shm_open(name_.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (handle_ >= 0 && (::ftruncate(handle_, off_t(bytes)) != 0 || ::fchmod(handle_, 0600) != 0)) {
            ::close(handle_);
            handle_ = -1;
        }
    }
    TestSharedMemory(const TestSharedMemory&) = delete;
    TestSharedMemory& operator=(const TestSharedMemory&) = delete;
    ~TestSharedMemory() {
        if (handle_ >= 0)
            ::close(handle_);
        ::shm_unlink(name_.c_str());
    }

    [[nodiscard]] bool Valid() const { return handle_ >= 0; }
    [[nodiscard]] int Handle() const { return handle_; }

    // Writes `bytes` at `offset`.
    bool Write(const void* bytes, size_t count, off_t offset = 0) const {
        return ::pwrite(handle_, bytes, count, offset) == ssize_t(count);
    }
    // Writes four 32-bit values, as a controller's block.
    bool WriteBlock(int32_t first, int32_t second, int32_t pipe, int32_t fourth) const {
        const int32_t values[4] = {first, second, pipe, fourth};
        return Write(values, sizeof values);
    }

private:
    std::string name_;
    int handle_ = -1;
};

} // namespace quill::test
