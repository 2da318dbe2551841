// The demo's pictures as the launcher's folders step writes them: the same seed gives the same
// files byte for byte, every record names a picture that loads (but the one entry without a
// file), the orders are dense, the card design names the company and its logo, and they are
// written only for the pictures program.
#include "platform/ini/ini_file.h"
#include "support/sqlite_rows.h"
#include "support/temp_folder.h"
#include "tools/demo_data/demo_sqlite.h"
#include "tools/launcher/demo_pictures.h"
#include "tools/launcher/suite_folders.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>

#include <gtest/gtest.h>

namespace {

// Every file under the folder by its path below it, with the hash of its bytes.
QMap<QString, QByteArray> hashes(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files.insert(path.mid(folder.size()),
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

class DemoPicturesTest : public ::testing::Test {
protected:
    SuiteFolders write(const QString& name, std::uint64_t seed)
    {
        return WriteSuiteFolders(
            { folder.path(name), {}, DemoDataOptions{ seed, 200, QDate(2026, 11, 30) }, true });
    }
    TempFolder folder;
};

TEST_F(DemoPicturesTest, TheSameSeedGivesTheSameFilesAndAnotherSeedOthers)
{
    const SuiteFolders first = write(QStringLiteral("a"), 1);
    const SuiteFolders second = write(QStringLiteral("b"), 1);
    const SuiteFolders other = write(QStringLiteral("c"), 2);
    const auto pictures
        = [](const SuiteFolders& f) { return hashes(f.dataFolder + QStringLiteral("Pictures")); };
    const auto samples
        = [](const SuiteFolders& f) { return hashes(f.programFolder + QStringLiteral("Samples")); };
    ASSERT_GT(pictures(first).size(), 10);
    EXPECT_EQ(pictures(first), pictures(second));
    EXPECT_EQ(samples(first), samples(second));
    QFile a(first.dataFolder + QStringLiteral("EmpPix.ini"));
    QFile b(second.dataFolder + QStringLiteral("EmpPix.ini"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_NE(pictures(first), pictures(other));
}

TEST_F(DemoPicturesTest, EveryRecordNamesAPictureThatLoadsButOne)
{
    const SuiteFolders f = write(QStringLiteral("demo"), 1);
    const SqliteHandle db = openSqlite(f.dataFolder + QStringLiteral("VYX.db"));
    const QList<QStringList> records = sqliteRows(db.get(),
        QStringLiteral("SELECT EmpID, PictureOrder, Description, FileName, ChangedBy, ChangedDt, "
                       "ChangedTime FROM EmployeePictures ORDER BY EmpID, PictureOrder"));
    const QString firstActive = sqliteRows(db.get(),
        QStringLiteral("SELECT EmpID FROM EmployeeMaster WHERE Status = 'A' ORDER BY EmpID"))
                                    .first()
                                    .first();
    ASSERT_FALSE(records.isEmpty());
    int withoutFile = 0, jpg = 0, bmp = 0;
    QMap<QString, int> lastOrder;
    for (const QStringList& r : records) {
        SCOPED_TRACE(r.join(u'|').toStdString());
        EXPECT_EQ(r[1].toInt(), lastOrder.value(r[0]) + 1) << "dense orders";
        lastOrder[r[0]] = r[1].toInt();
        EXPECT_FALSE(r[2].isEmpty());
        EXPECT_EQ(r[4], "DEMO");
        EXPECT_TRUE(r[5] <= "2026-11-30" && r[5] >= "2026-10-31") << "changed in the last month";
        EXPECT_EQ(r[6].size(), 8);
        if (r[3].isEmpty()) {
            ++withoutFile;
            EXPECT_EQ(r[0], firstActive) << "the first active employee's";
            continue;
        }
        const QString file
            = f.dataFolder + QStringLiteral("Pictures/Employee/%1/%2").arg(r[0], r[3]);
        const QImage picture(file);
        EXPECT_FALSE(picture.isNull()) << file.toStdString();
        (r[3].endsWith(QStringLiteral(".jpg")) ? jpg : bmp)++;
    }
    EXPECT_EQ(withoutFile, 1);
    EXPECT_GT(jpg, 0);
    EXPECT_GT(bmp, 0);
    // Every active employee has pictures, and no one else.
    const QStringList pictured = sqliteRows(db.get(),
        QStringLiteral("SELECT COUNT(DISTINCT EmpID), (SELECT COUNT(*) FROM EmployeeMaster WHERE "
                       "Status = 'A') FROM EmployeePictures"))
                                     .first();
    EXPECT_EQ(pictured[0], pictured[1]);

    EXPECT_FALSE(QImage(f.dataFolder + QStringLiteral("Pictures/") + kDemoLogoFileName).isNull());
    EXPECT_FALSE(QImage(f.dataFolder + QStringLiteral("Pictures/Temp/Untitled.bmp")).isNull());
    EXPECT_EQ(QImage(f.programFolder + QStringLiteral("Samples/Harbour 12MP.jpg")).size(),
        QSize(4000, 3000));
    EXPECT_FALSE(QImage(f.programFolder + QStringLiteral("Samples/Portrait.png")).isNull());

    const IniFile design(f.dataFolder + QStringLiteral("EmpPix.ini"));
    const QString section = QStringLiteral("EmpPix");
    EXPECT_EQ(design.readString(section, QStringLiteral("LogoFileName"), {}), kDemoLogoFileName);
    const DemoCompanyIdentity company = demoCompanyIdentity();
    EXPECT_EQ(design.readString(section, QStringLiteral("CompanyName1"), {}), company.companyName1);
    EXPECT_EQ(design.readString(section, QStringLiteral("PrinterName"), {}), "PDF Card Printer");
}

} // namespace

namespace {

// The demo's folders written again while a program has the database open: refused before any
// file of the data folder changes, and written once the program has closed it.
TEST_F(DemoPicturesTest, AFolderWhoseDatabaseAProgramHasOpenIsLeftAsItIs)
{
    const SuiteFolders f = write(QStringLiteral("demo"), 1);
    const QMap<QString, QByteArray> before = hashes(f.dataFolder);
    {
        const SqliteHandle program = openSqlite(f.dataFolder + QStringLiteral("VYX.db"));
        execSqlite(program.get(), QStringLiteral("PRAGMA journal_mode=WAL"));
        sqliteValue(program.get(), QStringLiteral("SELECT count(*) FROM EmployeePictures"));
        EXPECT_THROW(write(QStringLiteral("demo"), 2), EDemoDataError);
    }
    // Looked at once the program is gone: reading the database beside it would drop its locks.
    EXPECT_EQ(hashes(f.dataFolder), before);
    write(QStringLiteral("demo"), 2);
    EXPECT_NE(hashes(f.dataFolder), before);
}

} // namespace

namespace {

// The pictures are written for the pictures program only: when it is among the programs copied
// (by its own file name or the name it is copied under, in any case) or when they are asked for;
// without them the data folder has no employee picture and no picture record.
TEST(DemoPicturesWritten, OnlyWithThePicturesProgramOrWhenAskedFor)
{
    TempFolder folder;
    const QString pellidorFile = folder.path(QStringLiteral("build/Pellidor"));
    const QString otherFile = folder.path(QStringLiteral("build/Varnsey"));
    for (const QString& file : { pellidorFile, otherFile }) {
        QFile program(file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()) && program.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* name;
        QList<ProgramCopy> programs;
        bool asked;
        bool written;
    } cases[] = {
        { "none", {}, false, false },
        { "another program", { { otherFile, {} } }, false, false },
        { "Pellidor", { { otherFile, {} }, { pellidorFile, {} } }, false, true },
        { "copied as PELLIDOR.exe", { { otherFile, QStringLiteral("PELLIDOR.exe") } }, false,
            true },
        { "asked for", { { otherFile, {} } }, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SuiteFolders f = WriteSuiteFolders({ folder.path(QString::fromLatin1(c.name)),
            c.programs, DemoDataOptions{ 1, 100, QDate(2026, 11, 30) }, c.asked });
        EXPECT_EQ(QDir(f.dataFolder + QStringLiteral("Pictures/Employee")).exists(), c.written);
        EXPECT_EQ(QFile::exists(f.dataFolder + QStringLiteral("EmpPix.ini")), c.written);
        const SqliteHandle db = openSqlite(f.dataFolder + QStringLiteral("VYX.db"));
        EXPECT_EQ(
            sqliteValue(db.get(), QStringLiteral("SELECT count(*) > 0 FROM EmployeePictures")),
            c.written ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

} // namespace
