// Dataset cells over the table layer's datasets.
#include "report_engine/layout/data_set_field_source.h"
#include "report_engine/layout/rept_frm.h"

// Gives one field source per dataset pointer, created on first request and owned by
// dataSetSources_, so repeated calls for the same dataset return the same pointer; a null dataset
// gives null, which each overload below passes on as it is.
ReptFieldSource* ReptFrmObj::fieldSource(DataSet* dataSet)
{
    if (dataSet == nullptr)
        return nullptr;
    // operator[] inserts an empty entry for a dataset not seen before, and the next step fills it.
    std::unique_ptr<ReptFieldSource>& source = dataSetSources_[dataSet];
    if (!source)
        source = std::make_unique<DataSetFieldSource>(*dataSet);
    return source.get();
}

// Each of these four overloads turns the dataset into its field source and forwards to the
// overload of the same name that takes a source.
void ReptFrmObj::AddDataSetFldByIdx(const QString& RowName, DataSet* iDataSet, int iFIdx)
{
    AddDataSetFldByIdx(RowName, fieldSource(iDataSet), iFIdx);
}

void ReptFrmObj::AddDataSetFldByName(
    const QString& RowName, DataSet* iDataSet, const QString& iFname)
{
    AddDataSetFldByName(RowName, fieldSource(iDataSet), iFname);
}

void ReptFrmObj::AddDataSetFieldsToRow(const QString& RowName, DataSet* iDataSet)
{
    AddDataSetFieldsToRow(RowName, fieldSource(iDataSet));
}

void ReptFrmObj::AddDataSetFieldsWithLabelsToRow(const QString& RowName, DataSet* iDataSet)
{
    AddDataSetFieldsWithLabelsToRow(RowName, fieldSource(iDataSet));
}
