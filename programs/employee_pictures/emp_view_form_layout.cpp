// The card's layout on the designer: read from and written to the controls and the ini file,
// and the card elements it places, fonts and captions.
#include "platform/datetime/calendar.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/picture_fields.h"
#include "platform/widgets/value_labels.h"
#include "programs/employee_pictures/emp_pix_vars.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "programs/employee_pictures/emp_view_form_internal.h"
#include "programs/employee_pictures/id_card_texts.h"
#include "ui_emp_view_form.h"

#include <algorithm>

using namespace EmpViewFormInternal;

// ---------------------------------------------------------------------------------------------
// The layout

IdCardLayout TEmpViewForm::LayoutFromControls() const
{
    // Each box comes from the current geometry of its element, in CardBoxId order. The other
    // values are read from the controls as they stand, not from the form's fields.
    const Ui::TEmpViewForm& ui = *m_ui;
    IdCardLayout layout;
    for (int i = 0; i < kCardBoxCount; ++i) {
        const auto id = static_cast<CardBoxId>(i);
        layout.box(id) = CardBox::of(BoxElement(id)->geometry());
    }
    layout.EmpLineHeight = EmpLineHeight;
    layout.PrinterName = ui.PrintersCombo->currentText();
    layout.CompanyNameLines = ui.CompanyNameMemo->lines();
    layout.CompanyNameJust = ui.CompanyNameCombo->currentIndex();
    layout.RevTextLines = ui.RevTextMemo->lines();
    layout.RevTextJust = ui.RevTextCombo->currentIndex();
    layout.Fonts = fonts_;
    layout.LogoFileName = ui.LogoFileNameLb->text();
    layout.NameFmtIndex = ui.NameFmtCombo->currentIndex();
    layout.IsDualLine = ui.DualLineCb->isChecked();
    layout.IsAllCaps = ui.AllCapsCb->isChecked();
    layout.IsRevEnabled = ui.RevEnabledCb->isChecked();
    layout.EmpNameLbl = ui.EmpNameLblEd->text();
    layout.EmpIdLbl = ui.EmpIdLblEd->text();
    layout.ExpDateLbl = ui.ExpDateLblEd->text();
    layout.SigLbl = ui.SigLblEd->text();
    // The offsets come from the read-only number boxes, and NumberIn gives 0 when a box shows
    // none.
    layout.XOffset = NumberIn(ui.XOffsetEd);
    layout.YOffset = NumberIn(ui.YOffsetEd);
    // This is expDate_, the last date the field showed in full, so a half-typed date such as "01
    // Oct 20" never reaches the layout.
    layout.ExpDate = CurrentExpDate();
    // With no format selected, currentIndex is -1 and is stored as 0.
    layout.ExpDateFmtIndex = std::max(0, ui.DateFmtCombo->currentIndex());
    layout.IsY2K = ui.Y2KCb->isChecked();
    return layout;
}

bool TEmpViewForm::LoadLayout()
{
    // Read first: a file that cannot be read leaves the card and its changes as they are.
    SmallInt companyNameCount = 0;
    SmallInt revTextCount = 0;
    // The controls' own layout is the default for every key, so a key missing from the file leaves
    // that part of the card as it is shown now.
    const IdCardLayout layout = ReadLayout(
        IniFile(EmpPixFullFileName), LayoutFromControls(), companyNameCount, revTextCount);
    // The counts are kept for SaveLayout, which hands them to WriteLayout and stores what comes
    // back.
    CompanyNameCount = companyNameCount;
    RevTextCount = revTextCount;
    IsDirty = false;
    IsNewImgSlope = false;
    UpdateButtons();
    // The boxes must be placed before the content, because ApplyContent puts the captions and the
    // image views relative to the element positions set here.
    ApplyBoxes(layout);
    InitPrintersCombo(m_ui->PrintersCombo);
    // An index of -1 picks the printer saved in EmpPix.ini, and Print is enabled only when that
    // printer is usable.
    const bool printerReady = PickPrinter(-1, m_ui->PrintersCombo);
    m_ui->PrintBtn->setEnabled(printerReady);
    ApplyContent(layout);
    UpdateButtons();
    return printerReady;
}

// Applies the same two halves as LoadLayout, but without the printer choice and without resetting
// the dirty and slope flags.
void TEmpViewForm::ApplyLayout(const IdCardLayout& layout)
{
    ApplyBoxes(layout);
    ApplyContent(layout);
}

