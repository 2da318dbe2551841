#include "programs/employee_pictures/emp_view_form.h"

#include "foundation/date_dialog/sel_date_dlg.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/string_routines.h"
#include "platform/app/prompt_service.h"
#include "platform/datetime/calendar.h"
#include "platform/files/file_system.h"
#include "platform/imaging/image_view.h"
#include "platform/ini/ini_file.h"
#include "platform/printing/printer.h"
#include "platform/text/number_format.h"
#include "programs/employee_pictures/emp_pix_vars.h"
#include "programs/employee_pictures/id_card_texts.h"
#include "ui_emp_view_form.h"

#include <QFileInfo>
#include <QHeaderView>

#include <algorithm>

TEmpViewForm* EmpViewForm = nullptr;

namespace {

// The light grey that shows each element's box on the white card.
constexpr ColorCode kElementColor = 15790320;

const QString kLogoFilter = QStringLiteral(
    "Windows Bitmap files  (*.bmp) |*.BMP|JPEG files  (*.jpeg, *.jpg)|*.JPEG;*.JPG");

Qt::Alignment JustToAlignment(int just)
{
    switch (just) {
    case 1:
        return Qt::AlignHCenter | Qt::AlignTop;
    case 2:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

// The number a read-only number box shows; 0 when it shows none.
int NumberIn(const QLineEdit* box)
{
    return parseInteger(box->text()).value_or(0);
}

void SetBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

PromptButton Ask(
    PromptKind kind, const QString& caption, const QString& text, QList<PromptButton> buttons)
{
    return PromptService::current().ask({ kind, caption, text, std::move(buttons) });
}

} // namespace

TEmpViewForm::TEmpViewForm(const tProjectVar& projectVar, QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::TEmpViewForm>())
    , dataPath_(projectVar.DataPath)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("EmpViewForm"));
    setPosition(Position::ScreenCenter);
    setBorderStyle(BorderStyle::Dialog);
    setDefaultButton(nullptr);
    EmpPixFullFileName = dataPath_ + QStringLiteral("EmpPix.ini");

