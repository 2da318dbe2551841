/*
 * Incremental search in two layers. The base edit restarts its timer on each key release that
 * leaves the text, in the case mode, different from the last full match. When the timer fires with
 * the edit still modified, or when the focus leaves a modified edit, it calls PerformSearch. The
 * data-aware edit picks the index field, locates under an hourglass with the dataset's controls
 * held still, and returns to its starting bookmark on a miss. It then records the matched text,
 * may show the found value with the untyped tail selected, and fires OnAfterSearch.
 */
#include "programs/employee_pictures/controls/inc_search_edit.h"

#include "platform/app/prompt_service.h"
#include "platform/app/screen_cursor.h"
#include "platform/core/exceptions.h"
#include "platform/table/database_error.h"
#include "platform/table/table.h"
#include "programs/employee_pictures/controls/db_index_select.h"
#include "programs/employee_pictures/controls/handler_call.h"

#include <QKeyEvent>
#include <QTimer>

const char* const kIncSearchOnlyTablesMessage = "Incremental Search - Only supports ttbTable";
const char* const kIncSearchNoIndexFieldMessage = "Incremental Search - Index Field not set";

// TzBaseIncSearchEdit ---------------------------------------------------------------------------

TzBaseIncSearchEdit::TzBaseIncSearchEdit(QWidget* parent)
    : Edit(parent)
    , FTimer(new QTimer(this))
{
    // SetKeyDelay skips a value equal to the current one, so the default delay of 320 ms must
    // reach the timer here.
    FTimer->setInterval(FKeyDelay);
    // A timeout comes from the message loop, so the tick runs as a handler: events fired by the
    // search reach their handlers directly, and an error ends the search with one error box.
    connect(FTimer, &QTimer::timeout, this, [this] { runAsHandler([this] { KeyTimerFired(); }); });
}

TzBaseIncSearchEdit::~TzBaseIncSearchEdit() = default;

void TzBaseIncSearchEdit::SetAutoSearch(bool value)
{
    FAutoSearch = value;
}

void TzBaseIncSearchEdit::SetKeyDelay(qint32 value)
{
    // Zero is accepted; only a negative value or the current value is ignored.
    if (value == FKeyDelay || value < 0)
        return;
    FKeyDelay = value;
    FTimer->setInterval(value);
}

QString TzBaseIncSearchEdit::ISUpperCase(const QString& S) const
{
    return FCaseSensitive ? S : S.toUpper();
}

void TzBaseIncSearchEdit::keyReleaseEvent(QKeyEvent* event)
{
    // Example: previous "SM" and text "sm" with CaseSensitive off upper-case to the same text, so
    // no search is scheduled.
    const bool changed = ISUpperCase(text()) != FPreviousText;
    Edit::keyReleaseEvent(event);
    if (FAutoSearch && changed) {
        // Stopping first makes the countdown start again from the full delay, so the search waits
        // KeyDelay after the last changing key.
        FTimer->stop();
        FTimer->start();
    }
}

void TzBaseIncSearchEdit::KeyTimerFired()
{
    // A timer left running by a key that changed nothing fires without a search.
    if (!FTimer->isActive() || !isModified())
        return;
    // The timer repeats, so it is stopped here to avoid ticking again every KeyDelay.
    setModified(false);
    FTimer->stop();
    PerformSearch();
}

void TzBaseIncSearchEdit::focusOutEvent(QFocusEvent* event)
{
    // Stopped before the search so that a pending tick cannot search again after leaving the edit.
    FTimer->stop();
    if (isModified()) {
        setModified(false);
        runAsHandler([this] { PerformSearch(); });
    }
    Edit::focusOutEvent(event);
}

// TzDbIncSearchEdit -----------------------------------------------------------------------------

