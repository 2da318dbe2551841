/*
 * Implements the few methods of the layout records. tCommProp stores its values with range-checked
 * narrowing, reads font attributes from letters, and sets extra box-line widths through the action
 * table of the chosen type. tGrpRec appends row names and rejects duplicates.
 */
#include "report_engine/layout/rept_frm_model.h"

#include "foundation/routines/string_routines.h"
#include "report_engine/layout/box_line_tables.h"
#include "report_engine/layout/rept_frm_messages.h"

void tCommProp::SetProps(double iMargin, double iColGutter, int iBoxLn, int iShade,
    const QString& iFontName, int iFontSize, const QString& iFontAttrib)
{
    Margin = iMargin;
    ColGutter = iColGutter;
    BoxLn = checkedCast<Byte>(iBoxLn);
    Shade = checkedCast<Byte>(iShade);
    FontName = iFontName;
    FontSize = toSmallInt(iFontSize);
    SetFontAttrib(iFontAttrib);
}

void tCommProp::SetFontAttrib(const QString& iFontAttrib)
{
    const QString letters = TrimUpper(iFontAttrib);
    Bold = letters.contains(u'B');
    Italic = letters.contains(u'I');
    UnderLine = letters.contains(u'U');
}

void tCommProp::SetExtraBoxLnWidth(ExBoxLineType InExBoxLn, int Width100ofAnInch)
{
    // The range is checked before any field is written, so a bad width leaves every width as it
    // was.
    if (Width100ofAnInch < 0 || Width100ofAnInch > 100)
        throw EReptFrmError(ReptFrmMsg::extraWidthOutOfRange(Width100ofAnInch));
    const auto width = static_cast<SmallInt>(Width100ofAnInch);
    // Set writes the new width and Clear writes 0; any other action leaves that side unchanged.
    const auto apply = [width](WidthAction action, SmallInt& field) {
        if (action == WidthAction::Set)
            field = width;
        else if (action == WidthAction::Clear)
            field = 0;
    };
    const ExtraWidthActions& actions = extraWidthActions(InExBoxLn);
    apply(actions.top, ExtraBoxLnTopWidth);
    apply(actions.bottom, ExtraBoxLnBottomWidth);
    apply(actions.left, ExtraBoxLnLeftWidth);
    apply(actions.right, ExtraBoxLnRightWidth);
}

bool tCommProp::HasExtraBoxLines() const
{
    return ExtraBoxLnTopWidth != 0 || ExtraBoxLnBottomWidth != 0 || ExtraBoxLnLeftWidth != 0
        || ExtraBoxLnRightWidth != 0;
}

void tGrpRec::AddRowName(const QString& RowName)
{
    // The duplicate check ignores case, so "Total" and "TOTAL" count as the same row.
    if (RowNames.contains(RowName, Qt::CaseInsensitive))
        throw EReptFrmError(ReptFrmMsg::rowAlreadyInGroup(RowName));
    toSmallInt(RowNames.size() + 1);
    RowNames.append(RowName);
}
