#pragma once

#include <QString>

// What a dataset cell of the layout engine reads from its dataset: the field descriptors when
// the cell is added, and the current record's display text when the row takes its data. The
// table layer's datasets are adapted to it; tests give a small in-memory one.
class ReptFieldSource {
public:
    enum class Alignment { Left, Right, Center };
    // The field kinds the engine tells apart: memo cells print the whole memo, an empty 32-bit
    // integer prints "0".
    enum class Kind { Other, Memo, Integer32 };

    struct FieldInfo {
        QString FieldName;
        QString DisplayLabel;
        int DisplayWidth = 0;
        Alignment Align = Alignment::Left;
        bool Visible = true;
        Kind FieldKind = Kind::Other;
    };

    virtual ~ReptFieldSource() = default;

    // The component name shown in messages.
    virtual QString Name() const = 0;
    virtual bool Active() const = 0;
    virtual int FieldCount() const = 0;
    virtual FieldInfo Field(int index) const = 0;
    // The field's display text in the current record.
    virtual QString DisplayText(int index) const = 0;
    // The whole text of a memo field in the current record.
    virtual QString MemoText(int index) const = 0;
};
