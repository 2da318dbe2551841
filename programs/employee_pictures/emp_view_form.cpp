/*
 * The ID-card designer dialog: the constructor styles the controls, sets fixed ranges, applies the
 * designed layout and connects every control to its handler. FormCreate then sets the picture and
 * logo boxes from EmpPix.ini before the card is first shown. The first activation labels the
 * grids, greys each element, loads the saved layout and sizes both cards to the landscape page's
 * proportions. IsDirty tracks unsaved changes: SetDirty enables Save and Cancel, and closing or
 * cancelling asks before changes are lost.
 */
#include "programs/employee_pictures/emp_view_form.h"

#include "foundation/project_vars/project_var.h"
#include "foundation/routines/number_routines.h"
#include "platform/datetime/calendar.h"
#include "platform/ini/ini_file.h"
#include "platform/printing/printer.h"
#include "platform/text/number_format.h"
#include "programs/employee_pictures/emp_view_form_internal.h"
#include "programs/employee_pictures/id_card_texts.h"
#include "ui_emp_view_form.h"

#include <QHeaderView>

#include <utility>

// Stays null until a form is created and assigned to it.
TEmpViewForm* EmpViewForm = nullptr;

namespace {

// The light grey that shows each element's box on the white card.
constexpr ColorCode kElementColor = 15790320;

// The Window colour shows only with auto-fill on, so both are set together.
void SetBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

namespace EmpViewFormInternal {

// 1 centres and 2 right-aligns; any other value, including 0, is left-aligned, and text always
// starts at the top.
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
    // An empty or non-numeric box counts as 0.
    return parseInteger(box->text()).value_or(0);
}

PromptButton Ask(
    PromptKind kind, const QString& caption, const QString& text, QList<PromptButton> buttons)
{
    return PromptService::current().ask({ kind, caption, text, std::move(buttons) });
}

} // namespace EmpViewFormInternal

using namespace EmpViewFormInternal;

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
    // Joined without a separator, so DataPath must already end with one.
    EmpPixFullFileName = dataPath_ + QStringLiteral("EmpPix.ini");

    Ui::TEmpViewForm& ui = *m_ui;
    ui.ExpDateBtn->setAttachedControl(ui.ExpDateEd);
    ui.NameFmtCombo->addItems(NameFormats());
    ui.DateFmtCombo->addItems(ExpDateFormats());
    ui.CompanyNameCombo->addItems(Justifications());
    ui.RevTextCombo->addItems(Justifications());
    // The offsets may go either way from the design position, up to 10000 pixels; the line height
    // is at least 1.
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
    // Each grid shows all its rows, and the scroll bar beside it, which steps the chosen value,
    // stands as high as the grid.
    for (auto [grid, stepper] :
        { std::pair{ ui.CoordGrid, ui.GridScrollBar }, { ui.RevCoordGrid, ui.RevGridScrollBar } }) {
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The height is fixed from the row count and row height set above, so those steps must
        // come first.
        grid->fitHeightToRows();
        stepper->setFixedHeight(grid->height());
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
    ui.ExpDateEd->OnChange = [this] { ExpDateEdChange(); };
    ui.ExpDateBtn->OnClick = [this] { ExpDateBtnClick(); };
    // The allow flag is ignored, so every step is accepted; both offset steppers share one
    // handler, which is told which stepper moved.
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
    // Values in the ini file override the layout read from the controls; only the picture and logo
    // boxes are placed from it.
    ReadPictureBoxes(IniFile(EmpPixFullFileName), layout);
    for (CardBoxId id : { CardBoxId::EmpImg, CardBoxId::LogoImg })
        BoxElement(id)->setGeometry(layout.box(id).rect());
    PlaceEmpImage();
    PlaceLogoImage();
}

void TEmpViewForm::FormActivate()
{
    // Everything below runs on the first activation only.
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

    {
        Suppress suppress(*this);
        ui.ExpDateEd->setDate(toQDate(currentDateTime()));
    }
    // When the layout cannot be loaded, the cards keep their heights.
    if (!LoadLayout())
        return;

    Printer& printer = Printer::current();
    printer.setOrientation(PageOrientation::Landscape);
    const QSize page = printer.pageSize();
    // An empty page size would mean dividing by zero, so the heights are left as they are.
    if (page.width() <= 0 || page.height() <= 0)
        return;
    const double pageRatio = static_cast<double>(page.width()) / page.height();
    // The cards take the page's proportions: an 1100 by 850 page gives a ratio of about 1.294, so
    // a 400-pixel-wide card becomes 309 high.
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
    // Yes closes only when saving succeeds; Cancel keeps the window open; No closes and discards
    // the changes.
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
    // With no changes the saved layout is reloaded without asking.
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
    // Only the first change after a clean state updates the buttons; later changes return at once.
    if (IsDirty)
        return;
    IsDirty = true;
    UpdateButtons();
}

void TEmpViewForm::ShowError(const QString& text) const
{
    Ask(PromptKind::Error, QStringLiteral("Error"), text, { PromptButton::Ok });
}
