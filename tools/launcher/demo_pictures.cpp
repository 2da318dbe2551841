/*
 * Draws the demo's pictures from a seeded DemoRandom and writes them as files, with matching
 * EmployeePictures rows in VYX.db. WriteDemoPictures creates the folders and writes the logo, a
 * blank placeholder and the card design. It then reads the active employees and replaces their
 * picture records in one transaction while it writes each portrait. The sample scenes come last.
 * Every drawing takes its draws from one generator in a fixed order, so adding, removing or
 * reordering a draw changes every later picture for the same seed.
 */
#include "tools/launcher/demo_pictures.h"

#include "platform/core/exceptions.h"
#include "platform/files/file_system.h"
#include "platform/ini/ini_file.h"
#include "tools/demo_data/demo_random.h"
#include "tools/demo_data/demo_sqlite.h"
#include "tools/launcher/block_font.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <vector>

namespace {

// The generator's stream of the pictures (the database uses streams 1 to 12).
constexpr std::uint64_t kPictureStream = 21;
// Size of each employee portrait and of the blank Untitled.bmp.
constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 300;

// Holds just the three columns that activeEmployees reads.
struct Employee {
    int id = 0;
    QString firstName;
    QString lastName;
};

// Makes three draws, one per channel, each from between(low, high).
QColor drawnColor(DemoRandom& random, int low, int high)
{
    return QColor(random.between(low, high), random.between(low, high), random.between(low, high));
}

// A head-and-shoulders figure on a coloured ground, the initials above, the id below.
QImage drawPortrait(DemoRandom& random, const Employee& employee, int width, int height)
{
    // The layout is designed for a width of 240. Other sizes scale through unit, so a width of 960
    // gives unit 4.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(drawnColor(random, 90, 220));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    const double unit = width / 240.0;
    const QColor clothes = drawnColor(random, 20, 120);
    // Blue stays fixed at 80, so only red and green vary the skin.
    const QColor skin = QColor(random.between(120, 240), random.between(90, 190), 80);
    const QColor hair = drawnColor(random, 10, 90);
    painter.setBrush(clothes);
    // The body ellipse starts at 66% of the height and is 60% of the height tall. It runs past the
    // bottom edge, so only the shoulders show.
    painter.drawEllipse(QRectF(width / 2.0 - 100 * unit, height * 0.66, 200 * unit, height * 0.6));
    painter.setBrush(skin);
    painter.drawRect(QRectF(width / 2.0 - 18 * unit, height * 0.55, 36 * unit, height * 0.14));
    const QRectF head(width / 2.0 - 52 * unit, height * 0.22, 104 * unit, height * 0.4);
    painter.drawEllipse(head);
    painter.setBrush(hair);
    // The angles are in sixteenths of a degree, so 0 to 180 * 16 is the upper half of a slightly
    // enlarged head ellipse: the hair.
    painter.drawChord(head.adjusted(-4 * unit, -6 * unit, 4 * unit, 0), 0, 180 * 16);
    painter.setBrush(Qt::black);
    // Both eyes sit 55% of the way down the head, 20 units either side of its centre.
    const double eyes = head.top() + head.height() * 0.55;
    painter.drawEllipse(QPointF(head.center().x() - 20 * unit, eyes), 5 * unit, 5 * unit);
    painter.drawEllipse(QPointF(head.center().x() + 20 * unit, eyes), 5 * unit, 5 * unit);

    // An empty first or last name leaves fewer initials.
    const QString initials = employee.firstName.left(1) + employee.lastName.left(1);
    // At unit 1 the block is 7 pixels, never below 2. The initials are centred and start one block
    // below the top.
    const int big = std::max(2, static_cast<int>(7 * unit));
    drawBlockText(painter, initials, QPoint((width - blockTextWidth(initials, big)) / 2, big), big,
        Qt::white);
    const QString id = QString::number(employee.id);
    const int small = std::max(1, static_cast<int>(4 * unit));
    // The id starts 7 blocks above the bottom, and the glyphs are 5 blocks tall, which leaves a
    // 2-block margin. At unit 1, small is 4 and y is 272.
    drawBlockText(painter, id, QPoint((width - blockTextWidth(id, small)) / 2, height - 7 * small),
        small, Qt::white);
    return image;
}

// A landscape photo of shapes in many colours, for the samples that are opened.
QImage drawScene(DemoRandom& random, int width, int height)
{
    // The ground is a vertical gradient; forty ellipses are scattered on it, each 1/20 to 1/4 of
    // the image in each direction and placed wholly inside.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, drawnColor(random, 60, 160));
    sky.setColorAt(1, drawnColor(random, 160, 255));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(drawnColor(random, 0, 255));
        const int w = random.between(width / 20, width / 4);
        const int h = random.between(height / 20, height / 4);
        painter.drawEllipse(random.between(0, width - w), random.between(0, height - h), w, h);
    }
    return image;
}

