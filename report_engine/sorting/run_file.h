#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class RandomAccessFile;

// A work file of bytes written front to back in large blocks and read back by offset: the runs a
// sort spills when its keys outgrow memory, and their merged order. It is created exclusively
// under a fresh name in a given folder and deleted when this object goes. Failures raise
// TzRecFileError naming the file, like the sort's other work files.
class RunFile {
public:
    RunFile(const QString& folder, const QString& extension);
    ~RunFile();
    RunFile(const RunFile&) = delete;
    RunFile& operator=(const RunFile&) = delete;

    void append(const unsigned char* data, qint64 bytes);
    // Reads `bytes` bytes at `offset`, which the file must hold (appended bytes included).
    void read(qint64 offset, unsigned char* out, qint64 bytes);
    qint64 size() const { return written_ + pending_.size(); }
    const QString& fileName() const { return fileName_; }

private:
    void flush();
    [[noreturn]] void fail(int error, const char* operation) const;

    QString fileName_;
    std::unique_ptr<RandomAccessFile> file_;
    qint64 written_ = 0;
    QByteArray pending_;
};
