#pragma once
// A data folder with EmpPix.ini and pictures, the recording printer, scripted prompts and the
// designer window showing one employee, as the picture editor hands it over.
#include "foundation/date_dialog/sel_date_dlg.h"
#include "foundation/project_vars/project_var.h"
#include "platform/datetime/calendar.h"
#include "platform/printing/recording_printer.h"
#include "programs/employee_pictures/emp_pix_vars.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "support/scripted_prompts.h"
#include "support/temp_folder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace Ui {
class TEmpViewForm;
}

class CardFixture : public ::testing::Test {
protected:
    CardFixture();
    ~CardFixture() override;

    // 12 Dec 2026.
    static double today();
    // A 1012 x 638 landscape card printer (the default) and an office printer.
    static QList<RecordedPrinterInfo> cardPrinters();

    // Creates the window (its creation reads the two picture boxes) and shows it until its first
    // activation ran.
    void open();
    // Hands over another employee and shows the window again.
    void reopen(const QString& picture);
    Ui::TEmpViewForm& ui() const;

    void writeIni(const QByteArray& text);
    QString iniText() const;
    std::optional<QString> iniKey(const QString& key) const;
    // A picture of the size, its left half red and its right half blue, saved as the file.
    static QImage makePicture(int width, int height);
    QString savePicture(const QString& name, int width, int height, const char* format = "PNG");

    // A user's choice in a combo, a cell selected and its scroll bar moved.
    static void choose(QComboBox* combo, int index);
    void moveFrontCell(int column, int row, int value);
    void clickPrint();

    ClockOverride clock{ today() + 0.25 };
    TempFolder data;
    QString dataPath;
    QString logoDir;
    ScopedScriptedPrompts prompts;
    RecordingPrinter* printer = nullptr;
    std::unique_ptr<PrinterOverride> printerOverride;
    tProjectVar vars;
    TSelDateDlg dateDlg;
    TEmpPixVars pix;
    std::unique_ptr<TEmpViewForm> form;
};
