// The card design in EmpPix.ini: the defaults of a first load, the order and form of the keys a
// save writes (golden files), the numbered text lines, and the value rules of reading.
#include "platform/core/checked_int.h"
#include "platform/datetime/calendar.h"
#include "platform/ini/ini_file.h"
#include "programs/employee_pictures/id_card_layout.h"
#include "support/golden_file.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// The clock below stands at noon of this day, yet every load that falls back to today gives
// exactly kToday, so the expiry date is kept as a whole day.
const double kToday = encodeDate(2026, 12, 12);

// Each test gets its own temporary folder, so EmpPix.ini exists only if the test writes it or
// saves into it.
class IdCardLayoutFile : public ::testing::Test {
protected:
    ClockOverride clock{ kToday + 0.5 };
    TempFolder folder;
    QString fileName = folder.path(QStringLiteral("EmpPix.ini"));
    // Both counts are passed by reference to ReadLayout and WriteLayout and carry over between
    // calls: a load records the counts it read, and a save leaves the number of lines it kept (2
    // after saving two non-blank lines), so a later save in the same test sees them.
    SmallInt companyNameCount = 0;
    SmallInt revTextCount = 0;

    // Writes raw bytes, so a test controls the exact CRLF line ends, comments and key order that a
    // save must preserve.
    void writeFile(const QByteArray& text) { ASSERT_TRUE(writeFileBytes(fileName, text)); }
    QString fileText() const { return QString::fromUtf8(readFileBytes(fileName)); }
    // Keys that are missing or unreadable keep the value of current, which is the designed card
    // unless a test passes its own layout.
    IdCardLayout load(const IdCardLayout& current = IdCardLayout::Designed())
    {
        return ReadLayout(IniFile(fileName), current, companyNameCount, revTextCount);
    }
    // The layout is taken by reference because WriteLayout changes it; blank text lines are
    // dropped from the layout itself.
    void save(IdCardLayout& layout)
    {
        // A fresh IniFile is opened for each save, so every save merges into what is on disk at
        // that moment.
        IniFile ini(fileName);
        WriteLayout(ini, layout, companyNameCount, revTextCount);
    }
    // Gives nullopt when the key is absent, which is how the tests tell a deleted numbered key
    // from an empty one.
    std::optional<QString> key(const QString& name) const
    {
        return IniFile(fileName).value(kEmpPixSection, name);
    }
};

// A design that differs from the first load's in every kind of key.
IdCardLayout sampleDesign()
{
    IdCardLayout layout = IdCardLayout::Designed();
    layout.box(CardBoxId::EmpImg) = { 20, 8, 90, 120 };
    layout.EmpLineHeight = 20;
    layout.PrinterName = QStringLiteral("Card Printer");
    layout.CompanyNameLines = QStringList{ "Harbour Watch", "Security" };
    layout.CompanyNameJust = 1;
    layout.RevTextLines = QStringList{ "If found, please return to" };
    layout.font(CardFontId::Co).color = 0x0000FF;
    layout.font(CardFontId::Emp).italic = true;
    layout.LogoFileName = QStringLiteral("Logo.bmp");
    layout.NameFmtIndex = 3;
    layout.IsDualLine = true;
    layout.IsRevEnabled = true;
    layout.ExpDate = encodeDate(2027, 6, 30);
    layout.ExpDateFmtIndex = 2;
    layout.IsY2K = true;
    return layout;
}

