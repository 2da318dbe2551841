/*
 * Fills a read-only combo box with one field's text for each record of a lookup table, through a
 * DataSource it owns and a link on it that refills the list when the table opens or closes.
 * Setting the table or field, and dropping the list down, also refill it, and the chosen text is
 * found again in the new list.
 */
#include "platform/widgets/data/db_lookup_combo.h"

#include "platform/app/event_guard.h"
#include "platform/table/data_set.h"
#include "platform/table/table.h"
#include "platform/widgets/data/cursor_excursion.h"

class DbLookupCombo::Link : public DataLink {
public:
    explicit Link(DbLookupCombo& combo)
        : m_combo(combo)
    {
    }

protected:
    void activeChanged() override { m_combo.refreshList(); }

private:
    DbLookupCombo& m_combo;
};

DbLookupCombo::DbLookupCombo(QWidget* parent)
    : ComboBox(parent)
    , m_link(std::make_unique<Link>(*this))
    , m_source(std::make_unique<DataSource>())
{
    setEditable(false);
    m_link->setDataSource(m_source.get());
}

DbLookupCombo::~DbLookupCombo()
{
    // m_source is declared after m_link, so it is destroyed first; detaching here keeps the link
    // from pointing at a deleted source.
    m_link->setDataSource(nullptr);
}

void DbLookupCombo::setLookupTable(DataSet* table)
{
    m_source->setDataSet(table);
    refreshList();
}

DataSet* DbLookupCombo::lookupTable() const
{
    return m_source->dataSet();
}

void DbLookupCombo::setLookupField(const QString& name)
{
    m_lookupField = name;
    refreshList();
}

void DbLookupCombo::refreshList()
{
    const QString chosen = currentText();
    QStringList values;
    auto* table = qobject_cast<Table*>(lookupTable());
    if (table && table->active() && !table->isEmpty() && !m_lookupField.isEmpty()) {
        Field* field = table->fieldByName(m_lookupField);
        readAwayFromCursor(*table, [&] {
            for (table->first(); !table->eof(); table->next())
                values << field->text();
        });
    }
    clear();
    addItems(values);
    // findText gives -1 when the old text is gone, which leaves no entry chosen; with duplicate
    // values the first one is chosen.
    setCurrentIndex(findText(chosen));
}

void DbLookupCombo::showPopup()
{
    runEventHandler([this] { refreshList(); });
    // The list is refilled before the base class opens the popup, so the popup shows the values
    // just read.
    ComboBox::showPopup();
}
