/*
 * Checks the binary layout of the passed-variable block against a table of offsets and kinds that
 * is kept apart from the code. It then checks how texts and booleans are encoded, the copy of the
 * block into named shared memory, and how the block lives across processes. distinctImage builds a
 * golden image from the table: DecodePassedVariables must read it into a tProjectVar, and
 * EncodePassedVariables must rebuild it byte for byte. SavePvar writes the encoded block into a
 * TShareStr mapping and CopyIn reads it back. Two TestPeer processes show that the block is shared
 * while one holds it and is made anew once none does.
 */
#include "foundation/project_vars/passed_variable_block.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/shared_memory/share_str.h"
#include "platform/ipc/runtime_folder.h"
#include "support/qt_printers.h"
#include "support/test_peer.h"

#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/stat.h>

namespace {

// The block as the suite's menu program lays it out, written down independently of the code.
enum class Kind { Boolean, SmallInt, Integer, Real, Text };
// One field of the block: its byte offset, its kind and its tProjectVar name. Booleans take 1
// byte, SmallInts 2, Integers 4 and Reals 8 as a little-endian double. A Text slot is 256 bytes: a
// length byte followed by up to 255 characters.
struct Slot {
    int offset;
    Kind kind;
    const char* field;
};
// clang-format off
const Slot kLayout[] = {
    {0, Kind::Boolean, "Passed"}, {1, Kind::Text, "PgmNameWoExe"}, {257, Kind::Text, "SubSystemName"},
    {513, Kind::Text, "UserId"}, {769, Kind::Text, "AuthStr"}, {1025, Kind::Text, "UserFirstName"},
    {1281, Kind::Text, "UserLastName"}, {1793, Kind::Text, "DataPath"},
    {2050, Kind::SmallInt, "SchStartDow"}, {2052, Kind::SmallInt, "WeeksInSch"},
    {2054, Kind::SmallInt, "SchEditCutOffHrs"}, {2056, Kind::SmallInt, "DaysInSch"},
    {2058, Kind::Boolean, "TimeInclusiveHrsCalc"}, {2059, Kind::Boolean, "ShiftEndCutoff"},
    {2060, Kind::Boolean, "PostShiftsCanOverlap"}, {2061, Kind::Boolean, "MilitaryTimeFormat"},
    {2062, Kind::Boolean, "ActualScheduleCanCrossoverWeek"}, {2063, Kind::Boolean, "ScheduleRotationEnabled"},
    {2064, Kind::Boolean, "ScheduleFuturePlanningEnabled"}, {2065, Kind::Boolean, "SchedulerActSchLogChanges"},
    {2066, Kind::Boolean, "SchedulerSingleDisplay"}, {2072, Kind::Real, "PayrollMaxRegHrs"},
    {2080, Kind::SmallInt, "PayrollMaxRegHrsDays"}, {2088, Kind::Real, "PayrollOvertimeFactor"},
    {2096, Kind::Real, "PayrollHolidayFactor"}, {2104, Kind::Real, "PayrollHolidayOvertimeFactor"},
    {2112, Kind::SmallInt, "PayrollOvertimeMethod"}, {2114, Kind::SmallInt, "PayrollHolidayMethod"},
    {2116, Kind::SmallInt, "PayrollHolidayOvertimeMethod"}, {2120, Kind::Real, "BillingMaxRegHrs"},
    {2128, Kind::SmallInt, "BillingMaxRegHrsDays"}, {2136, Kind::Real, "BillingOvertimeFactor"},
    {2144, Kind::Real, "BillingHolidayFactor"}, {2152, Kind::Real, "BillingHolidayOvertimeFactor"},
    {2160, Kind::Boolean, "PaymentTermsEnabled"}, {2162, Kind::SmallInt, "BillingOvertimeMethod"},
    {2164, Kind::SmallInt, "BillingHolidayMethod"}, {2166, Kind::SmallInt, "BillingHolidayOvertimeMethod"},
    {2168, Kind::Boolean, "InvPrintCopyNoting"}, {2169, Kind::Boolean, "PCSEnabled"},
    {2170, Kind::SmallInt, "PCSGridRefreshRateSecs"}, {2172, Kind::Boolean, "TimeZonesEnabled"},
    {2176, Kind::Integer, "DispatchTimeZone"}, {2180, Kind::Integer, "DaylightSavingRegion"},
    {2184, Kind::Boolean, "BranchesEnabled"}, {2185, Kind::Boolean, "BranchLoginEnabled"},
    {2186, Kind::Text, "CityLabel"}, {2442, Kind::Text, "StateLabel"}, {2698, Kind::Boolean, "ZipEnabled"},
    {2699, Kind::Text, "ZipLabel"}, {2955, Kind::Text, "SSNLabel"}, {3211, Kind::Text, "OtherEmpIdLabel"},
    {3467, Kind::Text, "EqOpClsLabel"}, {3723, Kind::Text, "EqOpClsName"}, {3979, Kind::Boolean, "TaxesEnabled"},
    {3980, Kind::Boolean, "Tax2Enabled"}, {3982, Kind::SmallInt, "Country"}, {3984, Kind::SmallInt, "Region"},
    {3986, Kind::Boolean, "AccPacIntegEnabled"}, {3987, Kind::Boolean, "QuickBooksIntegEnabled"},
    {3988, Kind::Boolean, "EnableEmailOfReports"}, {3989, Kind::Text, "PassedString1"},
    {4246, Kind::SmallInt, "PassedSmallInt1"}, {4248, Kind::Integer, "PassedLongInt1"},
    {4252, Kind::Integer, "LoginBrnId"}, {4256, Kind::Text, "LoginBrnName"}, {4512, Kind::Text, "CompanyName1"},
    {4768, Kind::Text, "CompanyName2"}, {5024, Kind::Text, "Address1"}, {5280, Kind::Text, "Address2"},
    {5536, Kind::Text, "Address3"}, {5792, Kind::Text, "Address4"}, {6048, Kind::Text, "Telephone1"},
    {6304, Kind::Text, "Fax1"}, {6816, Kind::Text, "Version"}, {7072, Kind::Text, "UpdateNo"},
};
// clang-format on

// Gives every field of the layout a value of its own, derived from its position in the table, by
// writing the expected bytes into an image and decoding it; then encodes the fields again. Each
// field must come back at its offset (a field at a wrong offset or of a wrong width would move
// or clobber the value of another).
QByteArray distinctImage()
{
    // Starts all zero, so gaps between fields and the unused tails of text slots are zero. The
    // encoder must leave them that way for the round trip to compare equal.
    QByteArray image(kPassedVariableBlockSize, '\0');
    // n is the 1-based position in the table, so every slot gets its own value. DispatchTimeZone
    // is entry 43 and gets -100000 * 43 - 9 = -4300009.
    int n = 1;
    for (const Slot& slot : kLayout) {
        char* at = image.data() + slot.offset;
        switch (slot.kind) {
        // Every boolean is written as 1, the byte the encoder must produce for true.
        case Kind::Boolean:
            *at = 1;
            break;
        case Kind::SmallInt:
            // Negative values fill the high bytes, so a read with the wrong width or byte order
            // decodes to another number. WeeksInSch, entry 10, gets -1007.
            qToLittleEndian<qint16>(qint16(-100 * n - 7), at);
            break;
        case Kind::Integer:
            qToLittleEndian<qint32>(-100000 * n - 9, at);
            break;
        case Kind::Real:
            // n + 0.25 is exact in a double, so decode and re-encode give the same bytes.
            // PayrollMaxRegHrs, entry 22, gets 22.25.
            qToLittleEndian<double>(n + 0.25, at);
            break;
        case Kind::Text: {
            // The text is the field name followed by n, for example "UserId4" or "Fax174". The
            // length byte goes at the slot start, with the characters right after it.
            const QByteArray text = QByteArray(slot.field) + QByteArray::number(n);
            at[0] = char(text.size());
            std::memcpy(at + 1, text.constData(), text.size());
            break;
        }
        }
        ++n;
    }
    return image;
}

} // namespace

