#include "platform/report/page_list.h"

#include "platform/core/exceptions.h"
#include "platform/files/spill_file.h"
#include "platform/report/page_codec.h"
#include "platform/report/page_model.h"

#include <QDir>

#include <stdexcept>

// The encoded pages of a list and its copies: the newest bytes in memory, those before them in
// the temporary file. A page's bytes are never split between the two.
class PageList::Store {
public:
    explicit Store(qint64 memoryLimitBytes)
        : bytes_(QDir::tempPath(), QStringLiteral("The pages of the report"), memoryLimitBytes)
    {
    }

    Extent append(const Page& page)
    {
        encoded_.clear();
        codec_.encode(page, encoded_);
        const Extent extent{ bytes_.size(), encoded_.size() };
        bytes_.append(encoded_.constData(), encoded_.size());
        return extent;
    }

    // Moves the bytes held in memory to the file once they pass the limit.
    void spillWhenFull() { bytes_.spillWhenFull(); }

    Page read(const Extent& extent) const
    {
        QByteArray bytes(extent.size, Qt::Uninitialized);
        bytes_.read(extent.offset, bytes.data(), extent.size);
        return codec_.decode(bytes.constData(), bytes.size());
    }

private:
    PageCodec codec_;
    SpillFile bytes_;
    QByteArray encoded_; // the page being added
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

void PageList::pop_back()
{
    if (finished_.empty()) {
        last_.reset();
        return;
    }
    // The page's bytes stay where they are in the store: copies may still read them.
    *last_ = store_->read(finished_.back());
    finished_.pop_back();
}
