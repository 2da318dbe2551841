/*
 * Builds the pictures form test on a PixFixture database, with a RecordingPrinter installed
 * through PrinterOverride and an EmpPix.ini that picks the card printer and an 80 x 75 picture
 * box. open() must run before the form helpers, because it creates the data module, the view form
 * and then the form that refers to both. Record helpers write and read EmployeePictures straight
 * through the VYX.db file, apart from the form's tables. The remaining helpers make picture files
 * and drive the form's widgets as a user would. The destructor removes the objects in the reverse
 * order of open().
 */
#include "pix_form_fixture.h"

#include "foundation/project_vars/project_var.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/table/table.h"
#include "support/sqlite_rows.h"
#include "ui_emp_pix_form.h"

#include <QDir>
#include <QFile>
#include <QPainter>

PixFormFixture::PixFormFixture(QList<RecordedPrinterInfo> printers)
    : db(std::make_unique<PixFixture>())
{
    // The override takes ownership; `printer` is a non-owning pointer that is valid while
    // printerOverride lives.
    auto recording = std::make_unique<RecordingPrinter>(std::move(printers), 0);
    printer = recording.get();
    printerOverride = std::make_unique<PrinterOverride>(std::move(recording));
    // DataPath was set by PixFixture's constructor and ends in a slash.
    dataPath = ProjectVar->DataPath;
    // The program folder is the temporary `program`, where outsidePicture also saves its files.
    ProjectVar->ExePath = program.path() + QLatin1Char('/');
    ProjectVar->AuthStr = QStringLiteral("Y");
    // The card printer is the one chosen; the card's picture box is 80 x 75.
    QFile ini(dataPath + QStringLiteral("EmpPix.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[EmpPix]\r\nPrinterName=Card Printer\r\nEmpImgWidth=80\r\nEmpImgHeight=75\r\n");
}

PixFormFixture::~PixFormFixture()
{
    // Cleared first so that the view form is torn down as unchanged, whatever the test left.
    if (viewForm)
        viewForm->IsDirty = false;
    // The form holds references to dm and viewForm (see open()), so it must go before them.
    form.reset();
    viewForm.reset();
    dm.reset();
}

// The card printer's portrait page is 638 x 1012; the office printer keeps the default page of
// RecordedPrinterInfo.
QList<RecordedPrinterInfo> PixFormFixture::cardPrinters()
{
    RecordedPrinterInfo card;
    card.name = QStringLiteral("Card Printer");
    card.portraitPage = QSize(638, 1012);
    RecordedPrinterInfo office;
    office.name = QStringLiteral("Office Laser");
    return { card, office };
}

void PixFormFixture::addRecord(
    int empId, int order, const QString& description, const QString& fileName)
{
    // EpcId is one more than the current maximum, so it is 1 on an empty table. The description
    // and file name are pasted between single quotes, so they must not contain a quote.
    db->exec(
        QStringLiteral("INSERT INTO EmployeePictures (EpcId, EmpID, PictureOrder, Description, "
                       "FileName) VALUES ((SELECT ifnull(max(EpcId), 0) + 1 FROM "
                       "EmployeePictures), %1, %2, '%3', '%4')")
            .arg(empId)
            .arg(order)
            .arg(description, fileName));
}

void PixFormFixture::open()
{
    // The order is required: viewForm reads ProjectVar, the form takes dm and viewForm, and
    // FormActivate runs the first activation on the table's starting employee.
    dm = std::make_unique<TPellidor_Dm>();
    viewForm = std::make_unique<TEmpViewForm>(*ProjectVar);
    form = std::make_unique<TEmpPixForm>(*dm, *viewForm);
    form->FormActivate();
}

Ui::TEmpPixForm& PixFormFixture::ui() const
{
    return *form->ui();
}

QList<PicRow> PixFormFixture::rows(int empId) const
{
    // Opens the database file directly, so only posted changes are seen.
    SqliteHandle handle = openSqlite(dataPath + QStringLiteral("VYX.db"));
    QList<PicRow> result;
    for (const QStringList& row : sqliteRows(handle.get(),
             QStringLiteral("SELECT PictureOrder, Description FROM EmployeePictures WHERE EmpID = "
                            "%1 ORDER BY PictureOrder")
                 .arg(empId)))
        result.append({ row[0].toInt(), row[1] });
    return result;
}

QStringList PixFormFixture::listTexts() const
{
    QStringList texts;
    // The last entry is the empty one and is skipped: with a count of 3, only items 0 and 1 are
    // read.
    for (int i = 0; i + 1 < ui().DescList->count(); ++i)
        texts.append(ui().DescList->item(i)->text());
    return texts;
}

QString PixFormFixture::folder(int empId) const
{
    // For example, employee 10 gives dataPath + "Pictures/Employee/10/", with a trailing slash.
    return dataPath + QStringLiteral("Pictures/Employee/%1/").arg(empId);
}

QImage PixFormFixture::makePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    // Width 200 gives red columns 0 to 99; an odd width such as 5 gives 2 red columns and 3 blue
    // ones.
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

void PixFormFixture::savePicture(const QString& path, int width, int height, const char* format)
{
    // Missing parent folders are created. A failed save records a fatal failure and returns from
    // this helper only.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(makePicture(width, height).save(path, format)) << path.toStdString();
}

QString PixFormFixture::outsidePicture(const QString& name, int width, int height)
{
    // The file is saved in the program folder, outside the data folder.
    const QString path = program.path(name);
    savePicture(path, width, height, "PNG");
    return path;
}

QString PixFormFixture::gridCell(int column, int row) const
{
    return ui().PicSizeGrid->cellText(column, row);
}

QString PixFormFixture::storedName(int order, int empId) const
{
    SqliteHandle handle = openSqlite(dataPath + QStringLiteral("VYX.db"));
    return sqliteValue(handle.get(),
        QStringLiteral("SELECT FileName FROM EmployeePictures WHERE EmpID = %1 AND "
                       "PictureOrder = %2")
            .arg(empId)
            .arg(order));
}

QString PixFormFixture::lastMessage() const
{
    return db->messages().isEmpty() ? QString() : db->messages().last();
}

void PixFormFixture::showEmployee(int empId)
{
    // If the employee is not found the assertion stops here, and the pictures are not redisplayed.
    ASSERT_TRUE(dm->EmpMast->findKey({ empId }));
    form->DisplayCurrentEmpPics();
}

void PixFormFixture::selectEntry(TEmpPixForm& on, int index)
{
    // The row is set and then OnClick is fired by hand, as a user's click would do.
    on.ui()->DescList->setCurrentRow(index);
    on.ui()->DescList->OnClick.fire();
}

void PixFormFixture::typeDescription(const QString& text)
{
    ui().DescEdit->setText(text);
}

void PixFormFixture::click(QWidget* button)
{
    // The precondition is that the widget is a QAbstractButton.
    static_cast<QAbstractButton*>(button)->click();
}
