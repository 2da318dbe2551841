#pragma once

#include <QtGlobal>

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

struct Page;

// The pages of a report in order. Only the last page is kept as it was recorded, for the report
// printer to add to; every page before it is kept encoded (PageCodec), in memory while the
// encoded pages are small, past that in an unnamed temporary file, so a report of tens of
// thousands of pages does not hold them all in memory. Reading a page gives a decoded copy.
//
// Copies share the encoded pages already finished; each copy then goes its own way.
class PageList {
public:
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Page;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Page;

        const_iterator(const PageList* list, size_t index)
            : list_(list)
            , index_(index)
        {
        }
        Page operator*() const;
        const_iterator& operator++()
        {
            ++index_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        const PageList* list_;
        size_t index_;
    };

    PageList();
    // Encoded pages beyond `memoryLimitBytes` go to the temporary file (in QDir::tempPath()).
    explicit PageList(qint64 memoryLimitBytes);
    PageList(const PageList&);
    PageList& operator=(const PageList&);
    PageList(PageList&&) noexcept;
    PageList& operator=(PageList&&) noexcept;
    ~PageList();

    size_t size() const;
    bool empty() const { return size() == 0; }
    // A copy of page `index`; raises EStreamError when its bytes cannot be read back.
    Page operator[](size_t index) const;
    // As operator[], with std::out_of_range for an index past the end.
    Page at(size_t index) const;
    Page front() const;
    Page back() const;
    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }

    // Adds a page at the end; the page that was last is finished and encoded. Raises
    // EStreamError when the temporary file cannot take it.
    void push_back(Page page);
    // The last page, as recorded so far, to add to. The list must not be empty.
    Page& last();
    // Removes the last page; the page before it, if any, is the last again, to add to. The list
    // must not be empty.
    void pop_back();

    static constexpr qint64 kDefaultMemoryLimitBytes = 4 * 1024 * 1024;

private:
    class Store;
    struct Extent {
        qint64 offset;
        qint64 size;
    };

    std::shared_ptr<Store> store_;
    std::vector<Extent> finished_;
    std::unique_ptr<Page> last_;
    qint64 memoryLimitBytes_;
};
