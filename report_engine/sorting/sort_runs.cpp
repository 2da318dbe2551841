/*
 * Holds a sort's key records in a SpillFile work file and merges them. spill() appends each sorted
 * run to the end of the file and notes where it starts and how many records it has. merge()
 * combines those runs with a last run still in memory, using one read buffer per run and a heap
 * ordered by the caller's Order. It writes the result to a new work file, which then replaces the
 * old one as the single run. record() then reads that run by position through a one-block cache,
 * and merge() clears that cache so no stale block is served.
 */
#include "report_engine/sorting/sort_runs.h"

#include "platform/files/spill_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kReadBytes = 256 * 1024; // read at a time from each run while merging
constexpr std::size_t kBlockBytes = 1 << 20; // read at a time from the merged run
constexpr qint64 kWriteBytes = 1 << 20; // written at a time to a work file
const QString kWhat = QStringLiteral("The keys of the sort");

// Every work file of the sort is made the same way, both the file spilled runs go to and the file
// a merge writes.
std::unique_ptr<SpillFile> workFile(const QString& folder)
{
    return std::make_unique<SpillFile>(folder, kWhat, kWriteBytes);
}

// One run being merged: the records read from it and not yet taken.
struct Cursor {
    // next and end bound the records of the buffer not yet taken. For the in-memory run they point
    // straight into lastRun's records.
    const unsigned char* next = nullptr;
    const unsigned char* end = nullptr;
    qint64 unread = 0; // records still in the file after the buffer
    qint64 fileRecord = 0; // the first of them
    std::vector<unsigned char> buffer;
};

} // namespace

SortRuns::SortRuns(const QString& folder, std::size_t recordBytes)
    : folder_(folder)
    , recordBytes_(recordBytes)
    , file_(workFile(folder))
{
}

SortRuns::~SortRuns() = default;

void SortRuns::spill(const KeyRecords& sortedRun)
{
    // The run starts where the file ends, counted in records. For example, 4000 bytes already held
    // with 40-byte records gives first 100.
    const qint64 first = qint64(file_->size() / qint64(recordBytes_));
    // In slices, so that no more than a slice waits in memory at a time.
    const char* bytes = reinterpret_cast<const char*>(sortedRun.records());
    const qint64 total = qint64(sortedRun.count()) * qint64(recordBytes_);
    for (qint64 done = 0; done < total; done += kWriteBytes) {
        file_->append(bytes + done, std::min(kWriteBytes, total - done));
        file_->spillWhenFull();
    }
    runs_.push_back({ first, sortedRun.count() });
}

