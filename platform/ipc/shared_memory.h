#pragma once

#include <QString>

#include <cstddef>

// Named shared memory with the lifetime of the desktop's file mappings: the content lives while
// any process holds the memory and starts fresh (all zero) once the last holder is gone, also when
// a holder was killed. Every holder keeps a shared lock on the file of the runtime folder; whoever
// finds no other holder starts the content afresh.
class SharedMemory {
public:
    // Opens the memory `name`, creating it with `size` bytes when no process holds it. A memory
    // that another process made smaller than `size` is refused; a larger one is used as it is.
    // Raises SystemError with the error number.
    SharedMemory(const QString& name, std::size_t size);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // True when this process started the content; false when it found another holder.
    bool created() const { return created_; }
    unsigned char* data() const { return data_; }
    // The mapped size: at least the size asked for.
    std::size_t size() const { return size_; }
    QString name() const { return name_; }

private:
    QString name_;
    int fd_ = -1;
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    bool created_ = false;
};
