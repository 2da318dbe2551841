#pragma once

#include "platform/core/checked_int.h"

#include <QByteArray>
#include <QString>

#include <memory>

class NamedMutex;
class SharedMemory;

// The id of "Ombrel Share Memory Data Refreshing.", broadcast after every write of a TShareStr.
extern Word ShareMsg;
// Registers ShareMsg; run once at program start, before the module start-up.
void InitializeSharStr();

// A byte image kept in named shared memory and announced by ShareMsg after each write. The memory
// holds 2 × xLength bytes of content and one byte more; its companion mutex, named after the
// memory plus "Mutex", guards only the Exclusive operations.
class TShareStr {
public:
    // Opens the memory `xName`, creating it when no process holds it; a new memory is filled with
    // "#" as 16-bit units. Raises Exception "Unable to create shared memory. Error #<n>." (also
    // when another program made it too small) or "Cannot create mutex. Error #<n>.".
    TShareStr(const QString& xName, int xLength);
    ~TShareStr();
    TShareStr(const TShareStr&) = delete;
    TShareStr& operator=(const TShareStr&) = delete;

    // Stores the n bytes of xStr at the start of the memory (never past its end), puts a zero
    // 16-bit unit at byte 2n as far as it lies inside, and broadcasts ShareMsg.
    void SetValue(const QByteArray& xStr);
    // The first MemLength bytes of the memory.
    void GetValue(QByteArray& xStr) const;
    // The same under the mutex (waiting at most 2000 ms; after that they go on without it).
    void ExclusiveSetValue(const QByteArray& xStr);
    void ExclusiveGetValue(QByteArray& xStr);

    QString MemName() const { return memName_; }
    int MemLength() const { return memLength_; }
    // True when this process created the memory.
    bool Created() const;

private:
    QString memName_;
    int memLength_ = 0;
    std::unique_ptr<SharedMemory> memory_;
    std::unique_ptr<NamedMutex> mutex_;

    void ClearBuffer();
    void Store(const QByteArray& bytes, qsizetype count);
    bool Lock();
    void Unlock();
};