namespace {

// Keeps the controls of a dataset still for a scope, also when the scope ends by an exception.
struct ControlsDisabled {
    explicit ControlsDisabled(DataSet& d)
        : dataSet(d)
    {
        dataSet.disableControls();
    }
    ~ControlsDisabled() { dataSet.enableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;
    DataSet& dataSet;
};

// The number of leading characters in which the two texts agree.
qsizetype commonPrefixLength(const QString& a, const QString& b)
{
    // Example: "SMI" and "SMYTH" agree at 0 and 1 and differ at 2, so the result is 2.
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a.at(i) == b.at(i))
        ++i;
    return i;
}

} // namespace

TzDbIncSearchEdit::TzDbIncSearchEdit(QWidget* parent)
    : TzBaseIncSearchEdit(parent)
    , FDataLink(std::make_unique<DataLink>())
{
}

TzDbIncSearchEdit::~TzDbIncSearchEdit()
{
    // Resetting in the body destroys the link before the chooser pointer and the edit's base
    // parts.
    FDataLink.reset();
}

DataSource* TzDbIncSearchEdit::GetDataSource() const
{
    return FDataLink->dataSource();
}

void TzDbIncSearchEdit::SetDataSource(DataSource* source)
{
    FDataLink->setDataSource(source);
}

void TzDbIncSearchEdit::PerformSearch()
{
    // A search called directly also clears the flag, so leaving the edit afterwards does not
    // search again.
    setModified(false);
    DataSet* dataSet = FDataLink->dataSet();
    // These early returns fire no OnAfterSearch.
    if (!dataSet || !dataSet->active())
        return;
    auto* table = qobject_cast<Table*>(dataSet);
    if (!table) {
        PromptService::current().showMessage(QString::fromLatin1(kIncSearchOnlyTablesMessage));
        return;
    }
    if (table->fieldCount() == 0)
        return;
    Field* field = nullptr;
    // Without a chooser, the first field of the current index is used; a number out of range
    // leaves the field null.
    const int fieldNo = FDbIndexSelect ? FDbIndexSelect->GetSelectedIndexFieldNoToSearchOn() : 0;
    if (fieldNo >= 0 && fieldNo < table->indexFieldCount())
        field = table->indexField(fieldNo);
    if (!field) {
        PromptService::current().showMessage(QString::fromLatin1(kIncSearchNoIndexFieldMessage));
        return;
    }

    // Taken before the locate so that a miss can return the cursor to where it was.
    const TableBookmark start = table->bookmark();
    const QString typed = text();
    bool found = false;
    try {
        ScopedScreenCursor busy(CursorShape::HourGlass);
        // Both guards end with the try block, even on an exception, so the controls follow the
        // dataset again before the bookmark jump and the text update.
        ControlsDisabled still(*table);
        found = table->locate(
            field->fieldName(), { typed }, LocateCaseInsensitive | LocatePartialKey);
    } catch (const EConvertError&) {
        found = false;
    } catch (const EDatabaseError&) {
        found = false;
    }
    const bool isText
        = field->dataType() == FieldType::String || field->dataType() == FieldType::Memo;
    // The locate ignores case; the typed text must still begin the value in the case mode. The
    // empty text begins nothing.
    if (found && isText)
        found = !typed.isEmpty() && ISUpperCase(field->asString()).startsWith(ISUpperCase(typed));
    if (!found)
        table->gotoBookmark(start);

    // n is measured against the current record, which after a miss is the starting record again.
    const QString s1 = ISUpperCase(typed);
    const QString value = field->asString();
    const qsizetype n = commonPrefixLength(s1, ISUpperCase(value));
    // Example: "smi" finding "Smith" without case gives "SMI" against "SMITH", n = 3 = size, so
    // PreviousText becomes "SMI"; otherwise it becomes empty, so the next key counts as a change.
    SetPreviousText(found && n == s1.size() ? s1 : QString());
    if (ShowResults()) {
        // With value "Smith" and n = 3, "th" stays selected, so the next key typed replaces it.
        setText(value);
        setSelection(int(n), int(value.size() - n));
    }
    // Fires after a hit and after a miss alike.
    OnAfterSearch.fire(this, found);
}
