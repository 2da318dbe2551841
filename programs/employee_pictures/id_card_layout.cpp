/*
 * Defines the default card design and moves a whole layout to and from the [EmpPix] section of an
 * ini file. ReadLayout starts from the current layout and overrides each field for which the file
 * has a key. WriteLayout gathers every key in an IniChanges and applies them to the file at once.
 * Boxes are stored as four keys made from a stem, fonts as seven keys made from a prefix, and text
 * blocks as a count, numbered lines and a justification. The line counts passed by reference carry
 * over between saves, so a shorter text can delete the keys left by a longer one.
 */
#include "programs/employee_pictures/id_card_layout.h"

#include "foundation/routines/date_routines.h"
#include "foundation/routines/string_routines.h"
#include "platform/datetime/calendar.h"
#include "platform/ini/ini_file.h"
#include "programs/employee_pictures/id_card_texts.h"

#include <cmath>

// Defined outside the unnamed namespace because the header declares it extern.
const QString kEmpPixSection = QStringLiteral("EmpPix");

namespace {

const QString& S = kEmpPixSection;

// Only the face, size, boldness and the window-text colour are set; the remaining font fields keep
// FontDescription's defaults.
FontDescription fontOf(const char* name, int points, bool bold = false)
{
    FontDescription font;
    font.name = QString::fromLatin1(name);
    font.points = points;
    font.bold = bold;
    font.color = color_codes::kWindowText;
    return font;
}

double today()
{
    // Drops the time of day, so 45000.75 becomes the whole day 45000.
    return std::floor(currentDateTime());
}

// Within the fixed list of `count` entries, else none (-1).
int listIndex(int value, int count)
{
    return value >= 0 && value < count ? value : -1;
}

// Each of the four keys falls back on its own. A file holding only LogoImgLeft=140 gives {140, 38,
// 78, 75} when `current` is the Designed layout.
CardBox readBox(const IniFile& ini, const QString& stem, const CardBox& current)
{
    return { ini.readInteger(S, stem + QStringLiteral("Left"), current.left),
        ini.readInteger(S, stem + QStringLiteral("Top"), current.top),
        ini.readInteger(S, stem + QStringLiteral("Width"), current.width),
        ini.readInteger(S, stem + QStringLiteral("Height"), current.height) };
}

void writeBox(IniChanges& ini, const QString& stem, const CardBox& box)
{
    ini.writeInteger(S, stem + QStringLiteral("Left"), box.left);
    ini.writeInteger(S, stem + QStringLiteral("Top"), box.top);
    ini.writeInteger(S, stem + QStringLiteral("Width"), box.width);
    ini.writeInteger(S, stem + QStringLiteral("Height"), box.height);
}

// stem + "Count" lines stem + 1 ... stem + count (a missing key gives an empty line).
QStringList readTextLines(const IniFile& ini, const QString& stem, SmallInt& count)
{
    // The count defaults to 1. A count of 0 or below reads no lines, and one that does not fit 16
    // bits raises in toSmallInt.
    count = toSmallInt(ini.readInteger(S, stem + QStringLiteral("Count"), 1));
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(ini.readString(S, stem + QString::number(i), QString()));
    return lines;
}

// Writes the count key, then the numbered lines, then the justification.
void writeTextBlock(
    IniChanges& ini, const QString& stem, QStringList& lines, int just, SmallInt& rememberedCount)
{
    ini.writeInteger(S, stem + QStringLiteral("Count"), toSmallInt(lines.size()));
    WriteTextLines(ini, lines, stem, rememberedCount);
    ini.writeInteger(S, stem + QStringLiteral("Just"), just);
}

} // namespace

