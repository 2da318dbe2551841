#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class RandomAccessFile;

// Bytes appended front to back and read back by offset, for work too large to keep in memory: the
// newest bytes wait in memory, and once more than a limit waits they go to a temporary file of
// this process alone in a given folder. The file's name is removed as soon as it is made, so the
// file goes with this object, or with the process however that ends. Failures raise
// EStreamError naming what was being kept, the folder and the system's reason.
class SpillFile {
public:
    // `what` names the contents in messages ("The pages of the report").
    SpillFile(const QString& folder, const QString& what, qint64 memoryLimitBytes);
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    qint64 size() const { return fileSize_ + tail_.size(); }
    // Adds the bytes in memory; this never fails.
    void append(const char* data, qint64 bytes) { tail_.append(data, bytes); }
    // Moves the bytes waiting in memory to the file once more than the limit waits. On a failure
    // they stay in memory, readable, and the failure is raised.
    void spillWhenFull();
    // Copies `bytes` bytes from `offset` (all within size()) to `out`.
    void read(qint64 offset, char* out, qint64 bytes) const;

private:
    [[noreturn]] void fail(const QString& problem, int error) const;
    void createFile();

    QString folder_;
    QString what_;
    qint64 memoryLimitBytes_;
    std::unique_ptr<RandomAccessFile> file_;
    qint64 fileSize_ = 0;
    QByteArray tail_; // the bytes after the file's
};