// Encodes at quality 90 and throws EStreamError when Qt cannot write the format.
QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, 90))
        throw EStreamError(QStringLiteral("Cannot encode a demo picture as %1").arg(format));
    return bytes;
}

// mkpath also creates missing parents and succeeds when the folder already exists. The path is
// returned so calls can be chained.
QString makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw EStreamError(QStringLiteral("Cannot create the folder %1").arg(path));
    return path;
}

// Ordered by EmpID, so the first employee handled later is the active one with the lowest id.
std::vector<Employee> activeEmployees(DemoDatabase& db)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.handle(),
            "SELECT EmpID, FirstName, LastName FROM EmployeeMaster WHERE Status = 'A' "
            "ORDER BY EmpID",
            -1, &stmt, nullptr)
        != SQLITE_OK)
        db.fail("read the employees");
    std::vector<Employee> employees;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int column) {
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
        };
        // The column indexes follow the SELECT list: id, first name, last name.
        employees.push_back({ sqlite3_column_int(stmt, 0), text(1), text(2) });
    }
    sqlite3_finalize(stmt);
    return employees;
}

// A picture's description is drawn from these by an index from 0 to 4.
const std::array<const char*, 5> kDescriptions
    = { "ID card photo", "Uniform", "Profile", "Site badge", "Front desk" };

// Writes the EmpPix section. The second company name is written only when it is not blank, and
// CompanyNameCount matches the number of lines written. The expiry is one year after lastDay, with
// QDate moving 29 February to 28 February.
void writeCardDesign(const DemoPictureRequest& request)
{
    IniFile ini(request.dataFolder + QStringLiteral("EmpPix.ini"));
    const QString S = QStringLiteral("EmpPix");
    QStringList names{ request.companyName1 };
    if (!request.companyName2.trimmed().isEmpty())
        names << request.companyName2;
    ini.writeInteger(S, QStringLiteral("CompanyNameCount"), static_cast<int>(names.size()));
    for (int i = 0; i < names.size(); ++i)
        ini.writeString(S, QStringLiteral("CompanyName%1").arg(i + 1), names[i]);
    ini.writeInteger(S, QStringLiteral("CompanyNameJust"), 1);
    // The company name across the top of the card, its two lines centred; the photo and the logo
    // side by side below it, above the captions of the id and the expiry date.
    struct Box {
        // stem is joined with Left, Top, Width and Height to name the keys, as in "LogoImgLeft".
        const char* stem;
        int left, top, width, height;
    };
    for (const Box& box : { Box{ "LogoImg", 132, 46, 78, 75 },
             Box{ "CompanyNameLb", 4, 4, 327, 40 }, Box{ "EmpImg", 25, 46, 79, 75 } }) {
        const QString stem = QString::fromLatin1(box.stem);
        ini.writeInteger(S, stem + QStringLiteral("Left"), box.left);
        ini.writeInteger(S, stem + QStringLiteral("Top"), box.top);
        ini.writeInteger(S, stem + QStringLiteral("Width"), box.width);
        ini.writeInteger(S, stem + QStringLiteral("Height"), box.height);
    }
    ini.writeString(S, QStringLiteral("LogoFileName"), QString::fromLatin1(kDemoLogoFileName));
    ini.writeInteger(S, QStringLiteral("NameFmtIndex"), 1);
    const QDate expires = request.lastDay.addYears(1);
    ini.writeInteger(S, QStringLiteral("ExpYear"), expires.year());
    ini.writeInteger(S, QStringLiteral("ExpMonth"), expires.month());
    ini.writeInteger(S, QStringLiteral("ExpDay"), expires.day());
    ini.writeString(S, QStringLiteral("ExpDateFmt"), QStringLiteral("mm/dd/yy"));
    // The demo prints its cards on the PDF card printer (VYX_CARD_PRINTER_DIR).
    ini.writeString(S, QStringLiteral("PrinterName"), QStringLiteral("PDF Card Printer"));
}

// The shield is symmetric about x = 60 on a 120 x 80 ground. "DS" at scale 4 is 28 by 20 pixels,
// so from (45, 28) it is roughly centred inside the shield.
QImage drawLogo(DemoRandom& random)
{
    QImage logo(120, 80, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setPen(Qt::NoPen);
    painter.setBrush(drawnColor(random, 0, 120));
    QPainterPath shield;
    shield.moveTo(60, 6);
    shield.lineTo(100, 18);
    shield.lineTo(92, 56);
    shield.lineTo(60, 76);
    shield.lineTo(28, 56);
    shield.lineTo(20, 18);
    shield.closeSubpath();
    painter.drawPath(shield);
    drawBlockText(painter, QStringLiteral("DS"), QPoint(45, 28), 4, Qt::white);
    return logo;
}

} // namespace

