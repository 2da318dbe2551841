/*
 * Keeps a combo box of a table's indexes in step with the table and lets the user switch index,
 * and runs a partial-key locate on the first index field as the user types. Entry i of the chooser
 * stands for m_entries[i]: rebuild refills both together, and selectTableIndex picks the entry
 * that matches the table's current index. User actions reach chooseEntry and search only through
 * the activated and textEdited signals, which Qt does not emit for changes made in code, so
 * selecting an entry from code fires no OnChange.
 */
#include "platform/widgets/data/db_search_controls.h"

#include "platform/app/event_guard.h"
#include "platform/table/database_error.h"
#include "platform/table/table_schema.h"

namespace {

// The whole list is compared with letter case ignored: "LastName;FirstName" matches
// "lastname;firstname" but not "FirstName;LastName".
bool sameFieldList(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

class DbIndexChooser::Link : public DataLink {
public:
    explicit Link(DbIndexChooser& chooser)
        : m_chooser(chooser)
    {
    }

protected:
    void activeChanged() override { m_chooser.rebuild(); }
    void layoutChanged() override { m_chooser.rebuild(); }
    // A dataset change only reselects; the entries are rebuilt only on open, close or a layout
    // change.
    void dataSetChanged() override { m_chooser.selectTableIndex(); }

private:
    DbIndexChooser& m_chooser;
};

DbIndexChooser::DbIndexChooser(QWidget* parent)
    : QComboBox(parent)
    , m_link(std::make_unique<Link>(*this))
{
    setEditable(false);
    connect(this, &QComboBox::activated, this,
        [this](int entry) { runEventHandler([&] { chooseEntry(entry); }); });
}

DbIndexChooser::~DbIndexChooser() = default;

void DbIndexChooser::setDataSource(DataSource* source)
{
    m_link->setDataSource(source);
    rebuild();
}

DataSource* DbIndexChooser::dataSource() const
{
    return m_link->dataSource();
}

void DbIndexChooser::setShowAllIndexes(bool value)
{
    m_showAllIndexes = value;
    rebuild();
}

void DbIndexChooser::setPrimaryKeyName(const QString& name)
{
    m_primaryKeyName = name;
    rebuild();
}

QStringList DbIndexChooser::indexNames() const
{
    QStringList names;
    for (const TableIndexDef& entry : m_entries)
        names << entry.name;
    return names;
}

Table* DbIndexChooser::table() const
{
    return qobject_cast<Table*>(m_link->dataSet());
}

void DbIndexChooser::rebuild()
{
    clear();
    m_entries.clear();
    Table* source = table();
    if (!source || !source->active())
        return;
    for (const TableIndexDef& def : source->indexDefs()) {
        // The leading field is the text before the first ';', so "LastName;FirstName" gives
        // "LastName", and a one-field index gives its whole list; a field not found counts as not
        // visible.
        const QString leading = def.fields.section(QLatin1Char(';'), 0, 0);
        const Field* leadingField = source->findField(leading);
        if (!def.primary && !m_showAllIndexes && !(leadingField && leadingField->visible()))
            continue;
        addItem(def.primary ? m_primaryKeyName : def.fields);
        m_entries.push_back(def);
    }
    selectTableIndex();
}

void DbIndexChooser::selectTableIndex()
{
    Table* source = table();
    if (!source || !source->active())
        return;
    int found = -1;
    // The first matching entry wins; with none, found stays -1 and the list shows no entry.
    for (size_t i = 0; i < m_entries.size() && found < 0; ++i) {
        const TableIndexDef& entry = m_entries[i];
        // indexNumberOf yields an optional, so an entry name without a number never equals the
        // table's number.
        const bool matches = !source->indexFieldNames().isEmpty()
            ? sameFieldList(entry.fields, source->indexFieldNames())
            // A table on no numbered index stands on its primary one, index 0.
            : indexNumberOf(entry.name) == indexNumberOf(source->indexName()).value_or(0);
        if (matches)
            found = int(i);
    }
    setCurrentIndex(found);
}

void DbIndexChooser::chooseEntry(int entry)
{
    Table* source = table();
    if (source && source->active() && entry >= 0 && entry < int(m_entries.size()))
        source->setIndexName(m_entries[size_t(entry)].name);
    // OnChange fires even when the table is closed or the entry is out of range.
    OnChange.fire();
}

DbIncrementalSearch::DbIncrementalSearch(QWidget* parent)
    : Edit(parent)
    , m_link(std::make_unique<DataLink>())
{
    connect(this, &QLineEdit::textEdited, this, [this] { runEventHandler([this] { search(); }); });
}

DbIncrementalSearch::~DbIncrementalSearch() = default;

void DbIncrementalSearch::setDataSource(DataSource* source)
{
    m_link->setDataSource(source);
}

DataSource* DbIncrementalSearch::dataSource() const
{
    return m_link->dataSource();
}

void DbIncrementalSearch::search()
{
    auto* source = qobject_cast<Table*>(m_link->dataSet());
    // In these cases nothing is searched and OnAfterSearch does not fire.
    if (!source || !source->active() || source->isEmpty() || source->indexFieldCount() == 0)
        return;
    bool found = false;
    if (!text().isEmpty()) {
        // Conversion and database errors are caught, so a text the field cannot take reports not
        // found instead of leaving the edit's handler.
        try {
            found = source->locate(source->indexField(0)->fieldName(), { text() },
                LocateCaseInsensitive | LocatePartialKey);
        } catch (const EConvertError&) {
            found = false;
        } catch (const EDatabaseError&) {
            found = false;
        }
    }
    OnAfterSearch.fire(found);
}