    Ui::TEmpViewForm& ui = *m_ui;
    ui.ExpDateBtn->setAttachedControl(ui.ExpDateEd);
    ui.NameFmtCombo->addItems(NameFormats());
    ui.DateFmtCombo->addItems(ExpDateFormats());
    ui.CompanyNameCombo->addItems(Justifications());
    ui.RevTextCombo->addItems(Justifications());
    for (UpDown* offset : { ui.XOffsetUpDown, ui.YOffsetUpDown })
        offset->setRange(-10000, 10000);
    ui.XOffsetUpDown->setAssociate(ui.XOffsetEd);
    ui.YOffsetUpDown->setAssociate(ui.YOffsetEd);
    ui.LineHtUpDown->setRange(1, 10000);
    ui.LineHtUpDown->setAssociate(ui.LineHtEd);
    for (QWidget* card : std::initializer_list<QWidget*>{ ui.CardPanel, ui.RevCardPanel })
        SetBackground(card, Qt::white);
    for (QLabel* caption : { ui.EmpNameCapLb, ui.EmpIdCapLb, ui.ExpDateCapLb })
        caption->setMargin(0);
    for (StringGrid* grid : { ui.CoordGrid, ui.RevCoordGrid }) {
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    // The card as designed, until a layout is read.
    ApplyLayout(IdCardLayout::Designed());
    BindHandlers();
    created();
}

TEmpViewForm::~TEmpViewForm() = default;

void TEmpViewForm::BindHandlers()
{
    Ui::TEmpViewForm& ui = *m_ui;
    OnCreate = [this] { FormCreate(); };
    OnActivate = [this] { FormActivate(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    ui.ExitBtn->OnClick = [this] { ExitBtnClick(); };
    ui.SaveBtn->OnClick = [this] { SaveBtnClick(); };
    ui.CancelBtn->OnClick = [this] { CancelBtnClick(); };
    ui.SetupBtn->OnClick = [this] { SetupBtnClick(); };
    ui.PrintBtn->OnClick = [this] { PrintBtnClick(); };
    ui.PrintersCombo->OnChange = [this] { PrintersComboChange(); };
    ui.CoordGrid->OnSelectCell = [this](int column, int row) { CoordGridSelectCell(column, row); };
    ui.RevCoordGrid->OnSelectCell
        = [this](int column, int row) { RevCoordGridSelectCell(column, row); };
    ui.GridScrollBar->OnChange = [this] { GridScrollBarChange(); };
    ui.RevGridScrollBar->OnChange = [this] { RevGridScrollBarChange(); };
    ui.CompanyNameMemo->OnChange = [this] { CompanyNameMemoChange(); };
    ui.RevTextMemo->OnChange = [this] { RevTextMemoChange(); };
    ui.CompanyNameCombo->OnChange = [this] { CompanyNameComboChange(); };
    ui.RevTextCombo->OnChange = [this] { RevTextComboChange(); };
    ui.EmpNameLblEd->OnChange = [this] { EmpNameLblEdChange(); };
    ui.EmpIdLblEd->OnChange = [this] { EmpIdLblEdChange(); };
    ui.ExpDateLblEd->OnChange = [this] { ExpDateLblEdChange(); };
    ui.SigLblEd->OnChange = [this] { SigLblEdChange(); };
    ui.NameFmtCombo->OnChange = [this] { NameFmtComboChange(); };
    ui.DualLineCb->OnClick = [this] { NameFmtComboChange(); };
    ui.AllCapsCb->OnClick = [this] { NameFmtComboChange(); };
    ui.DateFmtCombo->OnChange = [this] { DateFmtComboChange(); };
    ui.Y2KCb->OnClick = [this] { DateFmtComboChange(); };
    ui.ExpDateBtn->OnClick = [this] { ExpDateBtnClick(); };
    ui.LineHtUpDown->OnChanging = [this](bool&, int position) { LineHtUpDownChanging(position); };
    ui.XOffsetUpDown->OnChanging
        = [this](bool&, int position) { XOffsetUpDownChanging(m_ui->XOffsetUpDown, position); };
    ui.YOffsetUpDown->OnChanging
        = [this](bool&, int position) { XOffsetUpDownChanging(m_ui->YOffsetUpDown, position); };
    ui.RevEnabledCb->OnClick = [this] { RevEnabledCbClick(); };
    ui.LogoPathBtn->OnClick = [this] { LogoPathBtnClick(); };
    ui.CoFontBtn->OnClick = [this] { FontBtnClick(CardFontId::Co); };
    ui.RtFontBtn->OnClick = [this] { FontBtnClick(CardFontId::Rt); };
    ui.EmpFontBtn->OnClick = [this] { FontBtnClick(CardFontId::Emp); };
    ui.IdFontBtn->OnClick = [this] { FontBtnClick(CardFontId::Id); };
    ui.LbFontBtn->OnClick = [this] { FontBtnClick(CardFontId::Lb); };
    ui.DtFontBtn->OnClick = [this] { FontBtnClick(CardFontId::Dt); };
}

// ---------------------------------------------------------------------------------------------
// Creation, activation, closing

void TEmpViewForm::FormCreate()
{
    // The picture editor takes the picture box's proportions before the card is first shown.
    IdCardLayout layout = LayoutFromControls();
    ReadPictureBoxes(IniFile(EmpPixFullFileName), layout);
    for (CardBoxId id : { CardBoxId::EmpImg, CardBoxId::LogoImg })
        BoxElement(id)->setGeometry(layout.box(id).rect());
    PlaceEmpImage();
    PlaceLogoImage();
}

void TEmpViewForm::FormActivate()
{
    if (!firstActivation())
        return;
    Ui::TEmpViewForm& ui = *m_ui;
    const QStringList columns{ QStringLiteral("Left"), QStringLiteral("Top"),
        QStringLiteral("Width"), QStringLiteral("Height") };
    ui.CoordGrid->setHorizontalHeaderLabels(columns);
    ui.CoordGrid->setVerticalHeaderLabels({ QStringLiteral("Company Logo"),
        QStringLiteral("Company Name"), QStringLiteral("Employee Picture"),
        QStringLiteral("Employee Name"), QStringLiteral("Employee ID"),
        QStringLiteral("Expire Date"), QStringLiteral("Signature") });
    ui.RevCoordGrid->setHorizontalHeaderLabels(columns);
    ui.RevCoordGrid->setVerticalHeaderLabels({ QStringLiteral("Pixels") });

    const QColor grey = colorFromCode(kElementColor);
    for (QWidget* element : std::initializer_list<QWidget*>{ ui.CompanyNameLb, ui.EmpName1Lb,
             ui.EmpName2Lb, ui.EmpIdLb, ui.ExpDateLb, ui.EmpNameCapLb, ui.EmpIdCapLb,
             ui.ExpDateCapLb, ui.SigLblLb, ui.LogoImgBox, ui.EmpImgBox, ui.RevTextLb })
        SetBackground(element, grey);

    ui.ExpDateEd->setDate(toQDate(currentDateTime()));
    if (!LoadLayout())
        return;

    Printer& printer = Printer::current();
    printer.setOrientation(PageOrientation::Landscape);
    const QSize page = printer.pageSize();
    if (page.width() <= 0 || page.height() <= 0)
        return;
    const double pageRatio = static_cast<double>(page.width()) / page.height();
    const int height = static_cast<int>(RoundHalfEven(ui.CardPanel->width() / pageRatio));
    for (QFrame* card : { ui.CardPanel, ui.RevCardPanel })
        card->setFixedHeight(height);
}

void TEmpViewForm::FormCloseQuery(bool& canClose)
{
    if (!IsDirty)
        return;
    const PromptButton answer = Ask(PromptKind::Warning, QStringLiteral("Warning"),
        QStringLiteral("ID card settings have been modified.\r\rDo you want to save the changes?"),
        { PromptButton::Yes, PromptButton::No, PromptButton::Cancel });
    if (answer == PromptButton::Yes)
        canClose = SaveLayout();
    else if (answer != PromptButton::No)
        canClose = false;
}

void TEmpViewForm::ExitBtnClick()
{
    close();
}

void TEmpViewForm::SaveBtnClick()
{
    SaveLayout();
}

void TEmpViewForm::CancelBtnClick()
{
    if (IsDirty
        && Ask(PromptKind::Confirmation, QStringLiteral("Confirm"),
               QStringLiteral("Cancel changes?"), { PromptButton::Yes, PromptButton::No })
            != PromptButton::Yes)
        return;
    LoadLayout();
}

void TEmpViewForm::UpdateButtons()
{
    Ui::TEmpViewForm& ui = *m_ui;
    ui.SaveBtn->setEnabled(IsDirty);
    ui.CancelBtn->setEnabled(IsDirty);
    ui.RevTextMemo->setEnabled(ui.RevEnabledCb->isChecked());
    // Escape undoes the changes while there are any, and closes the window otherwise.
    setCancelButton(IsDirty ? static_cast<QAbstractButton*>(ui.CancelBtn) : ui.ExitBtn);
}

void TEmpViewForm::SetDirty()
{
    if (IsDirty)
        return;
    IsDirty = true;
    UpdateButtons();
}

void TEmpViewForm::ShowError(const QString& text) const
{
    Ask(PromptKind::Error, QStringLiteral("Error"), text, { PromptButton::Ok });
}

// ---------------------------------------------------------------------------------------------
// The layout

IdCardLayout TEmpViewForm::LayoutFromControls() const
{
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
    layout.XOffset = NumberIn(ui.XOffsetEd);
    layout.YOffset = NumberIn(ui.YOffsetEd);
    layout.ExpDate = CurrentExpDate();
    layout.ExpDateFmtIndex = std::max(0, ui.DateFmtCombo->currentIndex());
    layout.IsY2K = ui.Y2KCb->isChecked();
    return layout;
}

bool TEmpViewForm::LoadLayout()
{
    // Read first: a file that cannot be read leaves the card and its changes as they are.
    SmallInt companyNameCount = 0;
    SmallInt revTextCount = 0;
    const IdCardLayout layout = ReadLayout(
        IniFile(EmpPixFullFileName), LayoutFromControls(), companyNameCount, revTextCount);
    CompanyNameCount = companyNameCount;
    RevTextCount = revTextCount;
    IsDirty = false;
    IsNewImgSlope = false;
    UpdateButtons();
    ApplyBoxes(layout);
    InitPrintersCombo(m_ui->PrintersCombo);
    const bool printerReady = PickPrinter(-1, m_ui->PrintersCombo);
    m_ui->PrintBtn->setEnabled(printerReady);
    ApplyContent(layout);
    UpdateButtons();
    return printerReady;
}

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
    FillFrontGrid();
    FillBackGrid();
    {
        Suppress suppress(*this);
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
    ui.EmpIdLb->setText(EmpPixVars ? EmpPixVars->FPix_EmpIdText : QString());
    fonts_ = layout.Fonts;
    for (int i = 0; i < kCardFontCount; ++i)
        ApplyFont(static_cast<CardFontId>(i));
    ui.LogoFileNameLb->setText(layout.LogoFileName);
    ui.LogoDirLb->setText(LogoDir());
    ui.LogoDirLb->setToolTip(LogoDir());
    ui.XOffsetUpDown->setPosition(layout.XOffset);
    ui.YOffsetUpDown->setPosition(layout.YOffset);
    XOffset = layout.XOffset;
    YOffset = layout.YOffset;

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
    PlaceCaptionLabels();
    expDate_ = layout.ExpDate;
    ui.ExpDateEd->setDate(toQDate(expDate_));
    ui.DateFmtCombo->setCurrentIndex(layout.ExpDateFmtIndex);
    ui.Y2KCb->setChecked(layout.IsY2K);
    ShowExpDate();
    PlaceLogoImage();
    PlaceEmpImage();
    LoadImages();
}

void TEmpViewForm::ApplyText(
    Memo* memo, ComboBox* justCombo, QLabel* block, const QStringList& lines, int just)
{
    {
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
    block->setText(lines.join(u'\n'));
    block->setAlignment(JustToAlignment(just));
}

bool TEmpViewForm::SaveLayout()
{
    IdCardLayout layout = LayoutFromControls();
    SmallInt companyNameCount = CompanyNameCount;
    SmallInt revTextCount = RevTextCount;
    try {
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
    if (IsNewImgSlope && EmpPixVars) {
        // The picture editor fits its picture view to the new proportions after the window closes.
        EmpPixVars->FIsUpdateMulti = true;
        EmpPixVars->FEmpShapeHeight = m_ui->EmpImgBox->height();
        EmpPixVars->FEmpShapeWidth = m_ui->EmpImgBox->width();
    }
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
    static const CardBoxId rows[]
        = { CardBoxId::LogoImg, CardBoxId::CompanyNameLb, CardBoxId::EmpImg, CardBoxId::EmpName1Lb,
              CardBoxId::EmpIdLb, CardBoxId::ExpDateLb, CardBoxId::SigLblLb };
    return BoxElement(rows[std::clamp(row, 0, 6)]);
}

CardFontId TEmpViewForm::FontOf(const QLabel* label) const
{
    const Ui::TEmpViewForm& ui = *m_ui;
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
    const FontSpec& spec = fonts_[static_cast<int>(id)];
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
        label->setFont(qtFontOf(spec));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colorFromCode(spec.color));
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
    const EmpNameLines lines = EmpPixVars
        ? FormatEmpName(ui.NameFmtCombo->currentIndex(), EmpPixVars->FPix_FirstNameText,
            EmpPixVars->FPix_MiddleInitialText, EmpPixVars->FPix_LastNameText,
            ui.DualLineCb->isChecked(), ui.AllCapsCb->isChecked())
        : FormatEmpName(ui.NameFmtCombo->currentIndex(), QString(), QString(), QString(),
            ui.DualLineCb->isChecked(), ui.AllCapsCb->isChecked());
    ui.EmpName1Lb->setText(lines.line1);
    ui.EmpName2Lb->setText(lines.line2);
    ui.EmpName2Lb->setVisible(ui.DualLineCb->isChecked());
}

double TEmpViewForm::CurrentExpDate() const
{
    const QDate shown = m_ui->ExpDateEd->date();
    return shown.isValid() ? fromQDate(shown) : expDate_;
}

void TEmpViewForm::ShowExpDate()
{
    Ui::TEmpViewForm& ui = *m_ui;
    ui.ExpDateLb->setText(
        ExpDateText(CurrentExpDate(), ui.DateFmtCombo->currentText(), ui.Y2KCb->isChecked()));
}

void TEmpViewForm::PlaceCaptionLabels()
{
    Ui::TEmpViewForm& ui = *m_ui;
    const std::pair<QLabel*, QLabel*> pairs[] = { { ui.EmpNameCapLb, ui.EmpName1Lb },
        { ui.EmpIdCapLb, ui.EmpIdLb }, { ui.ExpDateCapLb, ui.ExpDateLb } };
    for (const auto& [caption, value] : pairs)
        caption->move(value->x() - XOffset, value->y() - YOffset);
}

void TEmpViewForm::PlaceNameLine2()
{
    const QRect line1 = m_ui->EmpName1Lb->geometry();
    m_ui->EmpName2Lb->setGeometry(
        line1.left(), line1.top() + EmpLineHeight, line1.width(), line1.height());
}

void TEmpViewForm::PlaceLogoImage()
{
    m_ui->LogoView->move(m_ui->LogoImgBox->pos());
    m_ui->LogoView->raise();
}

void TEmpViewForm::PlaceEmpImage()
{
    m_ui->EmpView->move(m_ui->EmpImgBox->pos());
    m_ui->EmpView->raise();
}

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

void TEmpViewForm::ExpDateBtnClick()
{
    Ui::TEmpViewForm& ui = *m_ui;
    const double before = CurrentExpDate();
    if (SelDateDlg)
        SelDateDlg->SetAttachedBtnDate(ui.ExpDateBtn, QStringLiteral("Expire Date"));
    // "No Date" keeps the expiry date: a card always has one.
    if (ui.ExpDateEd->isEmpty())
        ui.ExpDateEd->setDate(toQDate(before));
    expDate_ = CurrentExpDate();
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
    const std::optional<FontSpec> chosen = PromptService::current().chooseFont(
        { QStringLiteral("Font"), fonts_[static_cast<int>(id)] });
    if (!chosen)
        return;
    SetDirty();
    fonts_[static_cast<int>(id)] = *chosen;
    ApplyFont(id);
}

// ---------------------------------------------------------------------------------------------
// Pictures

QString TEmpViewForm::LogoDir() const
{
    return EmpPixVars ? EmpPixVars->FCompanyLogoDir : dataPath_ + QStringLiteral("Pictures/");
}

QString TEmpViewForm::EmpPictureFile() const
{
    return EmpPixVars ? EmpPixVars->FPicFullFileName : QString();
}

QString TEmpViewForm::LogoFile(const QString& name) const
{
    return findFileIgnoringCase(LogoDir(), name);
}

bool TEmpViewForm::LoadImageToBox(ImageView* view, const QString& fileName, const QWidget* box)
{
    try {
        view->loadFromFile(fileName);
    } catch (const Exception&) {
        return false;
    }
    const double boxRatio = static_cast<double>(box->height()) / box->width();
    const double imageRatio = static_cast<double>(view->imageHeight()) / view->imageWidth();
    int width = box->width();
    int height = box->height();
    if (imageRatio > boxRatio)
        width = static_cast<int>(std::max<long long>(RoundHalfEven(box->height() / imageRatio), 1));
    else if (imageRatio < boxRatio)
        height = static_cast<int>(std::max<long long>(RoundHalfEven(box->width() * imageRatio), 1));
    view->resize(width, height);
    view->fit();
    return true;
}

void TEmpViewForm::LoadImages()
{
    Ui::TEmpViewForm& ui = *m_ui;
    // A view shows only what loaded in this showing: never an earlier employee's picture.
    bool logoFailed = false;
    const QString logoName = ui.LogoFileNameLb->text();
    if (logoName.isEmpty()) {
        ui.LogoView->clear();
    } else if (!LoadImageToBox(ui.LogoView, LogoFile(logoName), ui.LogoImgBox)) {
        logoFailed = true;
        ui.LogoView->clear();
        ShowError(QStringLiteral("Company Logo failed to load."));
    }
    bool pictureFailed = false;
    const QString picture = EmpPictureFile();
    if (picture.isEmpty()) {
        ui.EmpView->clear();
    } else if (!LoadImageToBox(ui.EmpView, picture, ui.EmpImgBox)) {
        pictureFailed = true;
        ui.EmpView->clear();
        ShowError(QStringLiteral("Employee Picture failed to load."));
    }
    if (!logoFailed)
        PlaceLogoImage();
    if (!pictureFailed)
        PlaceEmpImage();
}

void TEmpViewForm::LogoPathBtnClick()
{
    Ui::TEmpViewForm& ui = *m_ui;
    const QString folder = LogoDir();
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.caption = QStringLiteral("Open");
    request.folder = folder;
    if (!ui.LogoFileNameLb->text().isEmpty())
        request.fileName = folder + ui.LogoFileNameLb->text();
    request.filter = fileDialogFilter(kLogoFilter);
    request.preview = true;
    const std::optional<QString> chosen = PromptService::current().chooseFile(request);
    if (!chosen)
        return;
    const QString name = QFileInfo(*chosen).fileName();

    // Until the logo is in the logo folder, the card keeps the logo it had.
    const QImage previousImage = ui.LogoView->image();
    const QRect previousPlace = ui.LogoView->geometry();
    const auto restoreView = [&] {
        if (previousImage.isNull()) {
            ui.LogoView->clear();
            return;
        }
        ui.LogoView->setImage(previousImage);
        ui.LogoView->setGeometry(previousPlace);
        ui.LogoView->fit();
    };
    if (!LoadImageToBox(ui.LogoView, *chosen, ui.LogoImgBox)) {
        ShowError(QStringLiteral("Company Logo failed to load."));
        return;
    }
    const QString extension = QStringLiteral(".") + QFileInfo(name).suffix();
    const bool asBmp = SameTrimmed(extension, QStringLiteral(".BMP"));
    const bool asJpeg = SameTrimmed(extension, QStringLiteral(".JPG"))
        || SameTrimmed(extension, QStringLiteral(".JPEG"));
    if (!asBmp && !asJpeg) {
        restoreView();
        ShowError(QStringLiteral("Company Logo File Name: ") + name + QStringLiteral("\r")
            + QStringLiteral("has invalid extension."));
        return;
    }
    const QString target = LogoFile(name);
    const QFileInfo source(*chosen);
    const QFileInfo existing(target);
    // A logo taken from the logo folder itself is used as it is: saving it over itself would
    // lose quality with every JPEG save.
    if (!existing.exists() || existing.canonicalFilePath() != source.canonicalFilePath()) {
        if (existing.exists()
            && Ask(PromptKind::Confirmation, QStringLiteral("Confirm"),
                   QStringLiteral("Company Logo File Name: ") + existing.fileName()
                       + QStringLiteral("\ralready exists in ") + folder
                       + QStringLiteral("\rReplace it?"),
                   { PromptButton::Yes, PromptButton::No })
                != PromptButton::Yes) {
            restoreView();
            return;
        }
        try {
            FileSystem::current().createFolder(folder);
            if (asBmp)
                ui.LogoView->saveAsBmp(target);
            else
                ui.LogoView->saveAsJpeg(target);
        } catch (const Exception& e) {
            restoreView();
            ShowError(e.message());
            return;
        }
    }
    SetDirty();
    ui.LogoFileNameLb->setText(name);
    PlaceLogoImage();
}
