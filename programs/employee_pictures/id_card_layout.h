#pragma once
// The design of the employee ID card, shared by every employee's card: where each element sits on
// the card's face (in pixels of the on-screen card, 335 wide), its fonts and texts, the company
// name and logo, the back-side text and the expiry date. IdCardLayout holds one design;
// the functions below read and write it in the section [EmpPix] of EmpPix.ini.
#include "platform/core/checked_int.h"
#include "platform/widgets/font_description.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

class IniChanges;
class IniFile;

// The card elements with a box of their own, in the order a save writes them.
enum class CardBoxId {
    LogoImg,
    CompanyNameLb,
    RevTextLb,
    EmpImg,
    EmpName1Lb,
    EmpIdLb,
    ExpDateLb,
    SigLblLb
};
inline constexpr int kCardBoxCount = 8;

// The six fonts, in the order a save writes them: company name, back-side text, employee name,
// employee id, captions, expiry date.
enum class CardFontId { Co, Rt, Emp, Id, Lb, Dt };
inline constexpr int kCardFontCount = 6;

struct CardBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    QRect rect() const { return QRect(left, top, width, height); }
    static CardBox of(const QRect& rect)
    {
        return { rect.left(), rect.top(), rect.width(), rect.height() };
    }
    bool operator==(const CardBox&) const = default;
};

struct IdCardLayout {
    std::array<CardBox, kCardBoxCount> Boxes;
    // From the top of name line 1 to the top of name line 2.
    int EmpLineHeight = 18;
    QString PrinterName;
    QStringList CompanyNameLines;
    // 0 left, 1 centre, 2 right; -1 when the stored value names none (shown left-justified).
    int CompanyNameJust = 0;
    QStringList RevTextLines;
    int RevTextJust = 0;
    std::array<FontDescription, kCardFontCount> Fonts;
    QString LogoFileName; // without folder; the logo lies in the company-logo folder
    // An index of NameFormats(); -1 when the stored value names none (no name shown).
    int NameFmtIndex = 1;
    bool IsDualLine = false;
    bool IsAllCaps = false;
    bool IsRevEnabled = false;
    QString EmpNameLbl = QStringLiteral("Name");
    QString EmpIdLbl = QStringLiteral("ID #");
    QString ExpDateLbl = QStringLiteral("Expiration");
    QString SigLbl = QStringLiteral("Signature");
    int XOffset = 10;
    int YOffset = 15;
    double ExpDate = 0; // days since 30 Dec 1899
    int ExpDateFmtIndex = 0; // an index of ExpDateFormats()
    bool IsY2K = false;

    CardBox& box(CardBoxId id) { return Boxes[static_cast<int>(id)]; }
    const CardBox& box(CardBoxId id) const { return Boxes[static_cast<int>(id)]; }
    FontDescription& font(CardFontId id) { return Fonts[static_cast<int>(id)]; }
    const FontDescription& font(CardFontId id) const { return Fonts[static_cast<int>(id)]; }

    // The card as designed, before any file was read: one empty company-name line and one empty
    // back-side line, the expiry date today.
    static IdCardLayout Designed();

    bool operator==(const IdCardLayout&) const = default;
};

// The key stem of a box ("LogoImg", ...) and the key prefix of a font ("Co", ...).
QString BoxKeyStem(CardBoxId id);
QString FontKeyPrefix(CardFontId id);

// The section every key lives in.
extern const QString kEmpPixSection;

// Reads the whole layout. Every key that is absent or not a whole number takes its value in
// `current` (the design the card shows), except the counted lines, the justifications, the name
// format, the date format and the expiry date, which have fixed defaults; the line height
// defaults to line 2's current place below the line 1 just read. The line counts are remembered
// in the two counters. A count that does not fit 16 bits raises ERangeError. PrinterName is not
// read here (see ReadPrinterName).
IdCardLayout ReadLayout(const IniFile& ini, const IdCardLayout& current, SmallInt& companyNameCount,
    SmallInt& revTextCount);

// Writes every key of the layout, in the file's key order, in one replacement of the file. Blank
// lines are dropped from the two texts (from `layout` too) and the remembered counts become the
// number of lines stored.
void WriteLayout(
    IniFile& file, IdCardLayout& layout, SmallInt& companyNameCount, SmallInt& revTextCount);

// The seven keys of one font: face name, size, colour, then bold, italic, underline, strike-out.
FontDescription ReadFont(const IniFile& ini, const QString& prefix, const FontDescription& current);
void WriteFont(IniChanges& ini, const QString& prefix, const FontDescription& font);

// ExpYear, ExpMonth and ExpDay, today's when absent. A stored triple that forms no date reads as
// today.
double ReadExpDate(const IniFile& ini);
void WriteExpDate(IniChanges& ini, double date);

// Writes the lines under stem + 1, stem + 2, ...: blank lines are removed from `lines` and not
// stored, keys beyond the lines stored are deleted up to the larger of the remembered count and
// the number of lines, and the remembered count becomes the number of lines stored.
void WriteTextLines(
    IniChanges& ini, QStringList& lines, const QString& stem, SmallInt& rememberedCount);

// The two picture boxes as FormCreate reads them: EmpImg, then LogoImg, `current` giving the
// defaults.
void ReadPictureBoxes(const IniFile& ini, IdCardLayout& current);

// The saved card printer's name, trimmed; empty when none is saved.
QString ReadPrinterName(const IniFile& ini);
