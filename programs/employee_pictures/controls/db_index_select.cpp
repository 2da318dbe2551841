/*
 * Fills a combo box with one TzIndexInfo per index definition of the Table behind its data link;
 * each TzIndexInfo works out its display name in its constructor from the owner's DisplayMode and
 * OnGetDisplayLabel. The link's notices drive the list: activation rebuilds it at once, a dataset
 * change re-selects the entry of the table's current index, and a layout change only marks it
 * pending. paintEvent and showPopup then rebuild any pending list. FInfos runs parallel to the
 * combo's rows, so a row number finds its TzIndexInfo, and change() switches the table to the
 * chosen index.
 */
#include "programs/employee_pictures/controls/db_index_select.h"

#include "foundation/routines/string_routines.h"
#include "platform/app/prompt_service.h"
#include "platform/table/database_error.h"
#include "platform/table/table.h"
#include "programs/employee_pictures/controls/handler_call.h"

#include <algorithm>

const char* const kIndexSelectOnlyTablesMessage = "Index Select Component - Only supports ttbTable";

namespace {

// Whole field lists compared without case: "Last;First" matches "LAST;FIRST" but not "Last;
// First".
bool sameFieldList(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void showOnlyTablesMessage()
{
    PromptService::current().showMessage(QString::fromLatin1(kIndexSelectOnlyTablesMessage));
}

// ixExpression and ixNonMaintained are never set from a definition here.
TIndexOptions optionsOf(const TableIndexDef& def)
{
    TIndexOptions options;
    if (def.primary)
        options |= ixPrimary;
    if (def.unique)
        options |= ixUnique;
    if (def.descending)
        options |= ixDescending;
    if (def.caseInsensitive)
        options |= ixCaseInsensitive;
    return options;
}

} // namespace

// TzIndexInfo -----------------------------------------------------------------------------------

TzIndexInfo::TzIndexInfo(TzDbIndexSelect* AOwner, DataSet* ADataSet, const QString& AIndexName,
    const QString& AFieldNames)
    : FFieldNames(AFieldNames)
    , FIndexName(AIndexName)
    , FOwner(AOwner)
    , FDataSet(ADataSet)
{
    // Naming reads FOwner->DisplayMode() once the dataset is open, so the owner must be non-null
    // then.
    RefreshIndexInfo();
}

TzIndexInfo::~TzIndexInfo() = default;

void TzIndexInfo::SetDisplayName(const QString& value)
{
    // An unchanged name returns early, so no rebuild is requested for it.
    if (value == FDisplayName)
        return;
    FDisplayName = value;
    if (FOwner) {
        FOwner->SetRefreshPendingFlag();
        FOwner->update();
    }
}

void TzIndexInfo::AskDisplayLabel(qint32& NFields)
{
    // The handler gets FDisplayName, FFieldNo and NFields by reference and may rewrite them;
    // callers read them right after.
    FOwner->OnGetDisplayLabel.fire(
        FOwner, FFieldNames, FIndexName, FIndexOptions, FDisplayName, FFieldNo, NFields);
}

void TzIndexInfo::ClampFieldNo()
{
    // Keeps FFieldNo a valid position in FFields, or 0 when FFields is empty: with 3 fields, 5
    // becomes 2 and -1 becomes 0.
    FFieldNo = std::clamp<qint32>(FFieldNo, 0, std::max<qint32>(qint32(FFields.size()) - 1, 0));
}

void TzIndexInfo::RefreshIndexInfo()
{
    // Without an open dataset nothing is named and FDisplayName stays as it was.
    if (!FDataSet || !FDataSet->active())
        return;
    const TDisplayMode mode = FOwner->DisplayMode();
    // An index without a field list is offered under its own name; only user-defined mode with a
    // handler may change that.
    if (FFieldNames.isEmpty()) {
        FDisplayName = FIndexName;
        if (mode == dmUserDefined && FOwner->OnGetDisplayLabel) {
            qint32 nFields = 0;
            AskDisplayLabel(nFields);
        }
        return;
    }
    auto* table = qobject_cast<Table*>(FDataSet);
    // Index definitions come only from a Table; any other dataset gets the message and the name is
    // left as it was.
    if (!table) {
        showOnlyTablesMessage();
        return;
    }
    const std::vector<TableIndexDef> defs = table->indexDefs();
    const auto def = std::find_if(defs.begin(), defs.end(), [&](const TableIndexDef& d) {
        return d.name.compare(FIndexName, Qt::CaseInsensitive) == 0;
    });
    // An index name the table does not define gets an empty name, so RefreshList does not list it.
    if (def == defs.end()) {
        FDisplayName.clear();
        FIndexNo = 0;
        return;
    }
    // FIndexNo is the definition's position in indexDefs(), the number SelectByIndexNo matches;
    // the name takes the table's spelling.
    FIndexNo = qint32(def - defs.begin());
    FIndexName = def->name;
    FIndexOptions = optionsOf(*def);

    FFields.clear();
    // Each ';'-separated part is passed through TrimControls before it is stored.
    for (const QString& name : FFieldNames.split(QLatin1Char(';')))
        FFields << TrimControls(name);
    // A nameless index in field-label or index-name mode is offered as "Default Index".
    if (FFields.isEmpty()
        || (FIndexName.isEmpty() && (mode == dmFieldLabel || mode == dmIndexName))) {
        FDisplayName = QStringLiteral("Default Index");
        return;
    }
    FFieldNo = 0;
    Field* first = nullptr;
    // fieldByName throws EDatabaseError for a field the table lacks; the index then gets an empty
    // name and is not offered.
    try {
        first = table->fieldByName(FFields.first());
    } catch (const EDatabaseError&) {
        FDisplayName.clear();
        return;
    }
    // NameByMode sets the name and FFieldNo. Outside user-defined mode a descending index then has
    // "Descending" appended directly, so "Last Name" becomes "Last NameDescending".
    NameByMode(*table, *first);
    // An index that the naming hid stays hidden.
    if (mode != dmUserDefined && (FIndexOptions & ixDescending) && !FDisplayName.isEmpty())
        FDisplayName += QStringLiteral("Descending");
}

void TzIndexInfo::NameByMode(Table& table, Field& first)
{
    qint32 nFields = 0;
    switch (FOwner->DisplayMode()) {
    case dmFieldLabel:
        // A hidden first field leaves the switch for the fallback naming below it.
        if (!first.visible())
            break;
        FDisplayName = first.displayLabel();
        AskDisplayLabel(nFields);
        ClampFieldNo();
        // When the handler asks for NFields > 0 and a name is left, the name becomes the labels of
        // NFields fields from FFieldNo, joined by ';', replacing what the handler wrote. Example:
        // fields Last;First;Birth, FFieldNo 1, NFields 5: last = min(5, 2) = 2, so the labels of
        // First and Birth. Fields the table lacks are skipped.
        if (nFields > 0 && !FDisplayName.isEmpty()) {
            const qint32 last
                = std::min<qint32>(FFieldNo + nFields - 1, qint32(FFields.size()) - 1);
            QStringList labels;
            for (qint32 i = FFieldNo; i <= last; ++i)
                if (const Field* field = table.findField(FFields[i]))
                    labels << field->displayLabel();
            FDisplayName = labels.join(QLatin1Char(';'));
        }
        return;
    case dmFieldNames:
        // The raw field list text, as stored, before the handler may change it.
        FDisplayName = FFieldNames;
        AskDisplayLabel(nFields);
        ClampFieldNo();
        return;
    case dmIndexName:
        FDisplayName = FIndexName;
        AskDisplayLabel(nFields);
        ClampFieldNo();
        return;
    case dmUserDefined:
        // Without a handler, user-defined mode takes the fallback naming.
        if (!FOwner->OnGetDisplayLabel)
            break;
        FDisplayName = first.displayLabel();
        AskDisplayLabel(nFields);
        ClampFieldNo();
        return;
    }
    // A hidden first field in field-label mode, or user-defined names without the event.
    FDisplayName = first.visible() ? first.displayLabel() : FIndexName;
    AskDisplayLabel(nFields);
    ClampFieldNo();
}

// TzIndexSelectDataLink -------------------------------------------------------------------------

TzIndexSelectDataLink::TzIndexSelectDataLink(TzDbIndexSelect* AIndexSelect)
    : FIndexSelect(AIndexSelect)
{
}

void TzIndexSelectDataLink::activeChanged()
{
    // Opening or closing the dataset rebuilds the list at once.
    FIndexSelect->RefreshNow();
}

void TzIndexSelectDataLink::dataSetChanged()
{
    // Only re-selects; the list itself is not rebuilt here.
    FIndexSelect->SyncToDataSetIndex();
}

void TzIndexSelectDataLink::layoutChanged()
{
    // Ignored while the link is inactive; otherwise the rebuild waits for the next paint, which
    // the update requests.
    if (!active())
        return;
    FIndexSelect->SetRefreshPendingFlag();
    FIndexSelect->update();
}

// TzDbIndexSelect -------------------------------------------------------------------------------

TzDbIndexSelect::TzDbIndexSelect(QWidget* parent)
    : ComboBox(parent)
{
    setEditable(false);
    // The list is built when it is first needed.
    isRefreshPending = true;
    FDataLink = std::make_unique<TzIndexSelectDataLink>(this);
}

TzDbIndexSelect::~TzDbIndexSelect()
{
    // The entries go before the link that fed them.
    FreeIndexInfos();
    FDataLink.reset();
}

DataSource* TzDbIndexSelect::GetDataSource() const
{
    return FDataLink->dataSource();
}

void TzDbIndexSelect::SetDataSource(DataSource* source)
{
    // A new source rebuilds the list through the link's notice.
    const bool same = source == GetDataSource();
    FDataLink->setDataSource(source);
    if (same)
        RefreshNow();
}

void TzDbIndexSelect::SetDisplayMode(TDisplayMode value)
{
    if (value == FDisplayMode)
        return;
    FDisplayMode = value;
    // A new naming mode renames every index, so the list is rebuilt at once.
    RefreshNow();
}

void TzDbIndexSelect::SetShowHidden(bool value)
{
    if (value == FShowHidden)
        return;
    FShowHidden = value;
    RefreshNow();
}

void TzDbIndexSelect::SetMonitorIndexChanges(bool value)
{
    if (value == FMonitorIdx)
        return;
    FMonitorIdx = value;
    // Turning monitoring on selects the entry of the table's current index right away.
    if (FMonitorIdx)
        SyncToDataSetIndex();
}

void TzDbIndexSelect::FreeIndexInfos()
{
    FInfos.clear();
}

void TzDbIndexSelect::RefreshNow()
{
    SetRefreshPendingFlag();
    RefreshList();
}

void TzDbIndexSelect::RefreshList()
{
    if (!isRefreshPending)
        return;
    // Cleared before the work, so a rebuild requested during it stays pending for the next paint
    // or popup.
    isRefreshPending = false;
    FreeIndexInfos();
    // The list is emptied even when no open table follows, so a closed dataset shows an empty
    // list.
    clear();
    DataSet* dataSet = FDataLink->dataSet();
    if (!dataSet || !dataSet->active())
        return;
    Table* table = TitanTable(dataSet);
    if (!table)
        return;

    struct Entry {
        QString text;
        std::unique_ptr<TzIndexInfo> info;
    };
    std::vector<Entry> entries;
    QString current;
    for (const TableIndexDef& def : table->indexDefs()) {
        auto info = std::make_unique<TzIndexInfo>(this, dataSet, def.name, def.fields);
        const QString name = info->DisplayName();
        const bool listed = std::any_of(entries.begin(), entries.end(),
            [&](const Entry& e) { return e.text.compare(name, Qt::CaseInsensitive) == 0; });
        // Empty names and names already listed (compared without case) are not added.
        if (!name.isEmpty() && !listed) {
            // When the table is on an index by name, not by field list, the added entry of that
            // index becomes the one to select.
            if (table->indexFieldNames().isEmpty() && IsCurrentIndex(def.name))
                current = name;
            entries.push_back({ name, std::move(info) });
        } else if (sameFieldList(table->indexFieldNames(), def.fields)) {
            current = name;
        }
    }
    // Hidden-field filtering applies only to datasets with declared fields; an entry goes when its
    // first field exists and is not visible.
    if (!FShowHidden && dataSet->hasPersistentFields()) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                          [&](const Entry& e) {
                              const Field* first = e.info->Fields().isEmpty()
                                  ? nullptr
                                  : dataSet->findField(e.info->Fields().first());
                              return first && !first->visible();
                          }),
            entries.end());
    }
    // Stays -1 when no entry's text matches, leaving the box with no selection.
    int selected = -1;
    for (Entry& entry : entries) {
        addItem(entry.text);
        // FInfos grows in the same order as the rows, so row i belongs to FInfos[i].
        FInfos.push_back(std::move(entry.info));
        if (entry.text.compare(current, Qt::CaseInsensitive) == 0)
            selected = count() - 1;
    }
    setCurrentIndex(selected);
}