IdCardLayout IdCardLayout::Designed()
{
    IdCardLayout layout;
    layout.box(CardBoxId::LogoImg) = { 132, 38, 78, 75 };
    layout.box(CardBoxId::CompanyNameLb) = { 132, 12, 195, 39 };
    layout.box(CardBoxId::RevTextLb) = { 16, 56, 159, 31 };
    layout.box(CardBoxId::EmpImg) = { 25, 6, 79, 75 };
    layout.box(CardBoxId::EmpName1Lb) = { 18, 168, 143, 17 };
    layout.box(CardBoxId::EmpIdLb) = { 164, 142, 71, 17 };
    layout.box(CardBoxId::ExpDateLb) = { 240, 142, 83, 17 };
    layout.box(CardBoxId::SigLblLb) = { 164, 168, 159, 31 };
    layout.font(CardFontId::Co) = fontOf("Arial", 12, true);
    layout.font(CardFontId::Rt) = fontOf("Arial", 10);
    layout.font(CardFontId::Emp) = fontOf("Arial", 10);
    layout.font(CardFontId::Id) = fontOf("Arial", 10);
    layout.font(CardFontId::Lb) = fontOf("MS Sans Serif", 8);
    layout.font(CardFontId::Dt) = fontOf("Arial", 10);
    // One empty line each, so the Designed layout's text blocks are never empty lists.
    layout.CompanyNameLines = QStringList{ QString() };
    layout.RevTextLines = QStringList{ QString() };
    layout.ExpDate = today();
    return layout;
}

QString BoxKeyStem(CardBoxId id)
{
    // Indexed by the enum's value, so this order must stay the same as CardBoxId's.
    static const char* const stems[kCardBoxCount] = { "LogoImg", "CompanyNameLb", "RevTextLb",
        "EmpImg", "EmpName1Lb", "EmpIdLb", "ExpDateLb", "SigLblLb" };
    return QString::fromLatin1(stems[static_cast<int>(id)]);
}

QString FontKeyPrefix(CardFontId id)
{
    // Indexed by the enum's value, so this order must stay the same as CardFontId's.
    static const char* const prefixes[kCardFontCount] = { "Co", "Rt", "Emp", "Id", "Lb", "Dt" };
    return QString::fromLatin1(prefixes[static_cast<int>(id)]);
}

IdCardLayout ReadLayout(const IniFile& ini, const IdCardLayout& current, SmallInt& companyNameCount,
    SmallInt& revTextCount)
{
    // Each field not read below, PrinterName among them, keeps its value from `current`.
    IdCardLayout layout = current;
    // Each box is read on its own, so the order of this list does not change the result.
    for (CardBoxId id :
        { CardBoxId::CompanyNameLb, CardBoxId::RevTextLb, CardBoxId::EmpImg, CardBoxId::LogoImg,
            CardBoxId::EmpName1Lb, CardBoxId::EmpIdLb, CardBoxId::ExpDateLb, CardBoxId::SigLblLb })
        layout.box(id) = readBox(ini, BoxKeyStem(id), current.box(id));

    // Line 2 stays where it is until the height is applied: its distance from the line 1 just
    // read is the default.
    const int line2Top = current.box(CardBoxId::EmpName1Lb).top + current.EmpLineHeight;
    layout.EmpLineHeight = ini.readInteger(
        S, QStringLiteral("EmpLineHeight"), line2Top - layout.box(CardBoxId::EmpName1Lb).top);

    const int justCount = static_cast<int>(Justifications().size());
    layout.CompanyNameLines = readTextLines(ini, QStringLiteral("CompanyName"), companyNameCount);
    // An out-of-range stored value becomes -1 through listIndex.
    layout.CompanyNameJust
        = listIndex(ini.readInteger(S, QStringLiteral("CompanyNameJust"), 0), justCount);
    layout.RevTextLines = readTextLines(ini, QStringLiteral("RevText"), revTextCount);
    layout.RevTextJust = listIndex(ini.readInteger(S, QStringLiteral("RevTextJust"), 0), justCount);

    for (int i = 0; i < kCardFontCount; ++i) {
        const auto id = static_cast<CardFontId>(i);
        layout.font(id) = ReadFont(ini, FontKeyPrefix(id), current.font(id));
    }

    layout.LogoFileName = ini.readString(S, QStringLiteral("LogoFileName"), current.LogoFileName);
    layout.XOffset = ini.readInteger(S, QStringLiteral("XOffset"), current.XOffset);
    layout.YOffset = ini.readInteger(S, QStringLiteral("YOffset"), current.YOffset);
    // The default is the fixed 1, not current.NameFmtIndex.
    layout.NameFmtIndex = listIndex(ini.readInteger(S, QStringLiteral("NameFmtIndex"), 1),
        static_cast<int>(NameFormats().size()));
    layout.IsDualLine = ini.readBool(S, QStringLiteral("IsDualLine"), current.IsDualLine);
    layout.IsAllCaps = ini.readBool(S, QStringLiteral("IsAllCaps"), current.IsAllCaps);
    layout.IsRevEnabled = ini.readBool(S, QStringLiteral("IsRevEnabled"), current.IsRevEnabled);
    layout.EmpNameLbl = ini.readString(S, QStringLiteral("EmpNameLbl"), current.EmpNameLbl);
    layout.EmpIdLbl = ini.readString(S, QStringLiteral("EmpIdLbl"), current.EmpIdLbl);
    layout.ExpDateLbl = ini.readString(S, QStringLiteral("ExpDateLbl"), current.ExpDateLbl);
    layout.SigLbl = ini.readString(S, QStringLiteral("SigLbl"), current.SigLbl);

    // The expiry date and its format ignore `current`: a missing format string goes to
    // ExpDateFormatIndex as empty.
    layout.ExpDate = ReadExpDate(ini);
    layout.ExpDateFmtIndex
        = ExpDateFormatIndex(ini.readString(S, QStringLiteral("ExpDateFmt"), QString()));
    layout.IsY2K = ini.readBool(S, QStringLiteral("IsY2K"), current.IsY2K);
    return layout;
}

