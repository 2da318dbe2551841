#pragma once
// The picture list and editor on a temporary data folder: the schema with the fixture's
// employees, the data module, the card designer, a 1012 x 638 landscape card printer and
// scripted prompts. Pictures are made on the fly.
#include "foundation/date_dialog/sel_date_dlg.h"
#include "pix_fixture.h"
#include "platform/printing/recording_printer.h"
#include "programs/employee_pictures/emp_pix_form.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "programs/employee_pictures/pellidor_dm.h"
#include "support/temp_folder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace Ui {
class TEmpPixForm;
}

// One record as the database holds it: order and description.
using PicRow = std::pair<int, QString>;

class PixFormFixture : public ::testing::Test {
protected:
    explicit PixFormFixture(QList<RecordedPrinterInfo> printers = cardPrinters());
    ~PixFormFixture() override;

    static QList<RecordedPrinterInfo> cardPrinters();

    // Adds a picture record straight to the database.
    void addRecord(int empId, int order, const QString& description, const QString& fileName = {});
    // Creates the form and runs its first activation on the employee the table starts on (10).
    void open();
    Ui::TEmpPixForm& ui() const;
    // The employee's records by order, as the database holds them.
    QList<PicRow> rows(int empId) const;
    // The list's texts without the empty entry.
    QStringList listTexts() const;
    QString folder(int empId) const;
    // A picture of the size (left half red, right half blue) saved under the path.
    static QImage makePicture(int width, int height);
    static void savePicture(const QString& path, int width, int height, const char* format);
    QString outsidePicture(const QString& name, int width = 200, int height = 100);
    QString gridCell(int column, int row) const;
    // The FileName of the employee's record with that order, as the database holds it.
    QString storedName(int order, int empId = 10) const;
    // The last message shown, empty when none was.
    QString lastMessage() const;
    // Moves to another employee, as the main form's navigator does.
    void showEmployee(int empId);

    // What a user does, on the fixture's form or on another one.
    static void selectEntry(TEmpPixForm& on, int index);
    void selectEntry(int index) { selectEntry(*form, index); }
    void typeDescription(const QString& text);
    void click(QWidget* button);

    std::unique_ptr<PixFixture> db;
    TempFolder program;
    RecordingPrinter* printer = nullptr;
    std::unique_ptr<PrinterOverride> printerOverride;
    TSelDateDlg dateDlg;
    std::unique_ptr<TPellidor_Dm> dm;
    std::unique_ptr<TEmpViewForm> viewForm;
    std::unique_ptr<TEmpPixForm> form;
    QString dataPath;
};