TEST(PassedVariableBlock, EveryFieldSitsAtItsOffsetInItsEncoding)
{
    const QByteArray golden = distinctImage();
    tProjectVar vars;
    // Spot checks of a text, an integer and a late text confirm the reader's offsets. Encoding
    // again must then reproduce the golden bytes, which confirms the writer's offsets too.
    DecodePassedVariables(golden, vars);
    EXPECT_EQ(vars.UserId, QStringLiteral("UserId4"));
    EXPECT_EQ(vars.DispatchTimeZone, -100000 * 43 - 9);
    EXPECT_EQ(vars.Fax1, QStringLiteral("Fax174"));
    EXPECT_EQ(EncodePassedVariables(vars), golden);
}

TEST(PassedVariableBlock, TextsBooleansAndCarriedPlaces)
{
    tProjectVar vars;
    vars.UserId = QStringLiteral("ADMIN");
    vars.ExePath = QStringLiteral("/opt/vyx/");
    vars.DataPath = QString(300, QLatin1Char('d'));
    vars.CompanyName1 = QStringLiteral("Caf\u00e9 \u20ac \u0416");
    const QByteArray image = EncodePassedVariables(vars);
    // The encoded image always has the block size of 11936 bytes, whatever the field values.
    ASSERT_EQ(image.size(), 11936);
    EXPECT_EQ(image.mid(513, 6),
        QByteArray("\x05"
                   "ADMIN"));
    // Byte 1537 starts the slot between UserLastName and DataPath that the layout leaves out. It
    // stays zero because ExePath is not encoded.
    EXPECT_EQ(image.at(1537), '\0') << "ExePath is not carried";
    // A 300-character DataPath is cut to 255, the most a length byte can count.
    EXPECT_EQ(quint8(image.at(1793)), 255) << "a text is cut to its slot";
    // In Windows-1252, é becomes E9 and € becomes 80, while Ж has no code there and becomes '?'.
    // The length byte 8 counts the encoded bytes: C, a, f, é, blank, €, blank, ?.
    EXPECT_EQ(image.mid(4512, 9),
        QByteArray("\x08"
                   "Caf\xe9 \x80 ?"))
        << "Windows-1252";

    // A reader takes any non-zero byte as true and leaves ExePath as it is.
    QByteArray written = image;
    // BranchesEnabled sits at 2184. The value 0x23 is non-zero but not 1.
    written[2184] = char(0x23);
    tProjectVar reader;
    reader.ExePath = QStringLiteral("/here/");
    // The reader keeps its own ExePath because the block carries none. The '?' decodes as a plain
    // question mark, so the Ж is lost.
    DecodePassedVariables(written, reader);
    EXPECT_TRUE(reader.BranchesEnabled);
    EXPECT_EQ(reader.ExePath, QStringLiteral("/here/"));
    EXPECT_EQ(reader.CompanyName1, QStringLiteral("Caf\u00e9 \u20ac ?"));
}

