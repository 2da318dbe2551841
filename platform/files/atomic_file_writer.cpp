#include "platform/files/atomic_file_writer.h"

#include "platform/core/exceptions.h"
#include "platform/files/file_system.h"

#include <QIODevice>

namespace {

// A write-only device over a file of the file seam, in 64 KiB blocks. A failure of the file is
// kept and raised again once the writer (a Qt class that expects no exceptions) has returned.
class FileDevice final : public QIODevice {
public:
    explicit FileDevice(WritableFile& file)
        : file_(file)
    {
        open(QIODevice::WriteOnly);
    }

    // Writes what is buffered and raises the first failure of the file.
    void finish()
    {
        flushBuffer();
        if (failure_)
            std::rethrow_exception(failure_);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (failure_)
            return -1;
        buffer_.append(data, size);
        if (buffer_.size() >= kBlock)
            flushBuffer();
        return failure_ ? -1 : size;
    }

private:
    static constexpr qsizetype kBlock = 64 * 1024;

    void flushBuffer()
    {
        if (failure_ || buffer_.isEmpty())
            return;
        try {
            file_.append(buffer_);
        } catch (...) {
            failure_ = std::current_exception();
        }
        buffer_.clear();
    }

    WritableFile& file_;
    QByteArray buffer_;
    std::exception_ptr failure_;
};

} // namespace

void writeFileAtomically(const QString& path, const std::function<void(QIODevice&)>& write)
{
    FileSystem::current().replaceAtomically(path, [&write](WritableFile& file) {
        FileDevice device(file);
        try {
            write(device);
        } catch (...) {
            device.finish(); // the file's own failure, when there was one, is the cause to report
            throw;
        }
        device.finish();
    });
}