void WriteLayout(
    IniFile& file, IdCardLayout& layout, SmallInt& companyNameCount, SmallInt& revTextCount)
{
    // One replacement of the file: a failed save leaves it as it was.
    IniChanges ini;
    for (int i = 0; i < kCardBoxCount; ++i) {
        const auto id = static_cast<CardBoxId>(i);
        writeBox(ini, BoxKeyStem(id), layout.box(id));
    }
    ini.writeInteger(S, QStringLiteral("EmpLineHeight"), layout.EmpLineHeight);
    // Written here even though ReadLayout leaves the name alone; ReadPrinterName reads it.
    ini.writeString(S, QStringLiteral("PrinterName"), layout.PrinterName);
    writeTextBlock(ini, QStringLiteral("CompanyName"), layout.CompanyNameLines,
        layout.CompanyNameJust, companyNameCount);
    writeTextBlock(
        ini, QStringLiteral("RevText"), layout.RevTextLines, layout.RevTextJust, revTextCount);
    for (int i = 0; i < kCardFontCount; ++i) {
        const auto id = static_cast<CardFontId>(i);
        WriteFont(ini, FontKeyPrefix(id), layout.font(id));
    }
    ini.writeString(S, QStringLiteral("LogoFileName"), layout.LogoFileName);
    ini.writeInteger(S, QStringLiteral("NameFmtIndex"), layout.NameFmtIndex);
    ini.writeBool(S, QStringLiteral("IsDualLine"), layout.IsDualLine);
    ini.writeBool(S, QStringLiteral("IsAllCaps"), layout.IsAllCaps);
    ini.writeBool(S, QStringLiteral("IsRevEnabled"), layout.IsRevEnabled);
    ini.writeString(S, QStringLiteral("EmpNameLbl"), layout.EmpNameLbl);
    ini.writeString(S, QStringLiteral("EmpIdLbl"), layout.EmpIdLbl);
    ini.writeString(S, QStringLiteral("ExpDateLbl"), layout.ExpDateLbl);
    ini.writeString(S, QStringLiteral("SigLbl"), layout.SigLbl);
    ini.writeInteger(S, QStringLiteral("XOffset"), layout.XOffset);
    ini.writeInteger(S, QStringLiteral("YOffset"), layout.YOffset);
    WriteExpDate(ini, layout.ExpDate);
    ini.writeString(
        S, QStringLiteral("ExpDateFmt"), ExpDateFormats().value(layout.ExpDateFmtIndex));
    ini.writeBool(S, QStringLiteral("IsY2K"), layout.IsY2K);
    // The single change to the file.
    file.apply(ini);
}

