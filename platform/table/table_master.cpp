/*
 * Connects a detail table to its master: the link holds the master source, and masterChanged
 * cancels any pending edit, rebuilds the restrictions and returns to the first record.
 */
#include "platform/table/table.h"
#include "platform/table/table_master_link.h"

void Table::setMasterSource(DataSource* source)
{
    masterLink_->setDataSource(source);
}

DataSource* Table::masterSource() const
{
    return masterLink_->dataSource();
}

void Table::setMasterFields(const QString& names)
{
    masterFields_ = names;
    masterChanged();
}

void Table::masterChanged()
{
    if (!active())
        return;
    if (state() != DataSetState::Browse)
        cancel();
    rebuildRestrictions();
    positionFirst();
    notify(DataEvent::DataSetChanged);
}
