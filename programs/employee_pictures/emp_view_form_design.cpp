// The design controls of the card designer: the coordinate grids and their scroll bars, the
// text, caption, format, offset and font controls.
#include "foundation/date_dialog/sel_date_dlg.h"
#include "platform/datetime/calendar.h"
#include "platform/widgets/picture_fields.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "programs/employee_pictures/emp_view_form_internal.h"
#include "programs/employee_pictures/id_card_texts.h"
#include "ui_emp_view_form.h"

#include <algorithm>

using namespace EmpViewFormInternal;

// ---------------------------------------------------------------------------------------------
// The grids and their scroll bars

void TEmpViewForm::FillFrontGrid()
{
    for (int row = 0; row < 7; ++row) {
        const QRect box = FrontGridElement(row)->geometry();
        const int values[] = { box.left(), box.top(), box.width(), box.height() };
        for (int column = 0; column < 4; ++column)
            m_ui->CoordGrid->setCellText(column, row, QString::number(values[column]));
    }
}

void TEmpViewForm::FillBackGrid()
{
    const QRect box = m_ui->RevTextLb->geometry();
    const int values[] = { box.left(), box.top(), box.width(), box.height() };
    for (int column = 0; column < 4; ++column)
        m_ui->RevCoordGrid->setCellText(column, 0, QString::number(values[column]));
}

namespace {

// The range and position of the scroll bar that edits one coordinate of an element's box on a
// card. The maximum is never below the minimum, also for a box partly outside the card.
void PrepareScrollBar(ScrollBar* bar, int column, const QRect& box, const QSize& card)
{
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    switch (column) {
    case 0:
        maximum = card.width() - box.width();
        position = box.left();
        break;
    case 1:
        maximum = card.height() - box.height();
        position = box.top();
        break;
    case 2:
        minimum = 1;
        maximum = card.width() - box.left();
        position = box.width();
        break;
    default:
        minimum = 1;
        maximum = card.height() - box.top();
        position = box.height();
        break;
    }
    bar->setRange(minimum, std::max(minimum, maximum));
    bar->setValue(position);
}

QRect WithCoordinate(QRect box, int column, int value)
{
    switch (column) {
    case 0:
        box.moveLeft(value);
        break;
    case 1:
        box.moveTop(value);
        break;
    case 2:
        box.setWidth(value);
        break;
    default:
        box.setHeight(value);
        break;
    }
    return box;
}

} // namespace

void TEmpViewForm::CoordGridSelectCell(int column, int row)
{
    Suppress suppress(*this);
    PrepareFrontScrollBar(column, row);
}

void TEmpViewForm::RevCoordGridSelectCell(int column, int)
{
    Suppress suppress(*this);
    PrepareBackScrollBar(column);
}

void TEmpViewForm::PrepareFrontScrollBar(int column, int row)
{
    PrepareScrollBar(
        m_ui->GridScrollBar, column, FrontGridElement(row)->geometry(), m_ui->CardPanel->size());
}

void TEmpViewForm::PrepareBackScrollBar(int column)
{
    PrepareScrollBar(
        m_ui->RevGridScrollBar, column, m_ui->RevTextLb->geometry(), m_ui->RevCardPanel->size());
}

void TEmpViewForm::GridScrollBarChange()
{
    if (SuppressDirty)
        return;
    SetDirty();
    const int column = std::max(0, m_ui->CoordGrid->currentColumn());
    const int row = std::max(0, m_ui->CoordGrid->currentRow());
    const int value = m_ui->GridScrollBar->value();
    m_ui->CoordGrid->setCellText(column, row, QString::number(value));
    ApplyFrontScrollBar(column, row, value);
}

void TEmpViewForm::RevGridScrollBarChange()
{
    if (SuppressDirty)
        return;
    SetDirty();
    const int column = std::max(0, m_ui->RevCoordGrid->currentColumn());
    const int value = m_ui->RevGridScrollBar->value();
    m_ui->RevCoordGrid->setCellText(column, 0, QString::number(value));
    ApplyBackScrollBar(column, value);
}

void TEmpViewForm::ApplyFrontScrollBar(int column, int row, int value)
{
    Ui::TEmpViewForm& ui = *m_ui;
    QWidget* element = FrontGridElement(row);
    element->setGeometry(WithCoordinate(element->geometry(), column, value));
    constexpr int kLogoRow = 0, kPictureRow = 2, kNameRow = 3, kIdRow = 4, kDateRow = 5;
    if (row == kNameRow)
        PlaceNameLine2();
    if (row == kPictureRow && column >= 2)
        IsNewImgSlope = true;
    QLabel* caption = row == kNameRow ? ui.EmpNameCapLb
        : row == kIdRow               ? ui.EmpIdCapLb
        : row == kDateRow             ? ui.ExpDateCapLb
                                      : nullptr;
    if (caption && column == 0)
        caption->move(element->x() - XOffset, caption->y());
    if (caption && column == 1)
        caption->move(caption->x(), element->y() - YOffset);
    if (row == kLogoRow)
        PlaceLogoImage();
    if (row == kPictureRow)
        PlaceEmpImage();
}

