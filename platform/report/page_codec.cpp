/*
 * Encodes a page's text runs, cells and lines into bytes and back. Each run or cell is a kind
 * byte, a mask of what changed since the previous item of its kind on the same page, only those
 * lengths and style fields, then its text; fonts and line colours are written as numbers into
 * tables the codec keeps and only ever grows. Decoding reads those tables, so a page decodes only
 * in the codec that encoded it, or one holding the same tables. Whole numbers are 7-bit varints,
 * signed ones zigzag-coded, and any malformed input raises EStreamError.
 */
#include "platform/report/page_codec.h"

#include "platform/core/exceptions.h"

#include <cstring>

namespace {

// The byte that opens each item and picks how the rest is read.
enum ItemKind : quint8 { KindRun = 0, KindCell = 1, KindLine = 2 };

// Equal to no table number a page can use, so the first run and the first cell of every page
// always write their font.
constexpr quint32 kNoFont = 0xFFFFFFFF;

// Bits of a cell's mask above its nine lengths.
constexpr quint32 kCellFontChanged = 1u << 9;
// Bits 0 to 8 are the cell's lengths, so the mask needs more than a byte and is written as a
// varint.
constexpr quint32 kCellOwnWholeText = 1u << 10;
constexpr quint32 kCellStyleChanged = 1u << 11;
// Bits of a text run's mask above its five lengths; the two bits above them hold `placed`.
constexpr quint32 kRunFontChanged = 1u << 5;
// Bits 0 to 4 are the run's lengths and bit 5 the font flag, so with placed in bits 6 and 7 a
// run's whole mask is one byte.
constexpr int kRunPlacedShift = 6;

class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out)
        : out_(out)
    {
    }

    void byte(quint8 value) { out_.append(char(value)); }

    void unsignedNumber(quint64 value)
    {
        // Low seven bits first, the top bit set on each byte but the last: 300 becomes 0xAC then
        // 0x02.
        while (value >= 0x80) {
            byte(quint8(value | 0x80));
            value >>= 7;
        }
        byte(quint8(value));
    }

    void signedNumber(qint64 value)
    {
        // Zigzag coding puts small magnitudes in few bytes: 0, -1, 1, -2 become 0, 1, 2, 3.
        unsignedNumber((quint64(value) << 1) ^ quint64(value >> 63));
    }

    // The double's raw bytes in this machine's byte order; decode copies them back the same way.
    void real(double value) { out_.append(reinterpret_cast<const char*>(&value), sizeof value); }

    void text(const QString& value)
    {
        // The length counts UTF-16 units, followed by their raw bytes, two per unit.
        unsignedNumber(quint64(value.size()));
        out_.append(reinterpret_cast<const char*>(value.constData()),
            value.size() * qsizetype(sizeof(QChar)));
    }

private:
    QByteArray& out_;
};

class ByteReader {
public:
    ByteReader(const char* data, qsizetype size)
        : at_(data)
        , end_(data + size)
    {
    }

    quint8 byte()
    {
        // Every read checks the remaining bytes first, so a cut buffer throws instead of reading
        // past its end.
        need(1);
        return quint8(*at_++);
    }

    quint64 unsignedNumber()
    {
        quint64 value = 0;
        // At most ten bytes, with shifts 0 to 63; a tenth byte that still has its top bit set is
        // damage.
        for (int shift = 0; shift < 64; shift += 7) {
            const quint8 next = byte();
            value |= quint64(next & 0x7F) << shift;
            if (!(next & 0x80))
                return value;
        }
        damaged();
    }

    qint64 signedNumber()
    {
        const quint64 value = unsignedNumber();
        // Undoes the zigzag: 3 is 1 ^ -1 = -2, and 2 is 1 ^ 0 = 1.
        return qint64(value >> 1) ^ -qint64(value & 1);
    }

    double real()
    {
        double value;
        need(sizeof value);
        // Copied rather than cast, since the position need not be aligned for a double.
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }

    QString text()
    {
        const quint64 length = unsignedNumber();
        // The remaining bytes are divided instead of the length being multiplied, so a huge length
        // cannot overflow the test.
        if (length > quint64(end_ - at_) / sizeof(QChar))
            damaged();
        // Left uninitialised because the copy below overwrites every unit.
        QString value(qsizetype(length), Qt::Uninitialized);
        std::memcpy(value.data(), at_, length * sizeof(QChar));
        at_ += length * sizeof(QChar);
        return value;
    }

    bool atEnd() const { return at_ == end_; }

    // Marked noreturn so that readers like unsignedNumber may end on it without returning a value.
    [[noreturn]] static void damaged()
    {
        throw EStreamError(QStringLiteral("The recorded pages of the report are damaged"));
    }

private:
    void need(qsizetype bytes) const
    {
        if (end_ - at_ < bytes)
            damaged();
    }

    const char* at_;
    const char* end_;
};

// Lengths of an item as one array, so that those equal to the previous item's are left out.
template <size_t N> struct Lengths {
    double values[N] = {};

    // A bit for each length that differs from `previous` (bit-for-bit: -0.0 is not 0.0).
    quint32 changedFrom(const Lengths& previous) const
    {
        // Compared bit for bit, so two identical NaNs count as unchanged and -0.0 is written after
        // 0.0.
        quint32 mask = 0;
        for (size_t i = 0; i < N; ++i)
            if (std::memcmp(&values[i], &previous.values[i], sizeof(double)) != 0)
                mask |= 1u << i;
        return mask;
    }

    void write(ByteWriter& out, quint32 mask) const
    {
        for (size_t i = 0; i < N; ++i)
            if (mask & (1u << i))
                out.real(values[i]);
    }

    void read(ByteReader& in, quint32 mask)
    {
        for (size_t i = 0; i < N; ++i)
            if (mask & (1u << i))
                values[i] = in.real();
    }
};

Lengths<5> runLengths(const TextRun& run)
{
    // The order fixes the mask bits: left is bit 0, descent bit 4.
    return { { run.left, run.baseline, run.width, run.ascent, run.descent } };
}

void setRunLengths(TextRun& run, const Lengths<5>& lengths)
{
    run.left = lengths.values[0];
    run.baseline = lengths.values[1];
    run.width = lengths.values[2];
    run.ascent = lengths.values[3];
    run.descent = lengths.values[4];
}

Lengths<9> cellLengths(const TabCell& cell)
{
    const Lengths<5> run = runLengths(cell.text);
    // The cell's own four lengths take bits 0 to 3 and its text run's five lengths bits 4 to 8.
    return { { cell.left, cell.top, cell.width, cell.height, run.values[0], run.values[1],
        run.values[2], run.values[3], run.values[4] } };
}

void setCellLengths(TabCell& cell, const Lengths<9>& lengths)
{
    cell.left = lengths.values[0];
    cell.top = lengths.values[1];
    cell.width = lengths.values[2];
    cell.height = lengths.values[3];
    setRunLengths(cell.text,
        { { lengths.values[4], lengths.values[5], lengths.values[6], lengths.values[7],
            lengths.values[8] } });
}

// What a page's items repeat from the item before of their kind; each page starts afresh, so
// that it is read back alone.
struct PreviousItems {
    // All lengths start at zero, so a zero length is left out even on a page's first item.
    Lengths<5> run;
    quint32 runFont = kNoFont;
    Lengths<9> cell;
    quint32 cellFont = kNoFont;
    // The style fields start at these values, so a first cell that has them writes no style at
    // all.
    int boxLines = 0;
    int shadePercent = 0;
    TextJustify justify = TextJustify::Left;
    TextJustify placed = TextJustify::Left;
};

TextJustify justifyFrom(qint64 value)
{
    // Only values from 0 up to Right are accepted; anything else is damage.
    if (value < 0 || value > qint64(TextJustify::Right))
        ByteReader::damaged();
    return TextJustify(value);
}