// dataFolder and programFolder must end with "/", because every path here is built by plain
// concatenation.
DemoPictureSummary WriteDemoPictures(const DemoPictureRequest& request)
{
    FileSystem& files = FileSystem::current();
    DemoRandom random(request.seed, kPictureStream);
    const QString pictures = makeFolder(request.dataFolder + QStringLiteral("Pictures")) + u'/';
    makeFolder(pictures + QStringLiteral("Temp"));
    const QString employeeRoot = pictures + QStringLiteral("Employee");
    // The whole employee tree is removed before it is rebuilt, so no folder of an employee who is
    // no longer active remains. Pictures and Temp are kept.
    QDir(employeeRoot).removeRecursively();
    makeFolder(employeeRoot);

    // The logo is drawn first, so it takes the generator's first draws and every portrait follows
    // after them.
    files.replaceAtomically(
        pictures + QString::fromLatin1(kDemoLogoFileName), encode(drawLogo(random), "BMP"));
    QImage untitled(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    untitled.fill(Qt::white);
    files.replaceAtomically(
        pictures + QStringLiteral("Temp/Untitled.bmp"), encode(untitled, "BMP"));
    writeCardDesign(request);

    // The employees come from the database in dataFolder.
    DemoDatabase db(request.dataFolder + QStringLiteral("VYX.db"));
    const std::vector<Employee> employees = activeEmployees(db);
    // The old records are deleted and the new ones inserted between BEGIN and COMMIT.
    db.execute("BEGIN");
    db.execute("DELETE FROM EmployeePictures");
    DemoPictureSummary summary;
    {
        // The braces end the insert object before COMMIT runs.
        DemoInsert records(db, "EmployeePictures",
            { "EpcId", "EmpID", "PictureOrder", "Description", "FileName", "ChangedBy", "ChangedDt",
                "ChangedTime" });
        const int lastJulian = static_cast<int>(request.lastDay.toJulianDay());
        for (const Employee& employee : employees) {
            const QString folder
                = makeFolder(employeeRoot + u'/' + QString::number(employee.id)) + u'/';
            // Each employee gets one to three picture files.
            const int count = random.between(1, 3);
            // True only for the first employee handled, the lowest active EmpID. That employee
            // gets one extra order with no file and "Picture to come": a count of 2 gives files
            // for orders 1 and 2 and an empty entry at order 3.
            const bool withEmptyEntry = summary.employees == 0;
            for (int order = 1; order <= count + (withEmptyEntry ? 1 : 0); ++order) {
                QString fileName;
                if (order <= count) {
                    // About 70% of the portraits are JPG, the rest BMP.
                    const bool jpg = random.chance(0.7);
                    // The name is built from the employee id and the order, so employee 1042 at
                    // order 2 as JPG gives "1042_2.jpg".
                    fileName = QStringLiteral("%1_%2.%3")
                                   .arg(employee.id)
                                   .arg(order)
                                   .arg(jpg ? QStringLiteral("jpg") : QStringLiteral("bmp"));
                    files.replaceAtomically(folder + fileName,
                        encode(drawPortrait(random, employee, kPictureWidth, kPictureHeight),
                            jpg ? "JPG" : "BMP"));
                }
                const char* description = order <= count
                    ? kDescriptions[static_cast<std::size_t>(random.between(0, 4))]
                    : "Picture to come";
                // EpcId runs from 1 across all employees. Each change is dated up to 30 days
                // before lastDay, at a minute between 7:00 and 18:00.
                records.add(summary.records + 1)
                    .add(employee.id)
                    .add(order)
                    .add(description)
                    .add(fileName.toStdString())
                    .add("DEMO")
                    .add(DemoDay{ lastJulian - random.between(0, 30) })
                    .add(DemoTime{ random.between(7 * 60, 18 * 60) })
                    .insert();
                ++summary.records;
            }
            ++summary.employees;
        }
    }
    db.execute("COMMIT");

    // The samples go under the program folder, not the data folder.
    const QString samples = makeFolder(request.programFolder + QStringLiteral("Samples")) + u'/';
    files.replaceAtomically(
        samples + QStringLiteral("Harbour 12MP.jpg"), encode(drawScene(random, 4000, 3000), "JPG"));
    files.replaceAtomically(
        samples + QStringLiteral("Portrait.png"), encode(drawScene(random, 1200, 1600), "PNG"));
    // The generic portrait has id 0 and the initials "SP".
    files.replaceAtomically(samples + QStringLiteral("Guard.jpg"),
        encode(drawPortrait(random, { 0, QStringLiteral("Sam"), QStringLiteral("Ple") }, 960, 1200),
            "JPG"));
    return summary;
}