TEST(PassedVariableBlock, SavePvarFillsTheMappingAndKeepsTheCreatorsFill)
{
    tProjectVar writer;
    writer.UserId = QStringLiteral("ADMIN");
    writer.SavePvar();

    // TShareStr sizes memory in 16-bit units, so this name holds 2 × 11936 = 23872 bytes of
    // content. It already exists because SavePvar made it.
    TShareStr memory(QString::fromLatin1(kPassedVariableMemName), kPassedVariableBlockSize);
    EXPECT_FALSE(memory.Created());
    QByteArray content;
    memory.GetValue(content);
    ASSERT_EQ(content.size(), 23872);
    // The block fills only the first half. The rest keeps the '#' and zero-byte pairs that a new
    // memory is filled with.
    EXPECT_EQ(content.left(11936), EncodePassedVariables(writer));
    for (int at = 11936; at < 23872; at += 2)
        ASSERT_EQ(content.mid(at, 2), QByteArray("#\0", 2)) << at;
}

// Two real processes: one writes the block, the other reads the same values; once both are gone a
// new open finds a fresh block, also after the writer was killed.
TEST(PassedVariableBlock, TravelsBetweenProcessesAndEndsWithTheLastHolder)
{
    // Runs twice: once the writer ends normally when its input closes, and once it is killed with
    // SIGKILL and cannot clean up.
    for (const bool killWriter : { false, true }) {
        SCOPED_TRACE(killWriter ? "writer killed" : "writer ends");
        auto writer
            = std::make_unique<TestPeer>(QStringList{ "write-pvar", "ADMIN", "/srv/data/", "1" });
        // Waits for "written" so that the reader starts only after the block is in memory.
        ASSERT_EQ(writer->readLine(), QStringLiteral("written"));

        // The reader is a separate process. It must see the writer's user and data path, the other
        // values of the block, and the company name whose characters all exist in Windows-1252.
        TestPeer reader({ "read-pvar" });
        const QStringList read = reader.readAllUntilEnd();
        EXPECT_EQ(read,
            (QStringList{ "UserId=ADMIN", "DataPath=/srv/data/", "PgmNameWoExe=Varnsey",
                "WeeksInSch=2", "DaysInSch=14", "PayrollMaxRegHrs=40.5", "DispatchTimeZone=-5",
                "BranchesEnabled=1", QStringLiteral("CompanyName1=Caf\u00e9 \u20ac Ltd") }));

        if (killWriter) {
            ::kill(pid_t(writer->pid()), SIGKILL);
        } else {
            writer->process().closeWriteChannel();
        }
        // Waits up to ten seconds for the writer to exit before the next open checks that no
        // holder is left.
        ASSERT_TRUE(writer->process().waitForFinished(10000));
        writer.reset();

        // With both peers gone, the name is created anew and filled with '#' units.
        TShareStr fresh(QString::fromLatin1(kPassedVariableMemName), kPassedVariableBlockSize);
        EXPECT_TRUE(fresh.Created());
        tProjectVar vars;
        vars.CopyIn();
        // The fresh memory reads as a block of fill. UserId's length byte at 513 is the zero byte
        // of the unit at 512, so the text is empty. Byte 0 is '#', which is non-zero, so Passed
        // reads true.
        EXPECT_EQ(vars.UserId, QString()) << "the length byte of UserId is the 0 of a # unit";
        EXPECT_TRUE(vars.Passed) << "byte 0 is '#'";
    }

    // The mapping's file in the runtime folder must be readable and writable by its owner only
    // (0600), and the folder itself private to the owner (0700).
    const QString file = RuntimeFolder::objectFile("shm", kPassedVariableMemName);
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(RuntimeFolder::path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}