// The number of `value` in `table`, where it is added when it is new; `last` is where the
// previous one was found, usually the one asked for again.
template <typename T> quint32 numberIn(std::vector<T>& table, size_t& last, const T& value)
{
    // The value found last is tried first: runs of items in one font find their number without a
    // search.
    if (last < table.size() && table[last] == value)
        return quint32(last);
    // A linear search through a table that is never shrunk, so a number once given stays valid.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == value)
            return quint32(last = i);
    table.push_back(value);
    return quint32(last = table.size() - 1);
}

} // namespace

quint32 PageCodec::fontNumber(const PageFont& font)
{
    return numberIn(fonts_, lastFont_, font);
}

quint32 PageCodec::colorNumber(const QColor& color)
{
    return numberIn(colors_, lastColor_, color);
}

void PageCodec::encode(const Page& page, QByteArray& out)
{
    ByteWriter writer(out);
    // Each page opens with its width and height as raw doubles, its orientation byte and its item
    // count.
    writer.real(page.widthInches);
    writer.real(page.heightInches);
    writer.byte(quint8(page.orientation));
    writer.unsignedNumber(page.items.size());
    // Reset for every page, so no page depends on the one before and each decodes alone.
    PreviousItems previous;
    for (const PageItem& item : page.items) {
        if (const auto* run = std::get_if<TextRun>(&item)) {
            const Lengths<5> lengths = runLengths(*run);
            const quint32 font = fontNumber(run->font);
            quint32 mask = lengths.changedFrom(previous.run);
            if (font != previous.runFont)
                mask |= kRunFontChanged;
            mask |= quint32(run->placed) << kRunPlacedShift;
            writer.byte(KindRun);
            // Written as one byte, which holds the five length bits, the font flag and placed.
            writer.byte(quint8(mask));
            lengths.write(writer, mask);
            if (mask & kRunFontChanged)
                writer.unsignedNumber(font);
            writer.text(run->text);
            // Updated after writing, so the next run is compared with this one.
            previous.run = lengths;
            previous.runFont = font;
        } else if (const auto* cell = std::get_if<TabCell>(&item)) {
            const Lengths<9> lengths = cellLengths(*cell);
            const quint32 font = fontNumber(cell->text.font);
            quint32 mask = lengths.changedFrom(previous.cell);
            if (font != previous.cellFont)
                mask |= kCellFontChanged;
            // The whole text is stored only when it differs from the shown text; otherwise decode
            // copies the shown text.
            if (cell->wholeText != cell->text.text)
                mask |= kCellOwnWholeText;
            // All four style fields go together whenever any of them changed.
            if (cell->boxLines != previous.boxLines || cell->shadePercent != previous.shadePercent
                || cell->justify != previous.justify || cell->text.placed != previous.placed)
                mask |= kCellStyleChanged;
            writer.byte(KindCell);
            writer.unsignedNumber(mask);
            lengths.write(writer, mask);
            if (mask & kCellFontChanged)
                writer.unsignedNumber(font);
            if (mask & kCellStyleChanged) {
                writer.signedNumber(cell->boxLines);
                writer.signedNumber(cell->shadePercent);
                writer.byte(quint8(cell->justify));
                writer.byte(quint8(cell->text.placed));
            }
            writer.text(cell->text.text);
            if (mask & kCellOwnWholeText)
                writer.text(cell->wholeText);
            previous.cell = lengths;
            previous.cellFont = font;
            previous.boxLines = cell->boxLines;
            previous.shadePercent = cell->shadePercent;
            previous.justify = cell->justify;
            previous.placed = cell->text.placed;
        } else {
            // Lines are never delta-coded: five raw doubles, a colour number and the pen style,
            // zigzag-coded.
            const auto& line = std::get<PageLine>(item);
            writer.byte(KindLine);
            writer.real(line.x1);
            writer.real(line.y1);
            writer.real(line.x2);
            writer.real(line.y2);
            writer.real(line.widthInches);
            writer.unsignedNumber(colorNumber(line.color));
            writer.signedNumber(qint64(line.style));
        }
    }
}