TEST_F(IdCardLayoutFile, FirstLoadWithoutAFileGivesTheDesignedCard)
{
    const IdCardLayout layout = load();
    EXPECT_EQ(layout, IdCardLayout::Designed());
    // With no file, each text block has one empty line and its count becomes 1, unlike a stored
    // count of 0, which gives an empty list.
    EXPECT_EQ(layout.CompanyNameLines, QStringList{ QString() });
    EXPECT_EQ(layout.RevTextLines, QStringList{ QString() });
    EXPECT_EQ(layout.LogoFileName, QString());
    EXPECT_EQ(layout.NameFmtIndex, 1);
    EXPECT_FALSE(layout.IsDualLine || layout.IsAllCaps || layout.IsRevEnabled || layout.IsY2K);
    EXPECT_EQ(QStringList({ layout.EmpNameLbl, layout.EmpIdLbl, layout.ExpDateLbl, layout.SigLbl }),
        QStringList({ "Name", "ID #", "Expiration", "Signature" }));
    EXPECT_EQ(layout.XOffset, 10);
    EXPECT_EQ(layout.YOffset, 15);
    EXPECT_EQ(layout.EmpLineHeight, 18);
    EXPECT_EQ(layout.ExpDate, kToday);
    EXPECT_EQ(layout.ExpDateFmtIndex, 0);
    EXPECT_EQ(companyNameCount, 1);
    EXPECT_EQ(revTextCount, 1);
    EXPECT_EQ(layout.box(CardBoxId::SigLblLb), (CardBox{ 164, 168, 159, 31 }));
    EXPECT_EQ(layout.font(CardFontId::Lb).name, "MS Sans Serif");
    EXPECT_EQ(layout.font(CardFontId::Co).points, 12);
    EXPECT_TRUE(layout.font(CardFontId::Co).bold);
}

TEST_F(IdCardLayoutFile, SaveIntoAnEmptyFileWritesEveryKeyInOrder)
{
    IdCardLayout layout = sampleDesign();
    save(layout);
    ExpectMatchesGoldenFile(
        fileText(), QStringLiteral("tests/programs/employee_pictures/golden/emp_pix_new.ini"));
    // The window-text colour of the other fonts is the system colour's code.
    EXPECT_EQ(key("RtFontColor"), QStringLiteral("-2147483640"));
    // Everything but the printer comes back; the printer is read when it is picked.
    IdCardLayout expected = sampleDesign();
    // The saved printer name is not read back by ReadLayout; ReadPrinterName reads it on its own.
    expected.PrinterName.clear();
    EXPECT_EQ(load(IdCardLayout::Designed()), expected);
}

TEST_F(IdCardLayoutFile, SaveKeepsOtherKeysAndSectionsInPlace)
{
    writeFile("; pictures program settings\r\n"
              "[Other]\r\n"
              "Keep=1\r\n"
              "[EmpPix]\r\n"
              "SaveAsJpg=1\r\n"
              "CoFontSize=9\r\n"
              "; the printer\r\n"
              "PrinterName=Old Printer\r\n"
              "Unknown=stays\r\n"
              "[After]\r\n"
              "Last=yes\r\n");
    IdCardLayout layout = sampleDesign();
    save(layout);
    const QString once = fileText();
    ExpectMatchesGoldenFile(
        once, QStringLiteral("tests/programs/employee_pictures/golden/emp_pix_merged.ini"));
    // Saving the same layout a second time must give byte-identical text, so a save neither moves
    // nor duplicates keys that are already there.
    save(layout);
    EXPECT_EQ(fileText(), once);
}

TEST_F(IdCardLayoutFile, BlankLinesAreDroppedAndOldNumberedKeysDeleted)
{
    writeFile("[EmpPix]\r\nCompanyNameCount=3\r\nCompanyName1=x\r\nCompanyName2=y\r\n"
              "CompanyName3=z\r\n");
    // This load sets companyNameCount to the stored 3 before the save runs.
    load();
    IdCardLayout layout = IdCardLayout::Designed();
    // A line of spaces only counts as blank and is removed.
    layout.CompanyNameLines = QStringList{ "Harbour Watch", "  ", "Security" };
    save(layout);
    // Three lines were given, so the stored count is 3, but only the two non-blank lines are
    // written, as keys 1 and 2, and CompanyName3 is removed.
    EXPECT_EQ(key("CompanyNameCount"), QStringLiteral("3"));
    EXPECT_EQ(key("CompanyName1"), QStringLiteral("Harbour Watch"));
    EXPECT_EQ(key("CompanyName2"), QStringLiteral("Security"));
    EXPECT_EQ(key("CompanyName3"), std::nullopt);
    EXPECT_EQ(layout.CompanyNameLines, QStringList({ "Harbour Watch", "Security" }));
    EXPECT_EQ(companyNameCount, 2);
    // The count written before the blank was dropped brings an empty line back at the end.
    EXPECT_EQ(load().CompanyNameLines, QStringList({ "Harbour Watch", "Security", "" }));
}

