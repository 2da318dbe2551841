// bench_pellidor_browse [employees] [folder]
//   Writes a data folder (by default under /tmp) with `employees` employees (100 by default), each
//   with one picture record whose file is the same 4000 x 3000 JPEG, opens Pellidor's main form
//   with the picture form embedded on it (offscreen unless a display is asked for), and times Next
//   on the navigator through every employee, each shown and painted. Floor: QImageReader decoding
//   the same file and scaling it into the picture view, as many times. Prints
//   "<ms per employee> <floor ms> <ratio>"; exit code 1 when an employee or its picture was not
//   shown.
#include "bench/support/offscreen.h"
#include "foundation/database/vyx_schema.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/prompt_service.h"
#include "platform/imaging/image_view.h"
#include "platform/printing/device_printer.h"
#include "platform/printing/printer.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "programs/employee_pictures/controls/db_nav_flat.h"
#include "programs/employee_pictures/emp_pix_form.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "programs/employee_pictures/pellidor_dm.h"
#include "programs/employee_pictures/pellidor_form.h"
#include "programs/employee_pictures/sel_emp01.h"
#include "ui_emp_pix_form.h"
#include "ui_pellidor_form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>

#include <cstdio>
#include <sqlite3.h>

namespace {

void execute(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error);
        std::exit(2);
    }
}

// A 12-megapixel photo of noise on a gradient, which JPEG cannot make small.
void writePhoto(const QString& file)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(32));
            line[x] = qRgb(
                x * 200 / image.width() + noise, y * 200 / image.height() + noise, 80 + noise);
        }
    }
    image.save(file, "JPG", 90);
}

void writeData(const QString& data, int employees)
{
    QDir(data).removeRecursively();
    QDir().mkpath(data);
    const QString photo = data + QStringLiteral("/photo.jpg");
    writePhoto(photo);
    sqlite3* db = nullptr;
    sqlite3_open((data + QStringLiteral("/VYX.db")).toUtf8().constData(), &db);
    execute(db, vyxSchemaSql());
    execute(db, QStringLiteral("BEGIN"));
    for (int id = 1; id <= employees; ++id) {
        execute(db,
            QStringLiteral("INSERT INTO EmployeeMaster (EmpID, Status, FirstName, LastName) "
                           "VALUES (%1, 'A', 'First%1', 'Last%1')")
                .arg(id));
        execute(db,
            QStringLiteral("INSERT INTO EmployeePictures (EpcId, EmpID, PictureOrder, "
                           "Description, FileName) VALUES (%1, %1, 1, 'Photo', 'photo.jpg')")
                .arg(id));
        const QString folder = data + QStringLiteral("/Pictures/Employee/%1/").arg(id);
        QDir().mkpath(folder);
        QFile::copy(photo, folder + QStringLiteral("photo.jpg"));
    }
    execute(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
    // The card printer is chosen, so the picture form's printer rows are filled as in use.
    QFile design(data + QStringLiteral("/EmpPix.ini"));
    design.open(QIODevice::WriteOnly);
    design.write("[EmpPix]\r\nPrinterName=PDF Card Printer\r\n");
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenUnlessAsked();
    QApplication qt(argc, argv);
    const int employees = argc > 1 ? std::atoi(argv[1]) : 100;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QDir::tempPath() + QStringLiteral("/pellidor_browse");
    const QString data = folder + QStringLiteral("/Data");
    writeData(data, employees);

    ProjectVar = new tProjectVar;
    ProjectVar->DataPath = data + u'/';
    ProjectVar->ExePath = folder + u'/';
    ProjectVar->UserId = QStringLiteral("DEMO");
    ProjectVar->AuthStr = QStringLiteral("Y");
    // Any message box would wait for a person: the scripted service answers and records it.
    auto* prompts = new ScriptedPromptService;
    PromptService::install(std::unique_ptr<PromptService>(prompts));
    QDir().mkpath(folder + QStringLiteral("/Cards"));
    std::vector<std::unique_ptr<PrintTarget>> targets;
    targets.push_back(makePdfCardPrinter(folder + QStringLiteral("/Cards")));
    PrinterOverride printer(std::make_unique<DevicePrinter>(std::move(targets), 0));
    TableDatabase database;
    database.setDatabaseName(QStringLiteral("VYX"));
    database.setAliasName(data);
    database.setFileName(QStringLiteral("VYX.db"));
    database.connect();

    auto* dm = new TPellidor_Dm;
    auto* viewForm = new TEmpViewForm(*ProjectVar);
    Pellidor_Dm = dm;
    EmpViewForm = viewForm;
    EmpPixForm = new TEmpPixForm(*dm, *viewForm);
    SelEmp01Form = new TSelEmp01Form;
    PellidorForm = new TPellidorForm;
    PellidorForm->show();
    PellidorForm->FormActivate();
    QApplication::processEvents();
    const QSize viewSize = EmpPixForm->ui()->PMultiImage->size();
    zzTDbNavFlat& nav = *PellidorForm->ui()->EmpMastNav;

    bool shown = true;
    auto check = [&](int id) {
        const ImageView& view = *EmpPixForm->ui()->PMultiImage;
        if (EmpPixForm->MasterEmpID != id || view.imageWidth() != 4000) {
            std::fprintf(stderr, "employee %d: shows %d, picture %d wide\n", id,
                EmpPixForm->MasterEmpID, view.imageWidth());
            shown = false;
        }
    };
    QElapsedTimer timer;
    timer.start();
    for (int id = 2; id <= employees; ++id) {
        nav.BtnClick(nbNext);
        EmpPixForm->repaint();
        QApplication::processEvents();
        check(id);
    }
    const double ours = double(timer.nsecsElapsed()) / 1e6 / (employees - 1);

    const QString photo = data + QStringLiteral("/photo.jpg");
    timer.restart();
    qint64 pixels = 0;
    for (int i = 2; i <= employees; ++i) {
        QImageReader reader(photo);
        const QImage image = reader.read();
        pixels += image.scaled(viewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation).width();
    }
    const double floor = double(timer.nsecsElapsed()) / 1e6 / (employees - 1);
    std::printf("%.1f %.1f %.2f\n", ours, floor, ours / floor);
    for (const QString& text : prompts->shownTexts())
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return shown && pixels > 0 && prompts->shownTexts().isEmpty() ? 0 : 1;
}
