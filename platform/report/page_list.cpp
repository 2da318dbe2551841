#include "platform/report/page_list.h"

#include "platform/core/exceptions.h"
#include "platform/files/file_system.h"
#include "platform/files/random_access_file.h"
#include "platform/report/page_codec.h"
#include "platform/report/page_model.h"

#include <QDir>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void raiseFileError(const QString& what, int error)
{
    throw EStreamError(
        QStringLiteral("The pages of the report cannot be kept in a temporary file "
                       "in \"%1\": %2. %3")
            .arg(QDir::tempPath(), what, QString::fromLocal8Bit(std::strerror(error))));
}

// A new file of this process alone in the temporary folder. Its name is removed at once: the
// file lives while it is open and goes with the process, however that ends.
std::unique_ptr<RandomAccessFile> createUnnamedFile()
{
    FileSystem& files = FileSystem::current();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = QDir::tempPath() + QStringLiteral("/vyx-pages-")
            + QString::number(QRandomGenerator::system()->generate64(), 36);
        int error = 0;
        auto file = files.createNewRandomAccess(path, 0600, error);
        if (file) {
            files.remove(path);
            return file;
        }
        if (error != EEXIST)
            raiseFileError(QStringLiteral("it cannot be created"), error);
    }
    raiseFileError(QStringLiteral("no free name was found"), EEXIST);
}

} // namespace

// The encoded pages of a list and its copies: the newest bytes in memory, those before them in
// the temporary file. A page's bytes are never split between the two.
class PageList::Store {
public:
    explicit Store(qint64 memoryLimitBytes)
        : memoryLimitBytes_(memoryLimitBytes)
    {
    }

    Extent append(const Page& page)
    {
        const qint64 start = tail_.size();
        codec_.encode(page, tail_);
        return { fileSize_ + start, tail_.size() - start };
    }

    // Moves the bytes held in memory to the file once they pass the limit.
    void spillWhenFull()
    {
        if (tail_.size() <= memoryLimitBytes_)
            return;
        if (!file_)
            file_ = createUnnamedFile();
        const FileIoResult written = file_->writeAt(fileSize_, tail_.constData(), tail_.size());
        if (written.error != 0 || written.bytes != tail_.size())
            raiseFileError(
                QStringLiteral("writing failed"), written.error ? written.error : ENOSPC);
        fileSize_ += tail_.size();
        tail_.clear();
    }

    Page read(const Extent& extent) const
    {
        if (extent.offset >= fileSize_)
            return codec_.decode(tail_.constData() + (extent.offset - fileSize_), extent.size);
        QByteArray bytes(extent.size, Qt::Uninitialized);
        const FileIoResult got = file_->readAt(extent.offset, bytes.data(), extent.size);
        if (got.error != 0 || got.bytes != extent.size)
            raiseFileError(QStringLiteral("reading failed"), got.error ? got.error : EIO);
        return codec_.decode(bytes.constData(), bytes.size());
    }

private:
    PageCodec codec_;
    QByteArray tail_;
    std::unique_ptr<RandomAccessFile> file_;
    qint64 fileSize_ = 0;
    qint64 memoryLimitBytes_;
};

Page PageList::const_iterator::operator*() const
{
    return (*list_)[index_];
}

PageList::PageList()
    : PageList(kDefaultMemoryLimitBytes)
{
}

PageList::PageList(qint64 memoryLimitBytes)
    : memoryLimitBytes_(memoryLimitBytes)
{
}

PageList::PageList(const PageList& other)
    : store_(other.store_)
    , finished_(other.finished_)
    , last_(other.last_ ? std::make_unique<Page>(*other.last_) : nullptr)
    , memoryLimitBytes_(other.memoryLimitBytes_)
{
}

PageList& PageList::operator=(const PageList& other)
{
    if (this != &other)
        *this = PageList(other);
    return *this;
}

PageList::PageList(PageList&&) noexcept = default;
PageList& PageList::operator=(PageList&&) noexcept = default;
PageList::~PageList() = default;

size_t PageList::size() const
{
    return finished_.size() + (last_ ? 1 : 0);
}

Page PageList::operator[](size_t index) const
{
    if (index < finished_.size())
        return store_->read(finished_[index]);
    return *last_;
}

Page PageList::at(size_t index) const
{
    if (index >= size())
        throw std::out_of_range("PageList::at: no such page");
    return (*this)[index];
}

Page PageList::front() const
{
    return (*this)[0];
}

Page PageList::back() const
{
    return *last_;
}

void PageList::push_back(Page page)
{
    if (last_) {
        if (!store_)
            store_ = std::make_shared<Store>(memoryLimitBytes_);
        finished_.push_back(store_->append(*last_));
        *last_ = std::move(page);
        // The page is in the list whatever happens to the file: a failure is raised after.
        store_->spillWhenFull();
    } else {
        last_ = std::make_unique<Page>(std::move(page));
    }
}

Page& PageList::last()
{
    return *last_;
}
