#pragma once

#include "report_engine/layout/rept_field_source.h"

class DataSet;

// The fields of a table layer dataset as the layout engine's dataset cells read them.
class DataSetFieldSource final : public ReptFieldSource {
public:
    explicit DataSetFieldSource(DataSet& dataSet)
        : dataSet_(dataSet)
    {
    }

    QString Name() const override;
    bool Active() const override;
    int FieldCount() const override;
    FieldInfo Field(int index) const override;
    QString DisplayText(int index) const override;
    QString MemoText(int index) const override;

private:
    DataSet& dataSet_;
};
