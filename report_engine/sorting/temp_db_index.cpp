/*
 * Builds a temporary sorted index over a SortTable's records and walks the table in that order.
 * UseTtbTable binds the table and primary key, and the Add and SortBy calls name the key fields.
 * Sort lays those fields out side by side in a fixed-width key string, copies each record's values
 * into it, and hands each key to a TzFileSorter, all under a Sorting window whose Cancel is tested
 * throughout. First and Next then load the sorted keys one by one and, unless raw, locate each
 * record in the table by its primary-key values. AddMoreRecsToSort needs a completed Sort, while a
 * NoSort index walks the table in its own order.
 */
#include "report_engine/sorting/temp_db_index.h"

#include "foundation/language/translation.h"
#include "foundation/routines/file_routines.h"
#include "foundation/routines/string_routines.h"
#include "platform/app/application.h"
#include "platform/app/screen_cursor.h"
#include "platform/core/checked_int.h"
#include "report_engine/sorting/file_sorter.h"
#include "report_engine/sorting/string_parts.h"
#include "report_engine/sorting/table_sort_source.h"
#include "report_engine/sorting/tdb_idx_form.h"

#include <QStringList>

#include <algorithm>

namespace {

// Pending messages run at most this often from the sort's cancel tests.
constexpr qint64 kPumpIntervalMs = 30;
// The clock is read once per this many cancel tests (a power of two).
constexpr quint32 kTestsPerClockRead = 64;

// Routes each message text through the program's translation table.
QString tr(const char* text)
{
    return Translate(QLatin1String(text));
}

QString cannotSort()
{
    return QStringLiteral(" .. ") + tr("cannot sort");
}

int compareStr(QStringView a, QStringView b)
{
    // Narrows the comparison's arbitrary sign and size to -1, 0 or 1, matching sign().
    const int c = a.compare(b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

template <typename T> int sign(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Width of a field's slice in the key, in characters: a string's data size, and for a number as
// many characters as its bytes (2, 4 or 8). Zero marks a type AddKeyField refuses.
qint32 keyWidth(SortFieldType type, const SortTableField& field)
{
    switch (type) {
    case SortFieldType::String:
        return field.dataSize();
    case SortFieldType::SmallInt:
        return 2;
    case SortFieldType::Integer:
    case SortFieldType::AutoInc:
        return 4;
    case SortFieldType::Float:
    case SortFieldType::Currency:
    case SortFieldType::Date:
    case SortFieldType::Time:
    case SortFieldType::DateTime:
        return 8;
    case SortFieldType::Unsupported:
        break;
    }
    return 0;
}

} // namespace

// ---- the index -------------------------------------------------------------------------------

TzTempDbIndex::TzTempDbIndex()
    : FTDbIdxForm(std::make_unique<TzTDbIdxForm>())
{
}

TzTempDbIndex::~TzTempDbIndex()
{
    FreeSorter();
}

void TzTempDbIndex::Error(const QString& Msg) const
{
    // The message shows the caller's reason between the fixed heading and the index's name.
    throw TzTempDbIndexError(QStringLiteral("(TzTempDbIndex) Error:\r") + Msg + u'\r'
        + QStringLiteral("for Temporary Index: ") + FIndexName);
}

void TzTempDbIndex::FreeSorter()
{
    FFileSorter.reset();
}

// A Table is wrapped in a source owned here. The new wrapper replaces the old one only after the
// binding points at it, and a null table binds no source.
void TzTempDbIndex::UseTtbTable(Table* ATtbTable, const QString& APrimaryIndexName,
    const QString& APrimaryIndexFieldName, const QString& AName, const QString& TempFilePath)
{
    std::unique_ptr<SortTable> source
        = ATtbTable ? std::make_unique<TableSortSource>(*ATtbTable) : nullptr;
    UseTtbTable(source.get(), APrimaryIndexName, APrimaryIndexFieldName, AName, TempFilePath);
    tableSource_ = std::move(source);
}

void TzTempDbIndex::UseTtbTable(SortTable* ATtbTable, const QString& APrimaryIndexName,
    const QString& APrimaryIndexFieldName, const QString& AName, const QString& TempFilePath)
{
    // Rebinding drops the earlier key fields and any sort, since DeleteAllFields also resets the
    // sorter.
    DeleteAllFields();
    FIndexName = AName;
    FTable = ATtbTable;
    FPrimaryIndexName = APrimaryIndexName;
    FPrimaryIndexFieldName = APrimaryIndexFieldName;
    FTempFilePath = AddBackslash(TempFilePath);
    FPrimaryIndexNo = 0;
    // The primary key names its fields as words. For example, "Id Seq" gives two segments, whose
    // positions among the sort fields MapPrimaryKeySegments fills in during PrepareSort.
    FNPrimaryIndexSegs = WordCount(APrimaryIndexFieldName);
    if (FNPrimaryIndexSegs > 4)
        Error(
            tr("a Maximum of ") + QStringLiteral("4") + tr("Segments allowed in the Primary Key"));
    FMutiSegPrimaryIndex = FNPrimaryIndexSegs > 1;
    FMutiSegPrimaryIndexNoArray.assign(
        FMutiSegPrimaryIndex ? std::size_t(FNPrimaryIndexSegs) : 0, 0);
}

void TzTempDbIndex::AddSortFields(const QString& FieldNames, bool ci)
{
    // Words are numbered from 1, and each one becomes a key field in the order written.
    const int count = WordCount(FieldNames);
    for (int k = 1; k <= count; ++k)
        AddKeyField(GetWord(FieldNames, k), ci);
}

void TzTempDbIndex::SortByCI(const QString& FieldNames)
{
    AddSortFields(FieldNames, true);
}

void TzTempDbIndex::SortByNCI(const QString& FieldNames)
{
    AddSortFields(FieldNames, false);
}

// A failure raises through Error, so true is the only value ever returned.
bool TzTempDbIndex::AddFieldRtn(const QString& Fname, bool ci)
{
    AddKeyField(Fname, ci);
    return true;
}

bool TzTempDbIndex::AddField(const QString& Fname)
{
    return AddFieldRtn(Fname, false);
}

bool TzTempDbIndex::AddStrFieldCI(const QString& Fname)
{
    return AddFieldRtn(Fname, true);
}

bool TzTempDbIndex::AddFieldUsingTField(const SortTableField& ATField)
{
    return AddField(ATField.fieldName());
}

bool TzTempDbIndex::AddFieldUsingTFieldCI(const SortTableField& ATField)
{
    return AddStrFieldCI(ATField.fieldName());
}

// Only the field's definition is recorded here; AddTableRecs finds the field again by name when
// the records are read.
void TzTempDbIndex::AddKeyField(const QString& name, bool ci)
{
    if (!FTable)
        Error(tr("Dataset not Assigned .. cannot set field") + QStringLiteral(" :") + name);
    if (!FTable->active())
        Error(tr("Dataset must be active .. cannot set field") + QStringLiteral(" :") + name);
    const SortTableField* field = FTable->findField(name);
    if (!field)
        Error(tr("Cannot find field") + QStringLiteral(" :") + name);
    const SortFieldType type = field->dataType();
    const qint32 width = keyWidth(type, *field);
    if (width <= 0)
        Error(tr("Unsupported field type for field") + QStringLiteral(" :") + name);
    const qint32 k = FIndexedFields.AddField();
    FIndexedFields.SetFieldName(k, name);
    FIndexedFields.SetFieldKind(k, field->fieldKind());
    FIndexedFields.SetDataType(k, type);
    FIndexedFields.SetDataSize(k, width);
    // Case-insensitive comparison applies only to strings; for numbers the flag is dropped.
    FIndexedFields.SetCaseInsensitive(k, ci && type == SortFieldType::String);
}

void TzTempDbIndex::DeleteAllFields()
{
    ResetSorter();
    FIndexedFields.ClearFields();
}

TzTempDbIndexField& TzTempDbIndex::FieldByName(const QString& FName)
{
    const qint32 index = FIndexedFields.IndexByFieldName(FName);
    if (index < 0)
        Error(tr("Cannot find field") + QStringLiteral(" :") + FName);
    return FIndexedFields.Get(index);
}

void TzTempDbIndex::SortByDoingNoSorting()
{
    // ResetSorter clears this flag, so UseTtbTable, DeleteAllFields and the end of a NoSort walk
    // all drop it.
    FIsANoSort = true;
}

void TzTempDbIndex::ResetSorter()
{
    FRecCount = 0;
    FRecBuf.clear();
    FRecLen = 0;
    FreeSorter();
    FSorted = false;
    FIsANoSort = false;
    FFirstCalled = false;
    // Nothing to walk: a report that tests Eof before First sees an empty selection.
    FEof = true;
    FIterateIndex = 0;
    FIterateCount = 0;
}

void TzTempDbIndex::PrepareSort()
{
    if (FIndexedFields.FieldCount() == 0)
        Error(tr("No fields present to sort on") + cannotSort());
    if (!FTable)
        Error(tr("Dataset not Assigned") + cannotSort());
    if (!FTable->active())
        Error(tr("Dataset must be active") + cannotSort());
    if (FMutiSegPrimaryIndex) {
        MapPrimaryKeySegments();
    } else {
        FPrimaryIndexNo = FIndexedFields.IndexByFieldName(FPrimaryIndexFieldName);
        if (FPrimaryIndexNo < 0)
            Error(tr("Primary Index Field Name must be one of of the Sort fileds") + cannotSort());
    }
    if (!DirExists(FTempFilePath))
        Error(tr("Temp files Directory does not Exist") + QStringLiteral(" : ") + FTempFilePath
            + cannotSort());
    // Positions start at 1 and each field follows the last. For example, a 30-character string, an
    // Integer and a Float sit at 1, 31 and 35, making FRecLen 42.
    qint32 position = 1;
    for (qint32 k = 0; k < FIndexedFields.FieldCount(); ++k) {
        FIndexedFields.SetRecPosition(k, position);
        position = checkedCast<qint32>(qint64(position) + FIndexedFields.GetDataSize(k));
    }
    FRecLen = position - 1;
}

void TzTempDbIndex::MapPrimaryKeySegments()
{
    for (qint32 k = 1; k <= FNPrimaryIndexSegs; ++k) {
        const QString word = GetWord(FPrimaryIndexFieldName, k);
        const qint32 index = FIndexedFields.IndexByFieldName(word);
        if (index < 0)
            Error(tr("Multisegment Primary Index Field Name : ") + word
                + tr(" must be one of of the Sort fields") + cannotSort());
        FMutiSegPrimaryIndexNoArray[std::size_t(k - 1)] = index;
    }
}

bool TzTempDbIndex::AbortRequested()
{
    // The first test after RunSortStep invalidates the clock pumps at once. After that the clock
    // is read only on every 64th test, and messages run when 30 ms have passed since the last
    // pump.
    const bool due = !sincePump_.isValid()
        || ((++abortTests_ % kTestsPerClockRead) == 0 && sincePump_.hasExpired(kPumpIntervalMs));
    if (due) {
        Application::instance().processMessages();
        sincePump_.start();
    }
    // The Cancel button sets this flag during a pump.
    return FTDbIdxForm->AbortSortingSw;
}

bool TzTempDbIndex::RunSortStep(bool APrompt, const std::function<bool()>& step)
{
    // FSorted stays false for the whole step and becomes true only when the step finishes without
    // being cancelled.
    FSorted = false;
    const CursorShape savedCursor = ScreenCursor::shape();
    FTDbIdxForm->AbortSortingSw = false;
    if (APrompt)
        FTDbIdxForm->show();
    else
        FTDbIdxForm->hide();
    // Makes the step's first cancel test pump messages, so a window just shown can paint.
    sincePump_.invalidate();
    // The step after the sort (the report's next pages) may let no event run for a while: the
    // windows under the sorting window repaint before it begins.
    auto close = [&] {
        ScreenCursor::setShape(savedCursor);
        // Leaves the flag set after the step; the next step clears it when it begins.
        FTDbIdxForm->AbortSortingSw = true;
        if (FTDbIdxForm->isVisible())
            Application::instance().hideAndRepaintUncovered(*FTDbIdxForm);
    };
    bool done = false;
    try {
        done = step();
    } catch (...) {
        close();
        throw;
    }
    close();
    if (!done) {
        // A cancelled sort is of no use; its work files go at once.
        FreeSorter();
        return false;
    }
    FSorted = true;
    return true;
}

bool TzTempDbIndex::Sort(bool APrompt)
{
    // A NoSort index reads no records; First and Next walk the table itself.
    if (FIsANoSort) {
        FSorted = true;
        return true;
    }
    // Each Sort starts from nothing: the earlier sorter, key buffer and iteration state are
    // dropped before the layout is worked out again.
    return RunSortStep(APrompt, [this] {
        ResetSorter();
        PrepareSort();
        if (AbortRequested())
            return false;
        return StartSorter() && !AbortRequested();
    });
}

bool TzTempDbIndex::AddMoreRecsToSort(bool APrompt)
{
    if (FIsANoSort) {
        FSorted = true;
        return true;
    }
    // Records added to no sort, or to a cancelled one, would make a partial order look whole.
    if (!FSorted || !FFileSorter)
        Error(tr("Must perform Sort first") + cannotSort());
    // The key layout of the last Sort is kept. The whole current table, possibly swapped by
    // ChangetoSimilarTable, is read again into the existing sorter, which is then sorted once
    // more.
    return RunSortStep(APrompt, [this] {
        if (AbortRequested())
            return false;
        return AddTableRecs() && SortAddedRecs();
    });
}

bool TzTempDbIndex::StartSorter()
{
    // The record key buffer, FRecLen characters of U+0000, which CopyFieldToKey overwrites a field
    // at a time.
    FRecBuf = QString(FRecLen, QChar(0));
    FFileSorter
        = std::make_unique<TzFileSorter>(FIndexName, FTempFilePath, QStringLiteral("Srt"), FRecLen);
    FFileSorter->SetCompareFunction(
        [this](const QString& a, const QString& b) { return CompareKeys(a, b); });
    try {
        return AddTableRecs() && SortAddedRecs();
    } catch (...) {
        FreeSorter();
        throw;
    }
}

// The sorter orders its keys once they are all added; that is part of the sort a user may cancel.
bool TzTempDbIndex::SortAddedRecs()
{
    if (AbortRequested())
        return false;
    FFileSorter->Sort();
    return !AbortRequested();
}

bool TzTempDbIndex::AddTableRecs()
{
    // Fields are looked up again by name and in key order, so sourceFields_[k] belongs to key
    // field k, even after ChangetoSimilarTable.
    sourceFields_.clear();
    for (qint32 k = 0; k < FIndexedFields.FieldCount(); ++k) {
        const QString name = FIndexedFields.GetFieldName(k);
        SortTableField* field = FTable->findField(name);
        if (!field)
            Error(tr("Cannot find field") + QStringLiteral(" :") + name);
        sourceFields_.push_back(field);
    }
    // Controls are re-enabled however the walk ends, whether it finishes, is cancelled or raises.
    struct ControlsDisabled {
        SortTable& table;
        explicit ControlsDisabled(SortTable& t)
            : table(t)
        {
            table.disableControls();
        }
        ~ControlsDisabled() { table.enableControls(); }
    } disabled(*FTable);

    return FTable->walk(
        sourceFields_, [this] { return !AbortRequested() && AddCurrentRec(); }, KeysAllDiffer());
}

// The primary key's fields are sort fields and tell every record apart; when they are all numbers
// (compared exactly, never cut), no two keys compare equal and the order the records arrive in
// cannot change the sort's order, so the table may hand them over in whatever order is cheapest.
bool TzTempDbIndex::KeysAllDiffer() const
{
    // The primary key's sort-field positions: the mapped segments, or the single mapped field.
    const std::vector<qint32> primary = FMutiSegPrimaryIndex
        ? std::vector<qint32>(FMutiSegPrimaryIndexNoArray.begin(),
            FMutiSegPrimaryIndexNoArray.begin() + FNPrimaryIndexSegs)
        : std::vector<qint32>{ FPrimaryIndexNo };
    for (const qint32 k : primary) {
        switch (FIndexedFields.GetDataType(k)) {
        case SortFieldType::SmallInt:
        case SortFieldType::Integer:
        case SortFieldType::AutoInc:
            break;
        default:
            return false;
        }
    }
    return !primary.empty();
}

bool TzTempDbIndex::AddCurrentRec()
{
    for (qint32 k = 0; k < FIndexedFields.FieldCount(); ++k) {
        // Cancel is tested before each field, so wide records with many fields still answer Cancel
        // quickly.
        if (AbortRequested())
            return false;
        CopyFieldToKey(k);
    }
    FFileSorter->AddRec(FRecBuf);
    // Counts the records added to this sort.
    ++FRecCount;
    return true;
}

void TzTempDbIndex::CopyFieldToKey(qint32 k)
{
    const TzTempDbIndexField& field = FIndexedFields.Get(k);
    const SortTableField& source = *sourceFields_[std::size_t(k)];
    // One buffer for every field of every record: a sort copies millions of fields.
    QString& work = FFieldBuf;
    // A field's value is built in its own zero-filled slice, then copied over its place in the
    // record key.
    work.resize(field.DataSize);
    work.fill(QChar(0));
    switch (field.DataType) {
    case SortFieldType::String: {
        // A text longer than its width is cut to it: the key keeps what fits.
        const QString text = source.asString();
        // An empty text keeps the slice all nulls, since the move refuses a zero-length source.
        if (!text.isEmpty())
            MoveStringPartToStart(
                text, work, 1, qint32(std::min<qsizetype>(text.size(), field.DataSize)));
        break;
    }
    case SortFieldType::SmallInt:
        PutSmallIntAtPos(work, 1, toSmallInt(source.asInteger()));
        break;
    case SortFieldType::Integer:
    case SortFieldType::AutoInc:
        PutIntegerAtPos(work, 1, source.asInteger());
        break;
    // The remaining supported types (Float, Currency, Date, Time and DateTime) are stored as the
    // double asFloat gives.
    default:
        PutDoubleAtPos(work, 1, source.asFloat());
        break;
    }
    MoveStringToStringPos(work, FRecBuf, field.RecPosition);
}

// Fields are compared in the order they were added, each on its own slice of both keys, and the
// first difference decides.
qint32 TzTempDbIndex::CompareKeys(const QString& SortStr1, const QString& SortStr2)
{
    if (AbortRequested())
        return -1;
    for (qint32 k = 0; k < FIndexedFields.FieldCount(); ++k) {
        const TzTempDbIndexField& field = FIndexedFields.Get(k);
        const QStringView a = QStringView(SortStr1).mid(field.RecPosition - 1, field.DataSize);
        const QStringView b = QStringView(SortStr2).mid(field.RecPosition - 1, field.DataSize);
        int c = 0;
        switch (field.DataType) {
        case SortFieldType::String:
            c = field.CaseInsensitive ? CompareText(a, b) : compareStr(a, b);
            break;
        case SortFieldType::SmallInt:
            // The difference of two 16-bit values always fits in an int.
            c = int(UnpackSmallInt(a)) - int(UnpackSmallInt(b));
            break;
        case SortFieldType::Integer:
        case SortFieldType::AutoInc:
            c = sign(UnpackInteger(a), UnpackInteger(b));
            break;
        default:
            // A NaN compares equal to any value here, since neither < nor > holds.
            c = sign(UnpackDouble(a), UnpackDouble(b));
            break;
        }
        if (c != 0)
            return c;
    }
    return 0;
}

void TzTempDbIndex::First()
{
    // Raw access walks the sorted keys without moving the table; the Raw variants below pass true.
    FirstRtn(false);
}

void TzTempDbIndex::Next()
{
    NextRtn(false);
}

void TzTempDbIndex::FirstRaw()
{
    FirstRtn(true);
}

void TzTempDbIndex::NextRaw()
{
    NextRtn(true);
}

void TzTempDbIndex::FirstRtn(bool raw)
{
    if (FIsANoSort) {
        if (raw)
            Error(tr("NoSort An Unbound Access Not allowed"));
        FTable->first();
        FFirstCalled = true;
        FEof = FTable->eof();
        if (FEof)
            Error(tr("Zero Records Sorted"));
        return;
    }
    if (!FSorted)
        Error(
            tr("Must perform Sort first") + QStringLiteral(" .. ") + tr("cannot retrieve record"));
    // Bound access needs the table on its primary index, unfiltered and fresh, for findKey to
    // locate each key.
    if (!raw) {
        FTable->cancelRange();
        FTable->setIndexName(FPrimaryIndexName);
        FTable->refresh();
    }
    FFirstCalled = true;
    FIterateIndex = 0;
    // Without a sorter, for example after a cancel, the count is 0 and the call raises.
    FIterateCount = FFileSorter ? FFileSorter->RecCount() : 0;
    if (FIterateCount == 0) {
        FEof = true;
        Error(tr("Zero Records Sorted"));
    }
    FEof = false;
    // Loads key 0, leaving FIterateIndex at 1: the index always names the next key to load.
    NextRtn(raw);
}

void TzTempDbIndex::NextRtn(bool raw)
{
    if (FIsANoSort && raw)
        Error(tr("NoSort An Unbound Access Not allowed"));
    if (!FFirstCalled)
        Error(tr("Must Call First before calling Next"));
    if (FIsANoSort) {
        FTable->next();
        // At the table's end ResetSorter also clears FIsANoSort and FFirstCalled, so walking again
        // needs a new Sort or NoSort.
        if (FTable->eof())
            ResetSorter();
        return;
    }
    if (FIterateIndex >= FIterateCount) {
        // Also clears FFirstCalled, so another Next raises until First is called.
        ResetSorter(); // deletes the work files; Eof stays true
        return;
    }
    const QStringView key = FFileSorter->KeyView(FIterateIndex);
    FRecBuf.resize(key.size());
    // The current record's key is copied into FRecBuf, where GetSortedFieldValue and KeyValue read
    // it.
    std::copy(key.begin(), key.end(), FRecBuf.begin());
    if (!raw) {
        // The located record becomes the table's current record, so reports read its other fields
        // from the table.
        if (FMutiSegPrimaryIndex) {
            LocateMultiSegKey();
        } else {
            const QVariant key = KeyValue(FPrimaryIndexNo);
            if (!FTable->findKey({ key }))
                Error(tr("Cannot locate sorted record by during Next Operation. Key : ")
                    + key.toString());
        }
    }
    ++FIterateIndex;
}

void TzTempDbIndex::LocateMultiSegKey()
{
    QVariantList values;
    QStringList texts;
    // Values are collected in segment order, the order findKey matches them against the primary
    // index.
    for (const qint32 index : FMutiSegPrimaryIndexNoArray) {
        values << KeyValue(index);
        // The texts only serve the error message, joined by ';'.
        texts << values.last().toString();
    }
    if (!FTable->findKey(values))
        Error(tr("Multisegment Primary Key: Cannot locate sorted record by during Next Operation. "
                 "Key : ")
            + texts.join(u';'));
}

QVariant TzTempDbIndex::KeyValue(qint32 index)
{
    QVariant value;
    GetSortedFieldValue(value, index);
    if (FIndexedFields.GetDataType(index) != SortFieldType::String)
        return value;
    QString text = value.toString();
    // Trailing U+0000 padding is stripped so findKey gets the text as stored. For example, "Smith"
    // in a 10-character slice comes back as "Smith".
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].unicode() == 0)
        --end;
    text.truncate(end);
    return text;
}

bool TzTempDbIndex::GetSortedFieldValue(QVariant& Value, qint32 Index)
{
    if (FIsANoSort)
        Error(tr("GetSortedFieldValue not applicable to a NoSort Sorting"));
    const TzTempDbIndexField& field = FIndexedFields.Get(Index);
    // Reads the key loaded by the last First or Next.
    const QStringView part = QStringView(FRecBuf).mid(field.RecPosition - 1, field.DataSize);
    switch (field.DataType) {
    case SortFieldType::String:
        Value = part.toString();
        break;
    case SortFieldType::SmallInt:
        Value = QVariant::fromValue<qint16>(UnpackSmallInt(part));
        break;
    case SortFieldType::Integer:
    case SortFieldType::AutoInc:
        Value = QVariant::fromValue<qint32>(UnpackInteger(part));
        break;
    default:
        Value = QVariant::fromValue<double>(UnpackDouble(part));
        break;
    }
    return true;
}

QVariant TzTempDbIndex::CurrFieldValueByName(const QString& FieldName)
{
    const qint32 index = FIndexedFields.IndexByFieldName(FieldName);
    if (index < 0)
        Error(tr("Field Name Not found in GetCurrFieldValueByName Rtn, Field Name :") + FieldName);
    QVariant value;
    GetSortedFieldValue(value, index);
    return value;
}

bool TzTempDbIndex::ChangetoSimilarTable(Table* ATable)
{
    std::unique_ptr<SortTable> source
        = ATable ? std::make_unique<TableSortSource>(*ATable) : nullptr;
    ChangetoSimilarTable(source.get());
    tableSource_ = std::move(source);
    return true;
}

bool TzTempDbIndex::ChangetoSimilarTable(SortTable* ATable)
{
    // The new table keeps the key fields and the sort; AddMoreRecsToSort then reads its records.
    if (!FTable)
        Error(tr("Table must be set before changing table"));
    FTable = ATable;
    return true;
}

qint32 TzTempDbIndex::RecCount() const
{
    if (FIsANoSort)
        Error(tr("GetCount not applicable to a NoSort Sorting"));
    // Includes the records added by AddMoreRecsToSort, and is 0 when no sorter exists.
    return FFileSorter ? FFileSorter->RecCount() : 0;
}