void SortRuns::merge(const KeyRecords& lastRun, const Order& order,
    std::vector<qint32>& sortedArrivals, std::vector<qint32>& groupStarts)
{
    const std::size_t size = recordBytes_;
    // The number of records one refill reads, at least one even when a record is wider than
    // kReadBytes. For example, 40-byte records give 262144 / 40 = 6553.
    const std::size_t perRead = std::max<std::size_t>(1, kReadBytes / size);
    std::vector<Cursor> cursors(runs_.size() + 1);
    // Reads the run's next slice from the file into its own buffer. This overwrites any pointer
    // into the old buffer contents, which is why the merge copies the previous record aside.
    auto refill = [&](Cursor& cursor) {
        const qint64 count = std::min<qint64>(cursor.unread, qint64(perRead));
        cursor.buffer.resize(std::size_t(count) * size);
        file_->read(cursor.fileRecord * qint64(size), reinterpret_cast<char*>(cursor.buffer.data()),
            count * qint64(size));
        cursor.next = cursor.buffer.data();
        cursor.end = cursor.next + cursor.buffer.size();
        cursor.fileRecord += count;
        cursor.unread -= count;
    };
    qint64 total = lastRun.count();
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        cursors[r].unread = runs_[r].count;
        cursors[r].fileRecord = runs_[r].first;
        total += runs_[r].count;
        if (cursors[r].unread > 0)
            refill(cursors[r]);
    }
    // The run still in memory arrived last: it is read in place.
    Cursor& last = cursors.back();
    last.next = lastRun.records();
    // This cursor has unread 0, so the loop never calls refill on it; it ends when its in-memory
    // records are used up.
    last.end = last.next + std::size_t(lastRun.count()) * size;

    // A heap of the runs with records left, the one whose record comes first at the top; of equal
    // records the earlier run's, whose arrivals are earlier.
    auto before = [&](std::size_t a, std::size_t b) {
        const unsigned char* ra = cursors[a].next;
        const unsigned char* rb = cursors[b].next;
        const int c = order(KeyRecords::keyOf(ra), KeyRecords::arrivalOf(ra), KeyRecords::keyOf(rb),
            KeyRecords::arrivalOf(rb));
        // Ties go to the lower cursor index, that is, the run spilled earlier. The in-memory run
        // is last, which keeps the merge stable.
        return c < 0 || (c == 0 && a < b);
    };
    std::vector<std::size_t> heap;
    for (std::size_t r = 0; r < cursors.size(); ++r)
        if (cursors[r].next != cursors[r].end)
            heap.push_back(r);
    // A min-heap on before(): a slot sinks below whichever child must come first until neither
    // does.
    auto siftDown = [&](std::size_t at) {
        for (;;) {
            std::size_t best = at;
            for (const std::size_t child : { 2 * at + 1, 2 * at + 2 })
                if (child < heap.size() && before(heap[child], heap[best]))
                    best = child;
            if (best == at)
                return;
            std::swap(heap[at], heap[best]);
            at = best;
        }
    };
    // Builds the heap bottom-up, from the last slot down to the root.
    for (std::size_t i = heap.size(); i-- > 0;)
        siftDown(i);

    auto merged = workFile(folder_);
    sortedArrivals.clear();
    sortedArrivals.reserve(std::size_t(total));
    groupStarts.clear();
    // The last record taken, compared with the next one to decide whether a new group starts;
    // sortedArrivals.empty() guards the first record, whose previous is still zeros.
    std::vector<unsigned char> previous(size);
    while (!heap.empty()) {
        Cursor& cursor = cursors[heap.front()];
        const unsigned char* record = cursor.next;
        const qint32 arrival = KeyRecords::arrivalOf(record);
        if (sortedArrivals.empty()
            || order(KeyRecords::keyOf(record), arrival, KeyRecords::keyOf(previous.data()),
                   KeyRecords::arrivalOf(previous.data()))
                != 0)
            groupStarts.push_back(qint32(sortedArrivals.size()));
        sortedArrivals.push_back(arrival);
        merged->append(reinterpret_cast<const char*>(record), qint64(size));
        merged->spillWhenFull();
        // Copied rather than pointed to, because the refill below may reuse the buffer that record
        // lives in.
        std::memcpy(previous.data(), record, size);
        cursor.next += size;
        if (cursor.next == cursor.end && cursor.unread > 0)
            refill(cursor);
        // An emptied run leaves the heap: the last slot takes the top and is sifted down below.
        if (cursor.next == cursor.end) {
            heap.front() = heap.back();
            heap.pop_back();
        }
        if (!heap.empty())
            siftDown(0);
    }
    // Replacing file_ releases the work file that held the separate runs. Later spills append
    // after the merged run, which stands as run 0.
    file_ = std::move(merged);
    runs_.assign(1, Run{ 0, total });
    // Empties the block cache, since its bytes came from the file just replaced.
    blockCount_ = 0;
}

const unsigned char* SortRuns::record(qint64 pos)
{
    // Outside the cached block, a new block of up to kBlockBytes of records is read starting at
    // pos. For example, 40-byte records, pos 30000 and total 40000 load 10000 records. pos must be
    // below the merged count.
    if (pos < blockFirst_ || pos >= blockFirst_ + blockCount_) {
        const qint64 total = runs_.empty() ? 0 : runs_.front().count;
        const qint64 perBlock = qint64(std::max<std::size_t>(1, kBlockBytes / recordBytes_));
        blockFirst_ = pos;
        blockCount_ = std::min(perBlock, total - pos);
        block_.resize(std::size_t(blockCount_) * recordBytes_);
        file_->read(pos * qint64(recordBytes_), reinterpret_cast<char*>(block_.data()),
            blockCount_ * qint64(recordBytes_));
    }
    // The pointer stays valid only until a call that loads another block.
    return block_.data() + std::size_t(pos - blockFirst_) * recordBytes_;
}