TEST_F(IdCardLayoutFile, ShorterTextDeletesTheKeysBeyondIt)
{
    IdCardLayout layout = IdCardLayout::Designed();
    layout.RevTextLines = QStringList{ "1", "2", "3", "4", "5" };
    save(layout);
    EXPECT_EQ(key("RevText5"), QStringLiteral("5"));
    // The second save writes two lines where five were stored, so keys 3 to 5 must go, and the
    // spaces around each line stay in the file.
    layout.RevTextLines = QStringList{ " one", "two " };
    save(layout);
    EXPECT_EQ(key("RevTextCount"), QStringLiteral("2"));
    EXPECT_EQ(key("RevText1"), QStringLiteral("one")); // read back trimmed, written untrimmed
    for (const char* gone : { "RevText3", "RevText4", "RevText5" })
        EXPECT_EQ(key(gone), std::nullopt) << gone;
    EXPECT_TRUE(fileText().contains(QStringLiteral("RevText1= one\r\n")));
}

TEST_F(IdCardLayoutFile, ValueRulesOfReading)
{
    // The layout passed as current supplies every value the file leaves out or gives in an
    // unreadable form.
    IdCardLayout current = IdCardLayout::Designed();
    current.IsDualLine = true;
    current.XOffset = 33;
    current.EmpNameLbl = QStringLiteral("Nom");
    writeFile("[EmpPix]\r\n"
              "ExpDateFmt=DD-MMM-YY\r\n"
              "CompanyNameJust=7\r\n"
              "RevTextJust=-3\r\n"
              "NameFmtIndex=9\r\n"
              "IsDualLine=yes\r\n"
              "IsAllCaps=5\r\n"
              "XOffset=abc\r\n"
              "CompanyNameCount=0\r\n"
              "RevTextCount=-4\r\n");
    IdCardLayout layout = load(current);
    // "DD-MMM-YY" matches format index 3 regardless of letter case, and the save below writes it
    // back in lower case.
    EXPECT_EQ(layout.ExpDateFmtIndex, 3);
    // Justifications of 7 and -3 and a name format of 9 all fall outside their ranges and read as
    // -1, which a save then writes back unchanged.
    EXPECT_EQ(layout.CompanyNameJust, -1);
    EXPECT_EQ(layout.RevTextJust, -1);
    EXPECT_EQ(layout.NameFmtIndex, -1);
    EXPECT_TRUE(layout.IsDualLine); // not a number: the current setting
    // Any non-zero number reads as true, so 5 sets IsAllCaps.
    EXPECT_TRUE(layout.IsAllCaps);
    EXPECT_EQ(layout.XOffset, 33);
    EXPECT_EQ(layout.EmpNameLbl, "Nom");
    // Counts of 0 and -4 both give an empty list, and the negative count is kept exactly as it was
    // read.
    EXPECT_EQ(layout.CompanyNameLines, QStringList());
    EXPECT_EQ(layout.RevTextLines, QStringList());
    EXPECT_EQ(revTextCount, -4);

    save(layout);
    EXPECT_EQ(key("CompanyNameJust"), QStringLiteral("-1"));
    EXPECT_EQ(key("NameFmtIndex"), QStringLiteral("-1"));
    EXPECT_EQ(key("ExpDateFmt"), QStringLiteral("dd-mmm-yy"));

    writeFile("[EmpPix]\r\nExpDateFmt=yyyy\r\n");
    // A format that matches none of the known ones reads as index 0, which is also the designed
    // card's index.
    EXPECT_EQ(load().ExpDateFmtIndex, 0);
}

