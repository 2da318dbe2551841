/*
 * Converts between tProjectVar and the fixed-offset passed-variable block image, and reads or sets
 * single carried fields by name. One table, kBlockFields, drives all of it. Encoding and decoding
 * walk the table and choose the byte layout from each field's type. The name functions find a row
 * by case-insensitive name and convert text through valueOfText. A new carried field needs one
 * table row whose offset leaves room for its type's width.
 */
#include "foundation/project_vars/passed_variable_block.h"

#include "foundation/project_vars/field_ref.h"
#include "foundation/project_vars/project_var.h"
#include "platform/text/number_format.h"
#include "platform/text/text_encoding.h"

#include <QtEndian>

#include <cstring>
#include <variant>

namespace {

using FieldRef = ProjectVarField;

// The offset counts from the block's first byte. The FIELD macro builds name from the member's own
// spelling with #name, so a row's name and its member pointer never disagree.
struct BlockField {
    int offset;
    const char* name;
    FieldRef field;
};

// clang-format off
#define FIELD(offset, name) { offset, #name, &tProjectVar::name }

// Rows run in ascending offset order, and PassedVariableNames returns them in that order. A text
// slot spans 256 bytes, so DataPath at 1793 ends at 2048 and the next row starts at 2050. A qint32
// takes 4 bytes and a double 8 (2072, 2080, ...). Any gaps stay zero.
const BlockField kBlockFields[] = {
    FIELD(0, Passed),
    FIELD(1, PgmNameWoExe),
    FIELD(257, SubSystemName),
    FIELD(513, UserId),
    FIELD(769, AuthStr),
    FIELD(1025, UserFirstName),
    FIELD(1281, UserLastName),
    // 1537: the place of ExePath, not carried
    FIELD(1793, DataPath),
    FIELD(2050, SchStartDow),
    FIELD(2052, WeeksInSch),
    FIELD(2054, SchEditCutOffHrs),
    FIELD(2056, DaysInSch),
    FIELD(2058, TimeInclusiveHrsCalc),
    FIELD(2059, ShiftEndCutoff),
    FIELD(2060, PostShiftsCanOverlap),
    FIELD(2061, MilitaryTimeFormat),
    FIELD(2062, ActualScheduleCanCrossoverWeek),
    FIELD(2063, ScheduleRotationEnabled),
    FIELD(2064, ScheduleFuturePlanningEnabled),
    FIELD(2065, SchedulerActSchLogChanges),
    FIELD(2066, SchedulerSingleDisplay),
    FIELD(2072, PayrollMaxRegHrs),
    FIELD(2080, PayrollMaxRegHrsDays),
    FIELD(2088, PayrollOvertimeFactor),
    FIELD(2096, PayrollHolidayFactor),
    FIELD(2104, PayrollHolidayOvertimeFactor),
    FIELD(2112, PayrollOvertimeMethod),
    FIELD(2114, PayrollHolidayMethod),
    FIELD(2116, PayrollHolidayOvertimeMethod),
    FIELD(2120, BillingMaxRegHrs),
    FIELD(2128, BillingMaxRegHrsDays),
    FIELD(2136, BillingOvertimeFactor),
    FIELD(2144, BillingHolidayFactor),
    FIELD(2152, BillingHolidayOvertimeFactor),
    FIELD(2160, PaymentTermsEnabled),
    FIELD(2162, BillingOvertimeMethod),
    FIELD(2164, BillingHolidayMethod),
    FIELD(2166, BillingHolidayOvertimeMethod),
    FIELD(2168, InvPrintCopyNoting),
    FIELD(2169, PCSEnabled),
    FIELD(2170, PCSGridRefreshRateSecs),
    FIELD(2172, TimeZonesEnabled),
    FIELD(2176, DispatchTimeZone),
    FIELD(2180, DaylightSavingRegion),
    FIELD(2184, BranchesEnabled),
    FIELD(2185, BranchLoginEnabled),
    FIELD(2186, CityLabel),
    FIELD(2442, StateLabel),
    FIELD(2698, ZipEnabled),
    FIELD(2699, ZipLabel),
    FIELD(2955, SSNLabel),
    FIELD(3211, OtherEmpIdLabel),
    FIELD(3467, EqOpClsLabel),
    FIELD(3723, EqOpClsName),
    FIELD(3979, TaxesEnabled),
    FIELD(3980, Tax2Enabled),
    FIELD(3982, Country),
    FIELD(3984, Region),
    FIELD(3986, AccPacIntegEnabled),
    FIELD(3987, QuickBooksIntegEnabled),
    FIELD(3988, EnableEmailOfReports),
    FIELD(3989, PassedString1),
    FIELD(4246, PassedSmallInt1),
    FIELD(4248, PassedLongInt1),
    FIELD(4252, LoginBrnId),
    FIELD(4256, LoginBrnName),
    FIELD(4512, CompanyName1),
    FIELD(4768, CompanyName2),
    FIELD(5024, Address1),
    FIELD(5280, Address2),
    FIELD(5536, Address3),
    FIELD(5792, Address4),
    FIELD(6048, Telephone1),
    FIELD(6304, Fax1),
    // 6560: reserved
    FIELD(6816, Version),
    FIELD(7072, UpdateNo),
    // 7328 to the end: reserved
};
// clang-format on
#undef FIELD

// This is the largest character count of a short text. Together with its length byte it fills a
// 256-byte slot.
constexpr int kShortTextMax = 255;

// A short text: its length byte, then its characters in Windows-1252 (one byte each).
void putText(char* slot, const QString& text)
{
    // The text is cut to 255 characters before encoding so that its count fits the single length
    // byte. For example, a 300-character text stores its first 255 characters and a length byte of
    // 255.
    const QByteArray bytes = encodeWindows1252(
        QStringView(text).left(std::min<qsizetype>(text.size(), kShortTextMax)));
    slot[0] = static_cast<char>(bytes.size());
    std::memcpy(slot + 1, bytes.constData(), std::size_t(bytes.size()));
}

QString takeText(const char* slot)
{
    // The length byte is read as unsigned so that lengths 128 to 255 do not turn negative. Only
    // that many bytes are decoded, so whatever follows the text in the slot is ignored.
    return decodeWindows1252(QByteArrayView(slot + 1, static_cast<unsigned char>(slot[0])));
}

} // namespace