void TEmpViewForm::ApplyBoxes(const IdCardLayout& layout)
{
    Ui::TEmpViewForm& ui = *m_ui;
    for (int i = 0; i < kCardBoxCount; ++i) {
        const auto id = static_cast<CardBoxId>(i);
        BoxElement(id)->setGeometry(layout.box(id).rect());
    }
    // Both grids are refilled from the geometry just set, so that each cell shows its box's left,
    // top, width and height.
    FillFrontGrid();
    FillBackGrid();
    {
        // Selecting a cell and resetting a scroll bar fire their handlers. Under suppression those
        // handlers return early, so no cell is rewritten, no element moves and the form is not
        // marked dirty.
        Suppress suppress(*this);
        // currentRow is -1 when no cell is selected, so cell (0,0) is chosen to give the scroll
        // bars a real row and column.
        if (ui.CoordGrid->currentRow() < 0)
            ui.CoordGrid->setCurrentCell(0, 0);
        if (ui.RevCoordGrid->currentRow() < 0)
            ui.RevCoordGrid->setCurrentCell(0, 0);
        PrepareFrontScrollBar(ui.CoordGrid->currentColumn(), ui.CoordGrid->currentRow());
        PrepareBackScrollBar(ui.RevCoordGrid->currentColumn());
    }
    EmpLineHeight = layout.EmpLineHeight;
    ui.LineHtUpDown->setPosition(EmpLineHeight);
    PlaceNameLine2();
}

void TEmpViewForm::ApplyContent(const IdCardLayout& layout)
{
    Ui::TEmpViewForm& ui = *m_ui;
    ApplyText(ui.CompanyNameMemo, ui.CompanyNameCombo, ui.CompanyNameLb, layout.CompanyNameLines,
        layout.CompanyNameJust);
    ApplyText(
        ui.RevTextMemo, ui.RevTextCombo, ui.RevTextLb, layout.RevTextLines, layout.RevTextJust);
    // Without a hand-over from the picture editor, the ID shows empty.
    ui.EmpIdLb->setText(EmpPixVars ? EmpPixVars->FPix_EmpIdText : QString());
    fonts_ = layout.Fonts;
    // Every font is applied, and the Lb font also resizes the value captions.
    for (int i = 0; i < kCardFontCount; ++i)
        ApplyFont(static_cast<CardFontId>(i));
    ui.LogoFileNameLb->setText(layout.LogoFileName);
    showWholePath(ui.LogoDirLb, LogoDir());
    ui.XOffsetUpDown->setPosition(layout.XOffset);
    ui.YOffsetUpDown->setPosition(layout.YOffset);
    // The fields are assigned after both up-downs are moved, so they end at the layout's values
    // whatever the up-down handlers did in between.
    XOffset = layout.XOffset;
    YOffset = layout.YOffset;

    // The suppression lasts to the end of the function, so the combo, checkbox and edit setters
    // below do not mark the form dirty. The name, captions and date are therefore drawn here
    // directly.
    Suppress suppress(*this);
    ui.NameFmtCombo->setCurrentIndex(layout.NameFmtIndex);
    ui.DualLineCb->setChecked(layout.IsDualLine);
    ui.AllCapsCb->setChecked(layout.IsAllCaps);
    ShowEmpName();
    ui.RevEnabledCb->setChecked(layout.IsRevEnabled);
    ui.EmpNameLblEd->setText(layout.EmpNameLbl);
    ui.EmpIdLblEd->setText(layout.EmpIdLbl);
    ui.ExpDateLblEd->setText(layout.ExpDateLbl);
    ui.SigLblEd->setText(layout.SigLbl);
    SetCaption(ui.EmpNameCapLb, CaptionText(layout.EmpNameLbl));
    SetCaption(ui.EmpIdCapLb, CaptionText(layout.EmpIdLbl));
    SetCaption(ui.ExpDateCapLb, CaptionText(layout.ExpDateLbl));
    ui.SigLblLb->setText(layout.SigLbl);
    // Each caption is moved XOffset to the left of its value and YOffset above it: a value at
    // (120,80) with offsets of 10 and 15 puts its caption at (110,65).
    PlaceCaptionLabels();
    // expDate_ is set directly, because ExpDateEdChange takes a date only when the field shows it
    // in full.
    expDate_ = layout.ExpDate;
    ui.ExpDateEd->setDate(toQDate(expDate_));
    ui.DateFmtCombo->setCurrentIndex(layout.ExpDateFmtIndex);
    ui.Y2KCb->setChecked(layout.IsY2K);
    ShowExpDate();
    PlaceLogoImage();
    PlaceEmpImage();
    // The pictures load last, once their boxes and views are in place.
    LoadImages();
}

void TEmpViewForm::ApplyText(
    Memo* memo, ComboBox* justCombo, QLabel* block, const QStringList& lines, int just)
{
    {
        // The memo is cleared and its alignment is set before its lines, so the new lines take the
        // layout's justification. The block is drawn after the scope, since the memo handler
        // returns under suppression.
        Suppress suppress(*this);
        memo->clear();
        memo->setLineAlignment(JustToAlignment(just));
        memo->setLines(lines);
        justCombo->setCurrentIndex(just);
    }
    ShowTextBlock(block, lines, just);
}

