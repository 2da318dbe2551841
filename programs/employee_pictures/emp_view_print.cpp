// The printer choice and the printing of the card: the whole page is the card, and the card's
// pixels are scaled to the page's.
#include "foundation/routines/number_routines.h"
#include "platform/app/prompt_service.h"
#include "platform/app/screen_cursor.h"
#include "platform/imaging/image_view.h"
#include "platform/ini/ini_file.h"
#include "platform/printing/printer.h"
#include "programs/employee_pictures/card_text_block.h"
#include "programs/employee_pictures/emp_pix_vars.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "ui_emp_view_form.h"

namespace {

// Shown both for a combo index beyond the installed printers and for a matched printer beyond the
// combo's entries.
const QString kIndexOutOfBounds = QStringLiteral(
    "The printer you selected is invalid:\rPrinter Index out of bounds.\rPlease select a printer.");

} // namespace

// The combo lists the printers in the Printer's own order, so a combo index is also a printer
// index; PickPrinter depends on this.
void TEmpViewForm::InitPrintersCombo(QComboBox* PrintersCombo)
{
    PrintersCombo->clear();
    PrintersCombo->addItems(Printer::current().printerNames());
    if (PrintersCombo->count() > 0)
        PrintersCombo->setCurrentIndex(0);
}

// A negative index means the printer name saved in EmpPix.ini; any other index selects from the
// installed list. The name is then matched without regard to case, so a saved "office laser" finds
// an installed "Office Laser" at position 2. That position becomes the printer index and the combo
// selection. Each refusal shows its own error and returns false.
bool TEmpViewForm::PickPrinter(int APrinterIndex, QComboBox* PrintersCombo)
{
    Printer& printer = Printer::current();
    const QStringList names = printer.printerNames();
    if (names.isEmpty()) {
        ShowError(QStringLiteral("No installed printers found.\rPlease install a printer."));
        return false;
    }
    QString name;
    if (APrinterIndex < 0) {
        name = ReadPrinterName(IniFile(EmpPixFullFileName));
    } else if (APrinterIndex >= names.size()) {
        ShowError(kIndexOutOfBounds);
        return false;
    } else {
        name = names[APrinterIndex];
    }
    if (name.isEmpty()) {
        ShowError(QStringLiteral("Printer not selected.\rPlease select a printer."));
        return false;
    }
    const auto found = std::find_if(names.begin(), names.end(), [&name](const QString& installed) {
        return installed.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == names.end()) {
        ShowError(QStringLiteral("Previously selected printer not installed.\rName of printer: ")
            + name + QStringLiteral("\r") + QStringLiteral("Please select another printer."));
        return false;
    }
    const int position = static_cast<int>(found - names.begin());
    // Guards against a combo that holds fewer entries than the printer list.
    if (position >= PrintersCombo->count()) {
        ShowError(kIndexOutOfBounds);
        return false;
    }
    printer.setPrinterIndex(position);
    try {
        // Setting the orientation it has is the test that the printer can be reached.
        printer.setOrientation(printer.orientation());
    } catch (const EPrinterError&) {
        // A printer that cannot be reached is reported through the system default printer's name.
        ReportDefaultPrinter();
        return false;
    }
    // Held around the combo change made by code; PrintersComboChange returns early while
    // SuppressDirty is set.
    Suppress suppress(*this);
    PrintersCombo->setCurrentIndex(position);
    return true;
}

// Index -1 selects the default printer only long enough to read its name. The user's index is
// restored afterwards, so the selection is unchanged by the report.
void TEmpViewForm::ReportDefaultPrinter()
{
    Printer& printer = Printer::current();
    const int remembered = printer.printerIndex();
    printer.setPrinterIndex(-1);
    const QString name = printer.printerName();
    ShowError(QStringLiteral("The current default printer is inaccessible.\rDefault printer name: ")
        + name + QStringLiteral("\r")
        + QStringLiteral("Please set some other printer as the default printer."));
    printer.setPrinterIndex(remembered);
}

void TEmpViewForm::PrintersComboChange()
{
    if (SuppressDirty)
        return;
    SetDirty();
    // Printing is allowed only while the chosen printer passes every check in PickPrinter.
    m_ui->PrintBtn->setEnabled(
        PickPrinter(m_ui->PrintersCombo->currentIndex(), m_ui->PrintersCombo));
}

void TEmpViewForm::SetupBtnClick()
{
    Printer::current().setupDialog();
}

void TEmpViewForm::PrintBtnClick()
{
    // The checks run in this order: an expiry date, the user's confirmation, then a saved image
    // slope. Any one of them stops printing before the printer is touched.
    if (ExpDateMissing(QStringLiteral("printing")))
        return;
    if (PromptService::current().ask({ PromptKind::Confirmation, QStringLiteral("Confirm"),
            QStringLiteral("Print ID Card?"), { PromptButton::Yes, PromptButton::No } })
        != PromptButton::Yes)
        return;
    if (IsNewImgSlope) {
        PromptService::current().ask({ PromptKind::Information, QStringLiteral("Information"),
            QStringLiteral("Please save first before printing."), { PromptButton::Ok } });
        return;
    }
    Printer& printer = Printer::current();
    std::optional<QString> failure;
    {
        // The hourglass ends with this block, so the cursor is normal again before the error
        // message is shown.
        ScopedScreenCursor hourglass(CursorShape::HourGlass);
        try {
            PrintCard(printer);
        } catch (const Exception& e) {
            // A page that cannot be drawn is not half printed.
            if (printer.printing())
                printer.abort();
            failure = e.message();
        }
    }
    if (failure)
        ShowError(*failure);
}

void TEmpViewForm::PrintCard(Printer& printer)
{
    Ui::TEmpViewForm& ui = *m_ui;
    const QSize page = printer.pageSize();
    // Sets the two factors that every Scale call reads, so this must run before anything is drawn.
    // For a page 3300 dots wide and a card panel 335 pixels wide, XDotsFactor is about 9.85.
    XDotsFactor = static_cast<double>(page.width()) / ui.CardPanel->width();
    YDotsFactor = static_cast<double>(page.height()) / ui.CardPanel->height();
    printer.beginDoc(QStringLiteral("Employee ID Card"));
    PrintLines(printer, ui.CompanyNameLb, ui.CompanyNameMemo->lines(),
        ui.CompanyNameCombo->currentIndex());
    for (const QLabel* label : { ui.EmpName1Lb, ui.EmpIdLb, ui.ExpDateLb, ui.EmpNameCapLb,
             ui.EmpIdCapLb, ui.ExpDateCapLb, ui.SigLblLb })
        PrintLabel(printer, label);
    if (ui.DualLineCb->isChecked())
        PrintLabel(printer, ui.EmpName2Lb);
    // The logo is printed only when a logo is named, and the picture only when the employee has a
    // picture file.
    if (!ui.LogoFileNameLb->text().isEmpty() && !PrintImage(printer, ui.LogoView))
        ShowError(QStringLiteral("Company Logo failed to print."));
    if (!EmpPictureFile().isEmpty() && !PrintImage(printer, ui.EmpView))
        ShowError(QStringLiteral("Employee Picture failed to print."));
    // Reloads both views from their files after the face is drawn; this repeats any load error
    // messages.
    LoadImages();
    // The back-side text goes on a second page only when the back side is enabled.
    if (ui.RevEnabledCb->isChecked()) {
        printer.newPage();
        PrintLines(printer, ui.RevTextLb, ui.RevTextMemo->lines(), ui.RevTextCombo->currentIndex());
    }
    printer.endDoc();
}

int TEmpViewForm::ScaleX(int x) const
{
    // Rounds half to even: 2.5 goes to 2 and 3.5 goes to 4.
    return static_cast<int>(RoundHalfEven(x * XDotsFactor));
}

int TEmpViewForm::ScaleY(int y) const
{
    return static_cast<int>(RoundHalfEven(y * YDotsFactor));
}

// Scales the left and right edges rather than the width, so boxes that share an edge on screen
// also share it on paper. With a factor of 9.85, a box at left 18 with width 143 has its right
// edge at 161; it maps to left 177 and right 1586, a width of 1409.
QRect TEmpViewForm::ScaleBox(const QRect& box) const
{
    const int left = ScaleX(box.left());
    const int top = ScaleY(box.top());
    return QRect(
        left, top, ScaleX(box.left() + box.width()) - left, ScaleY(box.top() + box.height()) - top);
}

// The text is drawn into the scaled box, starting at the box's top-left corner.
void TEmpViewForm::PrintLabel(Printer& printer, const QLabel* label)
{
    // Fonts go to the printer at their point size; the label's justification is not used.
    printer.setFont(fonts_[static_cast<int>(FontOf(label))]);
    const QRect box = ScaleBox(label->geometry());
    printer.textRect(box, box.left(), box.top(), label->text());
}

// Every line is placed below the one before by the height of the first line. CardLineLeft places
// each line in the block's scaled width according to `just`. An empty list prints nothing and
// leaves the font unchanged.
void TEmpViewForm::PrintLines(
    Printer& printer, const QLabel* block, const QStringList& lines, int just)
{
    if (lines.isEmpty())
        return;
    const QRect card = block->geometry();
    const int x0 = ScaleX(card.left());
    // The width is scaled directly, not through its edges as in ScaleBox.
    const int width = static_cast<int>(RoundHalfEven(card.width() * XDotsFactor));
    int y = ScaleY(card.top());
    printer.setFont(fonts_[static_cast<int>(FontOf(block))]);
    const int lineStep = printer.textHeight(lines.first());
    for (const QString& line : lines) {
        printer.textOut(CardLineLeft(x0, width, printer.textWidth(line), just), y, line);
        y += lineStep;
    }
}

// Any Exception while drawing gives false, and PrintCard then reports the failure.
bool TEmpViewForm::PrintImage(Printer& printer, const ImageView* view)
{
    // A view that holds nothing loaded nothing in this showing, which was reported then.
    if (view->isEmpty())
        return true;
    try {
        printer.stretchDraw(ScaleBox(view->geometry()), view->image());
    } catch (const Exception&) {
        return false;
    }
    return true;
}
