#pragma once

#include <QString>

// A mutex shared by the processes of the desktop, found by its name. Not recursive: one object
// holds it at most once. Released when its holder ends, also when killed.
class NamedMutex {
public:
    explicit NamedMutex(const QString& name); // raises SystemError
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Waits at most `timeoutMs` milliseconds; true when the mutex is now held.
    bool lock(int timeoutMs);
    void unlock();
    bool isLocked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

// Holds a named mutex for a scope (when the wait succeeded) and releases it at the end.
class NamedMutexLocker {
public:
    NamedMutexLocker(NamedMutex& mutex, int timeoutMs)
        : mutex_(mutex)
        , locked_(mutex.lock(timeoutMs))
    {
    }
    ~NamedMutexLocker()
    {
        if (locked_)
            mutex_.unlock();
    }
    bool locked() const { return locked_; }
    NamedMutexLocker(const NamedMutexLocker&) = delete;
    NamedMutexLocker& operator=(const NamedMutexLocker&) = delete;

private:
    NamedMutex& mutex_;
    bool locked_;
};