QByteArray EncodePassedVariables(const tProjectVar& vars)
{
    // The image starts all zero, which is what leaves the gaps, the reserved places and each text
    // slot's unused tail at zero.
    QByteArray image(kPassedVariableBlockSize, '\0');
    char* block = image.data();
    for (const BlockField& f : kBlockFields) {
        char* at = block + f.offset;
        std::visit(
            [&](auto member) {
                const auto& value = vars.*member;
                using T = std::decay_t<decltype(value)>;
                // Flags are stored as 1 or 0. Every number, doubles included, is written
                // little-endian at its offset whatever the host's byte order.
                if constexpr (std::is_same_v<T, bool>)
                    *at = value ? 1 : 0;
                else if constexpr (std::is_same_v<T, QString>)
                    putText(at, value);
                else if constexpr (std::is_same_v<T, double>)
                    qToLittleEndian(value, at);
                else
                    qToLittleEndian<T>(value, at);
            },
            f.field);
    }
    return image;
}

void DecodePassedVariables(const QByteArray& image, tProjectVar& vars)
{
    // Taking left and then resizing pads a short image with zeros and cuts a long one. This keeps
    // every offset read below inside the buffer.
    QByteArray block = image.left(kPassedVariableBlockSize);
    block.resize(kPassedVariableBlockSize, '\0');
    const char* data = block.constData();
    for (const BlockField& f : kBlockFields) {
        const char* at = data + f.offset;
        std::visit(
            [&](auto member) {
                auto& value = vars.*member;
                using T = std::decay_t<decltype(value)>;
                // Any non-zero byte reads as true, not only 1.
                if constexpr (std::is_same_v<T, bool>)
                    value = *at != 0;
                else if constexpr (std::is_same_v<T, QString>)
                    value = takeText(at);
                else
                    value = qFromLittleEndian<T>(at);
            },
            f.field);
    }
}

namespace {

// This is a linear scan, and the first row whose name matches ignoring case wins. It returns
// nullptr for a name no row carries, ExePath among them.
const BlockField* fieldNamed(const QString& name)
{
    for (const BlockField& f : kBlockFields)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace

QStringList PassedVariableNames()
{
    QStringList names;
    for (const BlockField& f : kBlockFields)
        names.append(QLatin1String(f.name));
    return names;
}

QString PassedVariableText(const tProjectVar& vars, const QString& name)
{
    const BlockField* f = fieldNamed(name);
    // This reuses the setup-file formatting, so a double shows up to 15 significant digits.
    return f ? ProjectVarFieldText(vars, f->field) : QString();
}

namespace {

// The value of a field of type T that `text` spells; raises as SetPassedVariableText says.
template <typename T> T valueOfText(const QString& text)
{
    // A flag accepts any whole number, with non-zero meaning true. Whole-number fields go through
    // checkedCast, so a value too large for the field raises instead of wrapping.
    if constexpr (std::is_same_v<T, bool>)
        return strToInt(text) != 0;
    else if constexpr (std::is_same_v<T, QString>)
        return text;
    else if constexpr (std::is_same_v<T, double>)
        return strToFloat(text);
    else
        return checkedCast<T>(strToInt(text));
}

} // namespace

bool SetPassedVariableText(tProjectVar& vars, const QString& name, const QString& text)
{
    const BlockField* f = fieldNamed(name);
    if (!f)
        return false;
    // The text is converted before the assignment, so a text that raises leaves the field as it
    // was.
    std::visit(
        [&](auto member) {
            auto& value = vars.*member;
            value = valueOfText<std::decay_t<decltype(value)>>(text);
        },
        f->field);
    return true;
}

bool CheckPassedVariableText(const QString& name, const QString& text)
{
    const BlockField* f = fieldNamed(name);
    if (!f)
        return false;
    std::visit(
        [&](auto member) {
            using Value = std::decay_t<decltype(std::declval<tProjectVar&>().*member)>;
            // The converted value is built and thrown away, and only whether it raises matters.
            // declval supplies the field's type without needing a tProjectVar, so the check shares
            // every rule with SetPassedVariableText.
            valueOfText<Value>(text);
        },
        f->field);
    return true;
}
