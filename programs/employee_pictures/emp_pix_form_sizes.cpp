// The picture and print sizes of the employee form, the printer choice and printing the card.
#include "platform/imaging/image_view.h"
#include "platform/ini/ini_file.h"
#include "platform/printing/printer.h"
#include "programs/employee_pictures/emp_pix_form.h"
#include "programs/employee_pictures/emp_pix_form_internal.h"
#include "programs/employee_pictures/emp_pix_vars.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "programs/employee_pictures/pix_sizes.h"
#include "ui_emp_pix_form.h"
#include "ui_emp_view_form.h"

using namespace EmpPixFormInternal;

// ---------------------------------------------------------------------------------------------
// Sizes and printing

QString TEmpPixForm::ToStrZoom(std::int32_t Value, bool Zoom)
{
    // Puts the number in parentheses when zoomed: 640 with Zoom gives "(640)", without it "640".
    const QString text = QString::number(Value);
    return Zoom ? QStringLiteral("(") + text + QStringLiteral(")") : text;
}

void TEmpPixForm::FitViewToShape(std::int32_t h, std::int32_t w)
{
    // The view is resized to the shape's proportions within MultiImgWidth by MultiImgHeight; note
    // that height comes before width.
    m_ui->PMultiImage->resize(ViewSizeForShape(h, w, QSize(MultiImgWidth, MultiImgHeight)));
    SetCropped(false);
}

void TEmpPixForm::ClearSizeGrid()
{
    StringGrid& grid = *m_ui->PicSizeGrid;
    // Only the first row has all three headings; the other rows' unset entries are empty strings,
    // so those rows' number cells are cleared.
    const QString headings[5][3] = {
        { QStringLiteral("Pixel Count"), QStringLiteral("Width"), QStringLiteral("Height") },
        { QStringLiteral("File (Zoom)") },
        { QStringLiteral("Best Fit") },
        { QStringLiteral("Design Screen") },
        { QStringLiteral("Printer") },
    };
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            grid.setCellText(column, row, headings[row][column]);
}

// Row 0 of the data lands on grid row 1, below the headings; only the file row gets parentheses,
// and only while the picture is cropped.
void TEmpPixForm::ShowSizeRow(int row, std::int32_t width, std::int32_t height)
{
    const bool zoom = row == 0 && IsCropped;
    m_ui->PicSizeGrid->setCellText(1, row + 1, ToStrZoom(width, zoom));
    m_ui->PicSizeGrid->setCellText(2, row + 1, ToStrZoom(height, zoom));
}

bool TEmpPixForm::ShowSizes()
{
    const ImageView& view = *m_ui->PMultiImage;
    const int w = view.imageWidth();
    const int h = view.imageHeight();
    ShowSizeRow(0, w, h);
    // The best fit is the picture's height-to-width ratio fitted into the view's current size.
    const QSize best = FitRatioIntoBox(view.size(), Ratio(h, w), false);
    ShowSizeRow(1, best.width(), best.height());
    // The selection keeps the best-fit proportions, so a crop always has the shape the view shows.
    m_ui->PMultiImage->setSelectionAspectRatio(Ratio(best.height(), best.width()));
    // Returns false when the printer cannot be used, which makes PrintersComboChange skip updating
    // the buttons.
    return ShowPrintSizes();
}

bool TEmpPixForm::ShowPrintSizes()
{
    Ui::TEmpPixForm& ui = *m_ui;
    const QWidget* cardView = viewForm_.ui()->EmpView;
    const IniFile ini(EmpPixFullFileName);
    // The card's picture box comes from the ini file, falling back to the card view's own size
    // when a key is missing.
    const QSize box(
        ini.readInteger(kEmpPixSection, QStringLiteral("EmpImgWidth"), cardView->width()),
        ini.readInteger(kEmpPixSection, QStringLiteral("EmpImgHeight"), cardView->height()));
    // After one failure the printer is not tried again until printerFailed_ is reset, so the error
    // is not repeated on every size update.
    if (printerFailed_)
        return false;
    if (!viewForm_.PickPrinter(-1, ui.PrintersCombo)) {
        printerFailed_ = true;
        return false;
    }
    Printer& printer = Printer::current();
    printer.setOrientation(PageOrientation::Landscape);
    const QSize page = printer.pageSize();
    const ImageView& view = *ui.PMultiImage;
    const QSize design = DesignSize(QSize(view.imageWidth(), view.imageHeight()), box);
    ShowSizeRow(2, design.width(), design.height());
    // The printer size scales the design size by the page against the card panel's width on
    // screen.
    const QSize dots = PrinterSize(design, page, viewForm_.ui()->CardPanel->width());
    ShowSizeRow(3, dots.width(), dots.height());
    return true;
}

void TEmpPixForm::PrintersComboChange()
{
    Printer& printer = Printer::current();
    const QStringList names = printer.printerNames();
    if (!names.isEmpty()) {
        const int index = m_ui->PrintersCombo->currentIndex();
        // An index past the end of the printer list falls back to the first printer.
        printer.setPrinterIndex(index < names.size() ? index : 0);
    }
    const QString name = names.isEmpty() ? QString() : printer.printerName();
    // A failure to store the choice is reported but does not stop the sizes from being updated.
    try {
        IniFile(EmpPixFullFileName)
            .writeString(kEmpPixSection, QStringLiteral("PrinterName"), name);
    } catch (const Exception& e) {
        Ask(PromptKind::Error, e.message(), { PromptButton::Ok });
    }
    // The user's choice is tried again, and reported again when it fails.
    printerFailed_ = false;
    if (ShowSizes())
        UpdatePicButtons();
}

void TEmpPixForm::PrintIdCard()
{
    if (storedUnreadable_) {
        Ask(PromptKind::Error,
            StoredUnreadableText(QStringLiteral("Replace or delete the picture before printing.")),
            { PromptButton::Ok });
        return;
    }
    // A file name that is not saved means the card would show a file other than the picture on
    // screen.
    if (!PicFileName.isEmpty() && !IsPicSaved) {
        Ask(PromptKind::Error, QStringLiteral("You must save picture before printing."),
            { PromptButton::Ok });
        return;
    }
    const QString found = FindPictureFile(PicFileName);
    // No file name prints no picture; a name that FindPictureFile cannot find is still passed as
    // its path in PicDirectory.
    PicFullFileName = PicFileName.isEmpty() ? QString()
        : found.isEmpty()                   ? PicDirectory + PicFileName
                                            : found;
    IsUpdateMulti = false;
    auto vars = std::make_unique<TEmpPixVars>();
    vars->InitVars(CompanyLogoDir, PicFullFileName, Pix_EmpIdText, Pix_FirstNameText,
        Pix_LastNameText, Pix_MiddleInitialText);
    viewForm_.EmpPixVars = vars.get();
    // Clears the designer's pointer when leaving this scope, even on an exception; declared after
    // vars, it is destroyed first, so the pointer never outlives the object.
    struct Release {
        TEmpViewForm& form;
        ~Release() { form.EmpPixVars = nullptr; }
    } release{ viewForm_ };
    viewForm_.exec();
    // Brings back whether the designer changed the picture box, and its new height and width.
    vars->SaveVars(IsUpdateMulti, EmpShapeHeight, EmpShapeWidth);
    if (IsUpdateMulti)
        FitViewToShape(EmpShapeHeight, EmpShapeWidth);
    // The designer may have changed the printer, so it is tried again.
    printerFailed_ = false;
    // A new box shape changes the selection's proportions too, which ShowSizes sets.
    if (IsUpdateMulti && IsPicLoaded)
        ShowSizes();
    else
        ShowPrintSizes();
}