void TzDbIndexSelect::SelectByIndexNo(qint32 AIndexNo)
{
    for (size_t i = 0; i < FInfos.size(); ++i) {
        if (FInfos[i]->IndexNo() != AIndexNo)
            continue;
        setCurrentIndex(int(i));
        // Each match runs change(), with its events and index switch.
        change();
    }
}

qint32 TzDbIndexSelect::GetSelectedIndexFieldNoToSearchOn() const
{
    const DataSet* dataSet = FDataLink->dataSet();
    if (!dataSet || !dataSet->active())
        return 0;
    const TzIndexInfo* info = SelectedInfo();
    return info ? info->FieldNo() : 0;
}

const TzIndexInfo* TzDbIndexSelect::SelectedInfo() const
{
    return Info(currentIndex());
}

const TzIndexInfo* TzDbIndexSelect::Info(int entry) const
{
    // Row -1 (no selection) or a row past FInfos gives null.
    return entry >= 0 && size_t(entry) < FInfos.size() ? FInfos[size_t(entry)].get() : nullptr;
}

Table* TzDbIndexSelect::TitanTable(DataSet* dataSet) const
{
    // The message shows on every call with a non-Table dataset, including calls through OpenTable
    // from the index name getters.
    auto* table = qobject_cast<Table*>(dataSet);
    if (!table)
        showOnlyTablesMessage();
    return table;
}

