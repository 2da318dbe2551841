/*
 * Presents a DataSet's fields to the layout engine. Each call reads the dataset when it is made,
 * nothing is cached, and Field copies a field's label, width, alignment, visibility and kind into
 * a FieldInfo.
 */
#include "report_engine/layout/data_set_field_source.h"

#include "platform/table/data_set.h"

QString DataSetFieldSource::Name() const
{
    return dataSet_.objectName();
}

bool DataSetFieldSource::Active() const
{
    return dataSet_.active();
}

int DataSetFieldSource::FieldCount() const
{
    return dataSet_.fieldCount();
}

ReptFieldSource::FieldInfo DataSetFieldSource::Field(int index) const
{
    // `index` must name an existing field; the pointer is dereferenced without a check.
    const ::Field& field = *dataSet_.field(index);
    FieldInfo info;
    info.FieldName = field.fieldName();
    info.DisplayLabel = field.displayLabel();
    info.DisplayWidth = field.displayWidth();
    const Qt::Alignment align = field.alignment();
    // Right wins over center when both flags are set; every other alignment, justified included,
    // reads as Left.
    info.Align = align.testFlag(Qt::AlignRight) ? Alignment::Right
        : align.testFlag(Qt::AlignHCenter)      ? Alignment::Center
                                                : Alignment::Left;
    info.Visible = field.visible();
    // Only the 32-bit integer type: small integers, words and auto-increments are other kinds.
    info.FieldKind = field.dataType() == FieldType::Memo ? Kind::Memo
        : field.dataType() == FieldType::Integer         ? Kind::Integer32
                                                         : Kind::Other;
    return info;
}

QString DataSetFieldSource::DisplayText(int index) const
{
    // DisplayText gives the field's formatted text; MemoText below gives its plain string value.
    return dataSet_.field(index)->displayText();
}

QString DataSetFieldSource::MemoText(int index) const
{
    return dataSet_.field(index)->asString();
}