void TEmpViewForm::ShowTextBlock(QLabel* block, const QStringList& lines, int just)
{
    // The lines are joined with '\n' and aligned by the just index, as in the memo.
    block->setText(lines.join(u'\n'));
    block->setAlignment(JustToAlignment(just));
}

bool TEmpViewForm::SaveLayout()
{
    // Checking the date first means nothing is written and the form stays modified.
    if (ExpDateMissing(QStringLiteral("saving")))
        return false;
    IdCardLayout layout = LayoutFromControls();
    // Copies of the counts go to WriteLayout, so a failed write leaves the members unchanged.
    SmallInt companyNameCount = CompanyNameCount;
    SmallInt revTextCount = RevTextCount;
    try {
        // An exception from opening the file or from writing it ends up in the catch below.
        IniFile ini(EmpPixFullFileName);
        WriteLayout(ini, layout, companyNameCount, revTextCount);
    } catch (const Exception& e) {
        ShowError(QStringLiteral("ID card settings could not be saved to ") + EmpPixFullFileName
            + QStringLiteral("\r") + e.message());
        return false;
    }
    CompanyNameCount = companyNameCount;
    RevTextCount = revTextCount;
    IsDirty = false;
    // IsNewImgSlope is set when the grid changes the picture box's width or height.
    if (IsNewImgSlope && EmpPixVars) {
        // The picture editor fits its picture view to the new proportions after the window closes.
        EmpPixVars->FIsUpdateMulti = true;
        EmpPixVars->FEmpShapeHeight = m_ui->EmpImgBox->height();
        EmpPixVars->FEmpShapeWidth = m_ui->EmpImgBox->width();
    }
    // The flag is cleared even without a hand-over, so a later save does not report the old change
    // again.
    IsNewImgSlope = false;
    UpdateButtons();
    // The texts without the blank lines that were not stored.
    Ui::TEmpViewForm& ui = *m_ui;
    ApplyText(ui.CompanyNameMemo, ui.CompanyNameCombo, ui.CompanyNameLb, layout.CompanyNameLines,
        layout.CompanyNameJust);
    ApplyText(
        ui.RevTextMemo, ui.RevTextCombo, ui.RevTextLb, layout.RevTextLines, layout.RevTextJust);
    LoadImages();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Card elements

QWidget* TEmpViewForm::BoxElement(CardBoxId id) const
{
    const Ui::TEmpViewForm& ui = *m_ui;
    // The switch names every CardBoxId, so the result is null only for a value outside the enum.
    switch (id) {
    case CardBoxId::LogoImg:
        return ui.LogoImgBox;
    case CardBoxId::CompanyNameLb:
        return ui.CompanyNameLb;
    case CardBoxId::RevTextLb:
        return ui.RevTextLb;
    case CardBoxId::EmpImg:
        return ui.EmpImgBox;
    case CardBoxId::EmpName1Lb:
        return ui.EmpName1Lb;
    case CardBoxId::EmpIdLb:
        return ui.EmpIdLb;
    case CardBoxId::ExpDateLb:
        return ui.ExpDateLb;
    case CardBoxId::SigLblLb:
        return ui.SigLblLb;
    }
    return nullptr;
}

QWidget* TEmpViewForm::FrontGridElement(int row) const
{
    // The order of these ids is the order of the front grid's rows 0 to 6. RevTextLb has its own
    // grid on the back.
    static const CardBoxId rows[]
        = { CardBoxId::LogoImg, CardBoxId::CompanyNameLb, CardBoxId::EmpImg, CardBoxId::EmpName1Lb,
              CardBoxId::EmpIdLb, CardBoxId::ExpDateLb, CardBoxId::SigLblLb };
    // The row is clamped, so -1 reads the logo row and 9 reads the signature row.
    return BoxElement(rows[std::clamp(row, 0, 6)]);
}

CardFontId TEmpViewForm::FontOf(const QLabel* label) const
{
    const Ui::TEmpViewForm& ui = *m_ui;
    // Any label not named here, such as a caption or the signature line, takes the Lb font.
    if (label == ui.CompanyNameLb)
        return CardFontId::Co;
    if (label == ui.RevTextLb)
        return CardFontId::Rt;
    if (label == ui.EmpName1Lb || label == ui.EmpName2Lb)
        return CardFontId::Emp;
    if (label == ui.EmpIdLb)
        return CardFontId::Id;
    if (label == ui.ExpDateLb)
        return CardFontId::Dt;
    return CardFontId::Lb;
}

void TEmpViewForm::ApplyFont(CardFontId id)
{
    Ui::TEmpViewForm& ui = *m_ui;
    const FontDescription& description = fonts_[static_cast<int>(id)];
    QList<QLabel*> labels;
    switch (id) {
    case CardFontId::Co:
        labels = { ui.CompanyNameLb };
        break;
    case CardFontId::Rt:
        labels = { ui.RevTextLb };
        break;
    case CardFontId::Emp:
        labels = { ui.EmpName1Lb, ui.EmpName2Lb };
        break;
    case CardFontId::Id:
        labels = { ui.EmpIdLb };
        break;
    case CardFontId::Lb:
        labels = { ui.EmpNameCapLb, ui.EmpIdCapLb, ui.ExpDateCapLb, ui.SigLblLb };
        break;
    case CardFontId::Dt:
        labels = { ui.ExpDateLb };
        break;
    }
    for (QLabel* label : labels) {
        label->setFont(qtFontOf(description));
        QPalette palette = label->palette();
        // The font's colour is carried by the WindowText entry of the palette.
        palette.setColor(QPalette::WindowText, colorFromCode(description.color));
        label->setPalette(palette);
    }
    if (id == CardFontId::Lb) {
        // The value captions take the size of their text.
        for (QLabel* caption : { ui.EmpNameCapLb, ui.EmpIdCapLb, ui.ExpDateCapLb })
            caption->adjustSize();
    }
}

void TEmpViewForm::SetCaption(QLabel* caption, const QString& text)
{
    caption->setText(text);
    caption->adjustSize();
}

void TEmpViewForm::ShowEmpName()
{
    Ui::TEmpViewForm& ui = *m_ui;
    // Without a hand-over, the name is built from empty parts, so the chosen format and options
    // still apply.
    const EmpNameLines lines = EmpPixVars
        ? FormatEmpName(ui.NameFmtCombo->currentIndex(), EmpPixVars->FPix_FirstNameText,
            EmpPixVars->FPix_MiddleInitialText, EmpPixVars->FPix_LastNameText,
            ui.DualLineCb->isChecked(), ui.AllCapsCb->isChecked())
        : FormatEmpName(ui.NameFmtCombo->currentIndex(), QString(), QString(), QString(),
            ui.DualLineCb->isChecked(), ui.AllCapsCb->isChecked());
    ui.EmpName1Lb->setText(lines.line1);
    ui.EmpName2Lb->setText(lines.line2);
    // The second name line is shown only when dual-line is checked.
    ui.EmpName2Lb->setVisible(ui.DualLineCb->isChecked());
}

double TEmpViewForm::CurrentExpDate() const
{
    return expDate_;
}

bool TEmpViewForm::ExpDateMissing(const QString& action)
{
    // A card always carries an expiry date: stored without one, it would read back as today's.
    DatePictureField* field = m_ui->ExpDateEd;
    // Only a field that holds a value and is empty counts as cleared. Any other state lets
    // printing or saving go on.
    if (!field->holdsValue() || !field->isEmpty())
        return false;
    Ask(PromptKind::Information, QStringLiteral("Information"),
        QStringLiteral("Please enter the Expire Date before %1.").arg(action),
        { PromptButton::Ok });
    // The focus is placed in the date field so the user can type the date at once.
    field->setFocus(Qt::OtherFocusReason);
    return true;
}

void TEmpViewForm::ShowExpDate()
{
    Ui::TEmpViewForm& ui = *m_ui;
    // The text is built from expDate_, the format combo's text and the Y2K box, never from the
    // field's text.
    ui.ExpDateLb->setText(
        ExpDateText(CurrentExpDate(), ui.DateFmtCombo->currentText(), ui.Y2KCb->isChecked()));
}

void TEmpViewForm::PlaceCaptionLabels()
{
    Ui::TEmpViewForm& ui = *m_ui;
    // The signature label has no caption of its own to place.
    const std::pair<QLabel*, QLabel*> pairs[] = { { ui.EmpNameCapLb, ui.EmpName1Lb },
        { ui.EmpIdCapLb, ui.EmpIdLb }, { ui.ExpDateCapLb, ui.ExpDateLb } };
    for (const auto& [caption, value] : pairs)
        caption->move(value->x() - XOffset, value->y() - YOffset);
}

void TEmpViewForm::PlaceNameLine2()
{
    const QRect line1 = m_ui->EmpName1Lb->geometry();
    // The second line keeps the first line's left, width and height.
    m_ui->EmpName2Lb->setGeometry(
        line1.left(), line1.top() + EmpLineHeight, line1.width(), line1.height());
}

void TEmpViewForm::PlaceLogoImage()
{
    // The view follows its box's top-left corner and is raised so the box does not cover it.
    m_ui->LogoView->move(m_ui->LogoImgBox->pos());
    m_ui->LogoView->raise();
}

void TEmpViewForm::PlaceEmpImage()
{
    m_ui->EmpView->move(m_ui->EmpImgBox->pos());
    m_ui->EmpView->raise();
}