const Table* TzDbIndexSelect::OpenTable() const
{
    DataSet* dataSet = FDataLink->dataSet();
    return dataSet && dataSet->active() ? TitanTable(dataSet) : nullptr;
}

QString TzDbIndexSelect::GetTableIndexName() const
{
    const Table* table = OpenTable();
    return table ? table->indexName() : QString();
}

QString TzDbIndexSelect::GetTableIndexFieldNames() const
{
    const Table* table = OpenTable();
    return table ? table->indexFieldNames() : QString();
}

bool TzDbIndexSelect::IsCurrentIndex(const QString& IndexName) const
{
    QString name = TrimControls(IndexName);
    const QString current = TrimControls(GetTableIndexName());
    // A table index name longer than the given one is not cut, so then the names must match whole.
    if (current.size() < name.size())
        name.truncate(current.size());
    return SameTrimmed(name, current);
}

void TzDbIndexSelect::SyncToDataSetIndex()
{
    // No sync while monitoring is off, while a rebuild is pending (FInfos may be stale), or
    // without a dataset.
    if (!FMonitorIdx || isRefreshPending || !FDataLink->dataSet())
        return;
    const QString fieldNames = GetTableIndexFieldNames();
    int found = -1;
    for (size_t i = 0; i < FInfos.size() && found < 0; ++i) {
        // A table set by field list is matched by field list; otherwise by index name. No match
        // sets -1, clearing the selection.
        const bool matches = !fieldNames.isEmpty()
            ? sameFieldList(FInfos[i]->FieldNames(), fieldNames)
            : IsCurrentIndex(FInfos[i]->IndexName());
        if (matches)
            found = int(i);
    }
    setCurrentIndex(found);
}

void TzDbIndexSelect::change()
{
    // An error of the owner's event or of the index change ends the change handling.
    runAsHandler([this] {
        DataSet* dataSet = FDataLink->dataSet();
        // Without an open dataset the base change() is not run either.
        if (!dataSet || !dataSet->active())
            return;
        if (const TzIndexInfo* info = SelectedInfo()) {
            Table* table = TitanTable(dataSet);
            if (!table)
                return;
            // The entry may go while the event or the index change rebuilds the list.
            const QString indexName = info->IndexName();
            bool handeled = false;
            // A handler that sets handeled takes over; otherwise the table switches to the index.
            OnChangeDatasetIndex.fire(this, dataSet, indexName, handeled);
            if (!handeled)
                table->setIndexName(indexName);
        }
        // Runs after the index switch, and also when no entry is selected.
        ComboBox::change();
    });
}

void TzDbIndexSelect::paintEvent(QPaintEvent* event)
{
    // Any pending rebuild happens before the box is painted.
    RefreshList();
    ComboBox::paintEvent(event);
}

void TzDbIndexSelect::showPopup()
{
    // Any pending rebuild happens before the list drops down.
    RefreshList();
    ComboBox::showPopup();
}