// Uses the font and colour tables as encode left them; a number beyond them is damage.
Page PageCodec::decode(const char* data, qsizetype size) const
{
    ByteReader reader(data, size);
    Page page;
    page.widthInches = reader.real();
    page.heightInches = reader.real();
    const quint8 orientation = reader.byte();
    // Any orientation byte above Landscape is rejected before it is cast.
    if (orientation > quint8(PageOrientation::Landscape))
        ByteReader::damaged();
    page.orientation = PageOrientation(orientation);
    const quint64 count = reader.unsignedNumber();
    // Every item takes at least two bytes: a count beyond that is damage, not a reason to
    // reserve memory.
    if (count > quint64(size) / 2)
        ByteReader::damaged();
    page.items.reserve(size_t(count));
    // Also catches kNoFont, which a page's first run or cell meets when its font flag is missing.
    const auto font = [this](quint64 number) -> const PageFont& {
        if (number >= fonts_.size())
            ByteReader::damaged();
        return fonts_[size_t(number)];
    };
    PreviousItems previous;
    for (quint64 i = 0; i < count; ++i) {
        switch (reader.byte()) {
        case KindRun: {
            const quint32 mask = reader.byte();
            TextRun run;
            // Read into previous, so each length left out keeps the previous item's value.
            previous.run.read(reader, mask);
            setRunLengths(run, previous.run);
            if (mask & kRunFontChanged)
                previous.runFont = quint32(reader.unsignedNumber());
            run.font = font(previous.runFont);
            // The mask is one byte, so placed is mask >> 6, between 0 and 3, and justifyFrom
            // rejects what lies beyond Right.
            run.placed = justifyFrom(mask >> kRunPlacedShift);
            run.text = reader.text();
            page.items.emplace_back(std::move(run));
            break;
        }
        case KindCell: {
            const quint64 mask = reader.unsignedNumber();
            TabCell cell;
            // Only the nine length bits are read here; the flag bits are tested on the full mask
            // below.
            previous.cell.read(reader, quint32(mask));
            setCellLengths(cell, previous.cell);
            if (mask & kCellFontChanged)
                previous.cellFont = quint32(reader.unsignedNumber());
            cell.text.font = font(previous.cellFont);
            if (mask & kCellStyleChanged) {
                previous.boxLines = int(reader.signedNumber());
                previous.shadePercent = int(reader.signedNumber());
                previous.justify = justifyFrom(reader.byte());
                previous.placed = justifyFrom(reader.byte());
            }
            cell.boxLines = previous.boxLines;
            cell.shadePercent = previous.shadePercent;
            cell.justify = previous.justify;
            cell.text.placed = previous.placed;
            cell.text.text = reader.text();
            // Without its own whole text the cell's whole text is its shown text, as encode
            // assumed.
            cell.wholeText = (mask & kCellOwnWholeText) ? reader.text() : cell.text.text;
            page.items.emplace_back(std::move(cell));
            break;
        }
        case KindLine: {
            PageLine line;
            line.x1 = reader.real();
            line.y1 = reader.real();
            line.x2 = reader.real();
            line.y2 = reader.real();
            line.widthInches = reader.real();
            const quint64 color = reader.unsignedNumber();
            if (color >= colors_.size())
                ByteReader::damaged();
            line.color = colors_[size_t(color)];
            line.style = Qt::PenStyle(reader.signedNumber());
            page.items.emplace_back(std::move(line));
            break;
        }
        default:
            // An unknown kind byte cannot be skipped, since its length is unknown.
            ByteReader::damaged();
        }
    }
    // Bytes left after the last item are damage as well: a page must fill its buffer exactly.
    if (!reader.atEnd())
        ByteReader::damaged();
    return page;
}
