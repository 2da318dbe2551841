/*
 * Adapts a Table to the SortTable interface, forwarding each call to the table. findField wraps
 * each Field once, cached by its pointer, so repeated lookups return the same wrapper for this
 * source's lifetime. disableControls opens a ReadSnapshotScope on the table's database before
 * disabling, and enableControls re-enables before dropping the newest scope, so nested pairs
 * stack. walk turns the wrappers back into Fields for the table's walkReading.
 */
#include "report_engine/sorting/table_sort_source.h"

#include "platform/table/table.h"
#include "platform/table/table_database.h"

namespace {

// Types outside the nine listed become Unsupported, which the index's keyWidth turns into width 0
// and refuses.
SortFieldType sortType(FieldType type)
{
    switch (type) {
    case FieldType::String:
        return SortFieldType::String;
    case FieldType::SmallInt:
        return SortFieldType::SmallInt;
    case FieldType::Integer:
        return SortFieldType::Integer;
    case FieldType::AutoInc:
        return SortFieldType::AutoInc;
    case FieldType::Float:
        return SortFieldType::Float;
    case FieldType::Currency:
        return SortFieldType::Currency;
    case FieldType::Date:
        return SortFieldType::Date;
    case FieldType::Time:
        return SortFieldType::Time;
    case FieldType::DateTime:
        return SortFieldType::DateTime;
    default:
        return SortFieldType::Unsupported;
    }
}

// Data, and any value not named here, reports as Data.
SortFieldKind sortKind(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Lookup:
        return SortFieldKind::Lookup;
    case FieldKind::Calculated:
        return SortFieldKind::Calculated;
    case FieldKind::Data:
        break;
    }
    return SortFieldKind::Data;
}

} // namespace

class TableSortSource::FieldSource final : public SortTableField {
public:
    explicit FieldSource(Field& field)
        : field_(field)
    {
    }
    QString fieldName() const override { return field_.fieldName(); }
    SortFieldType dataType() const override { return sortType(field_.dataType()); }
    SortFieldKind fieldKind() const override { return sortKind(field_.fieldKind()); }
    qint32 dataSize() const override { return field_.dataSize(); }
    QString asString() const override { return field_.asString(); }
    qint32 asInteger() const override { return field_.asInteger(); }
    double asFloat() const override { return field_.asFloat(); }
    const Field& field() const { return field_; }

private:
    Field& field_;
};

TableSortSource::TableSortSource(Table& table)
    : table_(table)
{
}

TableSortSource::~TableSortSource() = default;

bool TableSortSource::active() const
{
    return table_.active();
}

SortTableField* TableSortSource::findField(const QString& name)
{
    Field* field = table_.findField(name);
    if (!field)
        return nullptr;
    // The first lookup of a field inserts an empty pointer that is filled just below. Later
    // lookups find the existing wrapper.
    auto& source = fields_[field];
    if (!source)
        source = std::make_shared<FieldSource>(*field);
    return source.get();
}

void TableSortSource::disableControls()
{
    // The snapshot is taken before the controls are disabled and outlives them on the way back, in
    // enableControls.
    snapshots_.push_back(std::make_unique<ReadSnapshotScope>(table_.database()));
    table_.disableControls();
}

void TableSortSource::enableControls()
{
    table_.enableControls();
    // An enable with no matching disable drops no scope.
    if (!snapshots_.empty())
        snapshots_.pop_back();
}

void TableSortSource::first()
{
    table_.first();
}

void TableSortSource::next()
{
    table_.next();
}

bool TableSortSource::eof() const
{
    return table_.eof();
}

bool TableSortSource::walk(
    const std::vector<SortTableField*>& fields, const std::function<bool()>& visit, bool anyOrder)
{
    // The fields handed out here are all this source's own (findField).
    std::vector<const Field*> read;
    read.reserve(fields.size());
    for (SortTableField* field : fields)
        read.push_back(&static_cast<FieldSource*>(field)->field());
    return table_.walkReading(read, visit, anyOrder);
}

void TableSortSource::cancelRange()
{
    table_.cancelRange();
}

void TableSortSource::setIndexName(const QString& name)
{
    table_.setIndexName(name);
}

void TableSortSource::refresh()
{
    table_.refresh();
}

bool TableSortSource::findKey(const QVariantList& values)
{
    return table_.findKey(values);
}
