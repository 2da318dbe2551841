/*
 * Implements the in-memory sort table. A cursor is a snapshot of the rows that pass both the range
 * and the filter; first and findKey take that snapshot, and deleteWhere drops it. Field objects
 * keep a reference to the table and read the cursor's current row, so a field's value changes as
 * the cursor moves. Calls the temporary index makes are logged in `calls`.
 */
#include "fake_sort_table.h"

class FakeSortTable::Field final : public SortTableField {
public:
    Field(
        FakeSortTable& table, QString name, SortFieldType type, qint32 dataSize, SortFieldKind kind)
        : table_(table)
        , name_(std::move(name))
        , type_(type)
        , dataSize_(dataSize)
        , kind_(kind)
    {
    }
    QString fieldName() const override { return name_; }
    SortFieldType dataType() const override { return type_; }
    SortFieldKind fieldKind() const override { return kind_; }
    qint32 dataSize() const override { return dataSize_; }
    // Off the cursor `value` returns an empty QVariant, so the reads give an empty string, 0 or
    // 0.0.
    QString asString() const override { return table_.value(name_).toString(); }
    qint32 asInteger() const override { return table_.value(name_).toInt(); }
    double asFloat() const override { return table_.value(name_).toDouble(); }

private:
    FakeSortTable& table_;
    QString name_;
    SortFieldType type_;
    qint32 dataSize_;
    SortFieldKind kind_;
};

// Defined here, where Field is complete, because the header holds `unique_ptr<Field>`.
FakeSortTable::FakeSortTable() = default;
FakeSortTable::~FakeSortTable() = default;

void FakeSortTable::addField(
    const QString& name, SortFieldType type, qint32 dataSize, SortFieldKind kind)
{
    // The field keeps `*this`, so it must not outlive the table.
    fields_.push_back(std::make_unique<Field>(*this, name, type, dataSize, kind));
}

void FakeSortTable::deleteWhere(const QString& field, const QVariant& value)
{
    // The cursor points into `rows_`, so after an erase it is dropped. A first or findKey is
    // needed before values can be read again.
    std::erase_if(rows_, [&](const Row& row) { return row.value(field) == value; });
    cursorRows_.clear();
    current_ = -1;
}

QVariant FakeSortTable::value(const QString& field) const
{
    if (current_ < 0 || current_ >= int(cursorRows_.size()))
        return {};
    return cursorRows_[std::size_t(current_)]->value(field);
}

SortTableField* FakeSortTable::findField(const QString& name)
{
    for (auto& field : fields_) {
        // Names match without regard to case, and the first match wins.
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

bool FakeSortTable::visible(const Row& row) const
{
    // An unset predicate lets every row through.
    return (!range_ || range_(row)) && (!filter_ || filter_(row));
}

std::vector<const FakeSortTable::Row*> FakeSortTable::visibleRows() const
{
    std::vector<const Row*> result;
    for (const Row& row : rows_) {
        if (visible(row))
            result.push_back(&row);
    }
    return result;
}

void FakeSortTable::first()
{
    cursorRows_ = visibleRows();
    // With no visible rows, eof is set at once, and `value` reads empty because index 0 is past
    // the end.
    current_ = 0;
    eof_ = cursorRows_.empty();
}

void FakeSortTable::next()
{
    // On the last record the cursor stays where it is and only eof is set, so the last row can
    // still be read.
    if (current_ + 1 < int(cursorRows_.size()))
        ++current_;
    else
        eof_ = true;
    // For example, the first next from record 0 passes 1. At the end the index passes unchanged.
    if (onNext)
        onNext(current_);
}

void FakeSortTable::cancelRange()
{
    calls << QStringLiteral("CancelRange");
    range_ = nullptr;
}

bool FakeSortTable::findKey(const QVariantList& values)
{
    QStringList texts;
    for (const QVariant& v : values)
        texts << v.toString();
    // For example, values 7 and "A" are logged as "FindKey:7;A".
    calls << QStringLiteral("FindKey:") + texts.join(u';');
    const std::vector<const Row*> rows = visibleRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        bool match = true;
        for (int k = 0; k < values.size() && match; ++k)
            match = rows[r]->value(primaryKey_[k]).toString() == values[k].toString();
        if (match) {
            // On a match the cursor becomes the visible rows, positioned at that row. With no
            // match the cursor and eof are left as they were.
            cursorRows_ = rows;
            current_ = int(r);
            eof_ = false;
            return true;
        }
    }
    return false;
}