FontDescription ReadFont(const IniFile& ini, const QString& prefix, const FontDescription& current)
{
    FontDescription font;
    font.name = ini.readString(S, prefix + QStringLiteral("FontName"), current.name);
    font.points = ini.readInteger(S, prefix + QStringLiteral("FontSize"), current.points);
    font.color = ini.readInteger(S, prefix + QStringLiteral("FontColor"), current.color);
    font.bold = ini.readBool(S, prefix + QStringLiteral("FontBold"), current.bold);
    font.italic = ini.readBool(S, prefix + QStringLiteral("FontItalic"), current.italic);
    font.underline = ini.readBool(S, prefix + QStringLiteral("FontUnderline"), current.underline);
    font.strikeOut = ini.readBool(S, prefix + QStringLiteral("FontStrikeOut"), current.strikeOut);
    return font;
}

void WriteFont(IniChanges& ini, const QString& prefix, const FontDescription& font)
{
    ini.writeString(S, prefix + QStringLiteral("FontName"), font.name);
    ini.writeInteger(S, prefix + QStringLiteral("FontSize"), font.points);
    ini.writeInteger(S, prefix + QStringLiteral("FontColor"), font.color);
    ini.writeBool(S, prefix + QStringLiteral("FontBold"), font.bold);
    ini.writeBool(S, prefix + QStringLiteral("FontItalic"), font.italic);
    ini.writeBool(S, prefix + QStringLiteral("FontUnderline"), font.underline);
    ini.writeBool(S, prefix + QStringLiteral("FontStrikeOut"), font.strikeOut);
}

// Each of the three parts falls back to today's part on its own. If the parts form no date, for
// example a stored month of 13, the result is today.
double ReadExpDate(const IniFile& ini)
{
    const double now = today();
    CalendarDate day;
    tryDecodeDate(now, day);
    const int year = ini.readInteger(S, QStringLiteral("ExpYear"), day.year);
    const int month = ini.readInteger(S, QStringLiteral("ExpMonth"), day.month);
    const int dayOfMonth = ini.readInteger(S, QStringLiteral("ExpDay"), day.day);
    double date = now;
    if (!tryEncodeDate(year, month, dayOfMonth, date))
        return now;
    return date;
}

// A date that cannot be decoded is saved as today.
void WriteExpDate(IniChanges& ini, double date)
{
    CalendarDate day;
    if (!tryDecodeDate(date, day))
        tryDecodeDate(today(), day);
    ini.writeInteger(S, QStringLiteral("ExpYear"), day.year);
    ini.writeInteger(S, QStringLiteral("ExpMonth"), day.month);
    ini.writeInteger(S, QStringLiteral("ExpDay"), day.day);
}

void WriteTextLines(
    IniChanges& ini, QStringList& lines, const QString& stem, SmallInt& rememberedCount)
{
    // With a remembered count of 4 and lines ["A", "", "B"], n is 4. Key 1 gets "A". The blank
    // line is removed without moving i, so key 2 gets "B". Keys 3 and 4 are deleted, the list
    // becomes ["A", "B"], and the remembered count becomes 2. n is fixed before the loop, so every
    // removed line turns one later write into a delete.
    const int n = std::max<int>(rememberedCount, toSmallInt(lines.size()));
    rememberedCount = 0;
    int i = 1;
    while (i <= n) {
        if (lines.size() < i) {
            ini.deleteKey(S, stem + QString::number(i));
            ++i;
        } else if (TrimControls(lines[i - 1]).isEmpty()) {
            lines.removeAt(i - 1);
        } else {
            ini.writeString(S, stem + QString::number(i), lines[i - 1]);
            rememberedCount = toSmallInt(rememberedCount + 1);
            ++i;
        }
    }
}

void ReadPictureBoxes(const IniFile& ini, IdCardLayout& current)
{
    // Reads only the two picture boxes; every other field of `current` is left as it was.
    for (CardBoxId id : { CardBoxId::EmpImg, CardBoxId::LogoImg })
        current.box(id) = readBox(ini, BoxKeyStem(id), current.box(id));
}

QString ReadPrinterName(const IniFile& ini)
{
    // An absent key gives an empty name, which PickPrinter reports as no printer selected.
    return TrimControls(ini.readString(S, QStringLiteral("PrinterName"), QString()));
}
