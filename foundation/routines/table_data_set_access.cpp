/*
 * Adapts a table layer DataSet to the DataSetAccess interface by forwarding each call to it.
 * TableDataSetAccess keeps one adapter per dataset as its Qt child.
 */
#include "foundation/routines/table_data_set_access.h"

#include "platform/table/data_set.h"

#include <QObject>

namespace {

class DataSetAdapter : public QObject, public DataSetAccess {
public:
    // With the dataset as Qt parent, the adapter is deleted together with it.
    explicit DataSetAdapter(DataSet& dataSet)
        : QObject(&dataSet)
        , dataSet_(dataSet)
    {
    }
    bool Active() const override { return dataSet_.active(); }
    void Open() override { dataSet_.open(); }
    void Close() override { dataSet_.close(); }
    void Refresh() override { dataSet_.refresh(); }

private:
    DataSet& dataSet_;
};

} // namespace

DataSetAccess& TableDataSetAccess(DataSet& dataSet)
{
    // An adapter already among the children is reused, so repeated calls return the same object.
    for (QObject* child : dataSet.children())
        if (auto* adapter = dynamic_cast<DataSetAdapter*>(child))
            return *adapter;
    return *new DataSetAdapter(dataSet);
}

DataSetAccess* TableDataSetAccessOf(QObject* component)
{
    auto* dataSet = qobject_cast<DataSet*>(component);
    return dataSet ? &TableDataSetAccess(*dataSet) : nullptr;
}
