/*
 * Sets up a temporary data folder with a Pictures subfolder, a recording printer in place of the
 * real ones, scripted prompts and one employee's picture variables, then opens the designer window
 * over them. The constructor must run before open(); reopen(), ui() and the print helpers need the
 * window that open() creates. The helpers write and read EmpPix.ini in the data folder and stand
 * in for user actions on the window's controls.
 */
#include "card_fixture.h"

#include "platform/ini/ini_file.h"
#include "programs/employee_pictures/id_card_layout.h"
#include "ui_emp_view_form.h"

#include <QDir>
#include <QPainter>
#include <QTest>

CardFixture::CardFixture()
{
    // The trailing slash matters because every other path here is made by appending a file or
    // folder name.
    dataPath = data.path() + QStringLiteral("/");
    logoDir = dataPath + QStringLiteral("Pictures/");
    QDir().mkpath(logoDir);
    vars.DataPath = dataPath;
    auto recording = std::make_unique<RecordingPrinter>(cardPrinters(), 0);
    // The raw pointer is taken before ownership moves into the override, and stays usable while
    // printerOverride lives.
    printer = recording.get();
    printerOverride = std::make_unique<PrinterOverride>(std::move(recording));
    pix.InitVars(logoDir, QString(), QStringLiteral("1042"), QStringLiteral("John"),
        QStringLiteral("Doe"), QStringLiteral("H"));
}

CardFixture::~CardFixture()
{
    // The window exists only if the test called open().
    if (form) {
        // Nothing may ask when the test's window goes.
        form->IsDirty = false;
        form->close();
    }
}

double CardFixture::today()
{
    // A fixed day makes printed dates and stored values repeatable.
    return encodeDate(2026, 12, 12);
}

QList<RecordedPrinterInfo> CardFixture::cardPrinters()
{
    RecordedPrinterInfo card;
    card.name = QStringLiteral("Card Printer");
    // Only the card printer gets a page size; the office printer keeps the struct's defaults.
    card.portraitPage = QSize(638, 1012);
    RecordedPrinterInfo office;
    office.name = QStringLiteral("Office Laser");
    return { card, office };
}

void CardFixture::open()
{
    // The window is built from vars, so the data path must already be set.
    form = std::make_unique<TEmpViewForm>(vars);
    form->EmpPixVars = &pix;
    form->show();
    // An ASSERT in a void helper ends only the helper, not the calling test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

void CardFixture::reopen(const QString& picture)
{
    form->close();
    // The new picture is set while the window is closed, so the next show picks it up.
    pix.FPicFullFileName = picture;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

Ui::TEmpViewForm& CardFixture::ui() const
{
    return *form->ui();
}

void CardFixture::writeIni(const QByteArray& text)
{
    ASSERT_TRUE(writeFileBytes(dataPath + QStringLiteral("EmpPix.ini"), text));
}

QString CardFixture::iniText() const
{
    return QString::fromUtf8(readFileBytes(dataPath + QStringLiteral("EmpPix.ini")));
}

std::optional<QString> CardFixture::iniKey(const QString& key) const
{
    return IniFile(dataPath + QStringLiteral("EmpPix.ini")).value(kEmpPixSection, key);
}

QImage CardFixture::makePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

QString CardFixture::savePicture(const QString& name, int width, int height, const char* format)
{
    const QString path = data.path(name);
    // EXPECT rather than ASSERT so the path is still returned when saving fails.
    EXPECT_TRUE(makePicture(width, height).save(path, format)) << path.toStdString();
    return path;
}

void CardFixture::choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so it
    // is emitted by hand.
    emit combo->activated(index);
}

void CardFixture::moveFrontCell(int column, int row, int value)
{
    // The grid takes the row before the column.
    ui().CoordGrid->setCurrentCell(row, column);
    ui().GridScrollBar->setValue(value);
}

void CardFixture::clickPrint()
{
    // The answer is scripted before the click because the prompt comes up during it.
    prompts->scriptButton(PromptButton::Yes);
    QTest::mouseClick(ui().PrintBtn, Qt::LeftButton);
}
