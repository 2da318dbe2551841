#pragma once

#include "platform/table/field_type.h"
#include "platform/table/sql_value.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

class DataSet;

// Converts a value to what a field of `type` stores: text to numbers and dates, numbers to text.
// Raises EConvertError for text that is not a number or date. Strings longer than `size` are
// cut when `cutToSize` (values written), never for values searched for.
SqlValue storageValue(FieldType type, int size, const QVariant& value, bool cutToSize);

// One field of a dataset: the descriptor the data module declares (type, size, kind, label,
// width, alignment, format, text events, lookup definition) and the typed access to the value
// of the dataset's current record. Reading a value that cannot be converted raises
// EConvertError; writing outside an edit raises EDatabaseError.
class Field {
public:
    using GetTextHandler = std::function<void(Field& sender, QString& text, bool displayText)>;
    using SetTextHandler = std::function<void(Field& sender, const QString& text)>;

    Field(const QString& fieldName, FieldType type = FieldType::Unknown, int size = 0,
        FieldKind kind = FieldKind::Data);

    // Descriptor.
    const QString& fieldName() const { return fieldName_; }
    FieldType dataType() const { return type_; }
    int size() const { return size_; }
    FieldKind fieldKind() const { return kind_; }
    // Bytes of the value as the dataset reports them (strings: size + 1).
    int dataSize() const { return fieldDataSize(type_, size_); }
    int precision() const { return precision_; }
    void setPrecision(int value) { precision_ = value; }
    bool visible() const { return visible_; }
    void setVisible(bool value);
    QString displayLabel() const { return displayLabel_.isEmpty() ? fieldName_ : displayLabel_; }
    void setDisplayLabel(const QString& label);
    int displayWidth() const;
    void setDisplayWidth(int width);
    // Qt::AlignLeft or Qt::AlignRight (numbers) unless set.
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool value) { readOnly_ = value; }
    void setOnGetText(GetTextHandler handler) { onGetText_ = std::move(handler); }
    void setOnSetText(SetTextHandler handler) { onSetText_ = std::move(handler); }
    bool hasGetText() const { return bool(onGetText_); }

    // Lookup definition (kind Lookup): the record of `lookupDataSet` whose `lookupKeyFields`
    // equal this dataset's `keyFields` (names separated by ";") gives `lookupResultField`.
    const QString& keyFields() const { return keyFields_; }
    DataSet* lookupDataSet() const { return lookupDataSet_; }
    const QString& lookupKeyFields() const { return lookupKeyFields_; }
    const QString& lookupResultField() const { return lookupResultField_; }
    void setLookup(const QString& keyFields, DataSet* lookupDataSet, const QString& lookupKeyFields,
        const QString& lookupResultField);

    DataSet* dataSet() const { return dataSet_; }
    // Position among the dataset's fields.
    int index() const { return index_; }

    // The value of the current record.
    bool isNull() const;
    QString asString() const;
    std::int32_t asInteger() const;
    std::int64_t asLargeInt() const;
    double asFloat() const;
    // Days since 30 Dec 1899; an empty date reads as 0.
    double asDateTime() const;
    // Money as a count of 1/10000. A value beyond the currency's range (an infinity, NaN or an
    // amount beyond about ±922 trillion) raises ERangeError naming the field and the record.
    std::int64_t asCurrency() const;
    bool asBoolean() const;
    QVariant value() const;
    // The text shown in a control: the get-text event, else the display format, else AsString.
    QString displayText() const;
    // The text edited in a control: the get-text event (not for display), else AsString.
    QString text() const;

    void setAsString(const QString& value);
    void setAsInteger(std::int64_t value);
    void setAsFloat(double value);
    void setAsDateTime(double value);
    void setAsCurrency(std::int64_t value);
    void setAsBoolean(bool value);
    void setValue(const QVariant& value);
    void clear();
    // Stores text typed by the user: through the set-text event when there is one.
    void setText(const QString& text);

    SqlValue toStorage(const QVariant& value, bool cutToSize) const
    {
        return storageValue(type_, size_, value, cutToSize);
    }
    // The stored value of the current record (valid until the dataset moves).
    CellView cell() const;

private:
    friend class DataSet;
    // A stored value that the typed access cannot hold: ERangeError naming the value, the field,
    // the record's place and the range (`range`: "a currency value (... to ...)").
    [[noreturn]] void raiseBeyondRange(double value, const QString& range) const;
    void store(const SqlValue& value);
    void layoutChanged();

    QString fieldName_;
    FieldType type_;
    int size_;
    FieldKind kind_;
    int precision_ = 15;
    bool visible_ = true;
    bool readOnly_ = false;
    QString displayLabel_;
    int displayWidth_ = -1;
    int alignment_ = -1;
    QString displayFormat_;
    GetTextHandler onGetText_;
    SetTextHandler onSetText_;
    QString keyFields_;
    DataSet* lookupDataSet_ = nullptr;
    QString lookupKeyFields_;
    QString lookupResultField_;
    DataSet* dataSet_ = nullptr;
    int index_ = -1;

public:
    // Used by the dataset when it opens: a declaration without type or size takes the
    // column's, and `column` is the field's column (-1 for lookup and calculated fields).
    void completeFromColumn(FieldType type, int size)
    {
        if (type_ == FieldType::Unknown)
            type_ = type;
        if (size_ == 0)
            size_ = size;
    }
    int column = -1;
};