TEST_F(IdCardLayoutFile, LineHeightDefaultsToLineTwosPlaceBelowTheLineJustRead)
{
    // With no EmpLineHeight key, the height is line two's designed top minus the line-one top just
    // read.
    writeFile("[EmpPix]\r\nEmpName1LbTop=100\r\n");
    // Line 2 stands at 168 + 18 = 186 on the designed card.
    EXPECT_EQ(load().EmpLineHeight, 86);
}

TEST_F(IdCardLayoutFile, CountOutside16BitsRaisesTheRangeError)
{
    // 40000 does not fit the SmallInt count, so reading it throws ERangeError instead of wrapping
    // around.
    writeFile("[EmpPix]\r\nCompanyNameCount=40000\r\n");
    EXPECT_THROW(load(), ERangeError);
}

// A stored year, month and day that form no real date (29 February of a common year, month 13,
// year 0) give today. Parts that are missing come from today, so month 3 alone gives 12 March
// 2026.
TEST_F(IdCardLayoutFile, ExpiryDateThatFormsNoDateLoadsAsToday)
{
    const struct {
        const char* keys;
        double date;
    } cases[] = {
        { "ExpYear=2027\r\nExpMonth=2\r\nExpDay=28\r\n", encodeDate(2027, 2, 28) },
        { "ExpYear=2027\r\nExpMonth=2\r\nExpDay=29\r\n", kToday },
        { "ExpYear=2027\r\nExpMonth=13\r\nExpDay=1\r\n", kToday },
        { "ExpYear=0\r\nExpMonth=1\r\nExpDay=1\r\n", kToday },
        { "ExpMonth=3\r\n", encodeDate(2026, 3, 12) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case replaces the whole file, so no key from an earlier case is left behind.
        writeFile(QByteArray("[EmpPix]\r\n") + c.keys);
        EXPECT_EQ(load().ExpDate, c.date);
    }
}

TEST_F(IdCardLayoutFile, FontsKeepTheirFaceAndEveryStyle)
{
    FontDescription font;
    font.name = QStringLiteral("Liberation Serif");
    font.points = 14;
    font.bold = font.underline = font.strikeOut = true;
    font.color = 0x123456;
    // WriteFont only records changes; nothing reaches the file until apply.
    IniChanges changes;
    WriteFont(changes, QStringLiteral("Dt"), font);
    IniFile(fileName).apply(changes);
    EXPECT_EQ(ReadFont(IniFile(fileName), QStringLiteral("Dt"), FontDescription()), font);
    // Each flag reads exactly as stored, whatever the current font has.
    FontDescription italic;
    italic.italic = true;
    // The stored font has italic off, so reading over an italic current font gives false.
    EXPECT_FALSE(ReadFont(IniFile(fileName), QStringLiteral("Dt"), italic).italic);
}

TEST_F(IdCardLayoutFile, PictureBoxesAndPrinterNameAreReadOnTheirOwn)
{
    // Only the width of the employee picture is readable here; the logo's top "x" cannot be read,
    // and the printer name carries surrounding spaces.
    writeFile("[EmpPix]\r\nEmpImgWidth=120\r\nLogoImgTop=x\r\nPrinterName=  Card Printer  \r\n");
    IdCardLayout layout = IdCardLayout::Designed();
    ReadPictureBoxes(IniFile(fileName), layout);
    // The width read (120) replaces only that side; the other sides and the whole logo box keep
    // the designed values, and the printer name comes back trimmed.
    EXPECT_EQ(layout.box(CardBoxId::EmpImg), (CardBox{ 25, 6, 120, 75 }));
    EXPECT_EQ(layout.box(CardBoxId::LogoImg), (CardBox{ 132, 38, 78, 75 }));
    EXPECT_EQ(ReadPrinterName(IniFile(fileName)), "Card Printer");
}

} // namespace
