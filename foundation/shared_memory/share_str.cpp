/*
 * Keeps a byte image of 2 × xLength bytes, plus one byte, in named shared memory with a companion
 * mutex, both opened through shared_objects. Each write stores the bytes and broadcasts ShareMsg
 * carrying this process's id; reads copy the first memLength_ bytes. The Exclusive variants wrap
 * the same store or copy in Lock and Unlock.
 */
#include "foundation/shared_memory/share_str.h"

#include "foundation/routines/register_msg.h"
#include "foundation/shared_memory/shared_objects.h"
#include "platform/app/application.h"
#include "platform/core/exceptions.h"
#include "platform/ipc/named_mutex.h"
#include "platform/ipc/shared_memory.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

Word ShareMsg = 0;

void InitializeSharStr()
{
    // ShareMsg stays 0 until this runs, and every later broadcast sends it.
    ShareMsg = RegisterMsg(QStringLiteral("Ombrel Share Memory Data Refreshing."));
}

namespace {
constexpr int kLockTimeoutMs = 2000;
}

TShareStr::TShareStr(const QString& xName, int xLength)
    : memName_(xName)
    , memLength_(2 * xLength)
{
    memory_ = OpenSharedMemory(
        memName_, std::size_t(memLength_) + 1, QStringLiteral("Unable to create shared memory. "));
    mutex_ = OpenMemoryMutex(memName_);
    if (memory_->created()) {
        ClearBuffer();
        unsigned char* buffer = memory_->data();
        for (int i = 0; i < memLength_; i += 2) {
            buffer[i] = '#';
            buffer[i + 1] = 0;
        }
    }
}

TShareStr::~TShareStr() = default;

bool TShareStr::Created() const
{
    return memory_->created();
}

void TShareStr::ClearBuffer()
{
    // Clamped so that a memory smaller than two bytes is not overrun.
    std::memset(memory_->data(), 0, std::min<std::size_t>(2, memory_->size()));
}

void TShareStr::Store(const QByteArray& bytes, qsizetype count)
{
    const std::size_t size = std::size_t(memLength_) + 1;
    unsigned char* buffer = memory_->data();
    const std::size_t copied = std::min<std::size_t>(std::size_t(count), size);
    std::memcpy(buffer, bytes.constData(), copied);
    // Example: count 10 zeroes bytes 20 and 21. With memLength_ 200 (size 201) and count 100, byte
    // 200 is zeroed and 201 is skipped.
    for (std::size_t at = 2 * std::size_t(count); at < 2 * std::size_t(count) + 2; ++at)
        if (at < size)
            buffer[at] = 0;
}

void TShareStr::SetValue(const QByteArray& xStr)
{
    Store(xStr, xStr.size());
    BroadcastMsg(ShareMsg, 0, ::getpid());
}

void TShareStr::GetValue(QByteArray& xStr) const
{
    // The extra last byte of the memory is not part of the copy.
    xStr = QByteArray(reinterpret_cast<const char*>(memory_->data()), memLength_);
}

bool TShareStr::Lock()
{
    return mutex_->lock(kLockTimeoutMs);
}

void TShareStr::Unlock()
{
    mutex_->unlock();
}

void TShareStr::ExclusiveGetValue(QByteArray& xStr)
{
    Lock(); // after the wait the read goes on without the mutex
    GetValue(xStr);
    Unlock();
}

void TShareStr::ExclusiveSetValue(const QByteArray& xStr)
{
    Lock();
    // Here the count is clamped to memLength_ before Store, unlike in SetValue; Store bounds the
    // copy itself either way.
    Store(xStr, std::min<qsizetype>(xStr.size(), memLength_));
    Unlock();
    // The broadcast is sent after the mutex is released, then pending messages are processed.
    BroadcastMsg(ShareMsg, 0, ::getpid());
    Application::instance().processMessages();
}