void TEmpViewForm::ApplyBackScrollBar(int column, int value)
{
    m_ui->RevTextLb->setGeometry(WithCoordinate(m_ui->RevTextLb->geometry(), column, value));
}

// ---------------------------------------------------------------------------------------------
// Handlers of the design controls

void TEmpViewForm::CompanyNameMemoChange()
{
    TextMemoChange(m_ui->CompanyNameMemo, m_ui->CompanyNameCombo, m_ui->CompanyNameLb);
}

void TEmpViewForm::RevTextMemoChange()
{
    TextMemoChange(m_ui->RevTextMemo, m_ui->RevTextCombo, m_ui->RevTextLb);
}

void TEmpViewForm::TextMemoChange(const Memo* memo, const ComboBox* justCombo, QLabel* block)
{
    if (SuppressDirty)
        return;
    SetDirty();
    ShowTextBlock(block, memo->lines(), justCombo->currentIndex());
}

void TEmpViewForm::CompanyNameComboChange()
{
    JustComboChange(m_ui->CompanyNameMemo, m_ui->CompanyNameCombo, m_ui->CompanyNameLb);
}

void TEmpViewForm::RevTextComboChange()
{
    JustComboChange(m_ui->RevTextMemo, m_ui->RevTextCombo, m_ui->RevTextLb);
}

void TEmpViewForm::JustComboChange(Memo* memo, const ComboBox* justCombo, QLabel* block)
{
    if (SuppressDirty)
        return;
    SetDirty();
    const Qt::Alignment alignment = JustToAlignment(justCombo->currentIndex());
    memo->setLineAlignment(alignment);
    block->setAlignment(alignment);
}

void TEmpViewForm::EmpNameLblEdChange()
{
    CaptionEdChange(m_ui->EmpNameLblEd, m_ui->EmpNameCapLb);
}

void TEmpViewForm::EmpIdLblEdChange()
{
    CaptionEdChange(m_ui->EmpIdLblEd, m_ui->EmpIdCapLb);
}

void TEmpViewForm::ExpDateLblEdChange()
{
    CaptionEdChange(m_ui->ExpDateLblEd, m_ui->ExpDateCapLb);
}

void TEmpViewForm::CaptionEdChange(const QLineEdit* edit, QLabel* caption)
{
    if (SuppressDirty)
        return;
    SetDirty();
    SetCaption(caption, CaptionText(edit->text()));
}

void TEmpViewForm::SigLblEdChange()
{
    if (SuppressDirty)
        return;
    SetDirty();
    m_ui->SigLblLb->setText(m_ui->SigLblEd->text());
}

void TEmpViewForm::NameFmtComboChange()
{
    if (SuppressDirty)
        return;
    SetDirty();
    ShowEmpName();
}

void TEmpViewForm::DateFmtComboChange()
{
    if (SuppressDirty)
        return;
    SetDirty();
    ShowExpDate();
}

void TEmpViewForm::ExpDateEdChange()
{
    // Each date the field shows in full, typed or chosen, becomes the card's; while the text is no
    // date, or the field is cleared, the card keeps the last one, so that the card shown, printed
    // and saved carries the field's date and never an older one. A date on the way to the one
    // being typed ("01 Oct 20" of "01 Oct 2029") is not shown in full: a two-digit year becomes
    // the card's when the field, left or settled with Enter, shows it in full.
    const DatePictureField* field = m_ui->ExpDateEd;
    const QDate shown = field->date();
    if (shown.isValid() && DatePictureField::format(shown) == field->displayText())
        expDate_ = fromQDate(shown);
    if (SuppressDirty)
        return;
    SetDirty();
    ShowExpDate();
}

void TEmpViewForm::ExpDateBtnClick()
{
    // The dialog's date reaches the card through the field; after "No Date" the field is cleared,
    // and printing or saving asks for a date.
    if (SelDateDlg)
        SelDateDlg->SetAttachedBtnDate(m_ui->ExpDateBtn, QStringLiteral("Expire Date"));
    SetDirty();
    ShowExpDate();
}

void TEmpViewForm::LineHtUpDownChanging(int newPosition)
{
    SetDirty();
    EmpLineHeight = newPosition;
    PlaceNameLine2();
}

void TEmpViewForm::XOffsetUpDownChanging(UpDown* sender, int newPosition)
{
    SetDirty();
    XOffset = sender == m_ui->XOffsetUpDown ? newPosition : NumberIn(m_ui->XOffsetEd);
    YOffset = sender == m_ui->YOffsetUpDown ? newPosition : NumberIn(m_ui->YOffsetEd);
    PlaceCaptionLabels();
}

void TEmpViewForm::RevEnabledCbClick()
{
    if (!SuppressDirty)
        SetDirty();
    UpdateButtons();
}

void TEmpViewForm::FontBtnClick(CardFontId id)
{
    const std::optional<FontDescription> chosen = PromptService::current().chooseFont(
        { QStringLiteral("Font"), fonts_[static_cast<int>(id)] });
    if (!chosen)
        return;
    SetDirty();
    fonts_[static_cast<int>(id)] = *chosen;
    ApplyFont(id);
}
