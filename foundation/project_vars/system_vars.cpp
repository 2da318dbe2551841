// The system setup ini (VyxSys.ini) and Version.ini of the project variables, with the rules that
// the setup values must pass.
#include "foundation/project_vars/field_ref.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/number_routines.h"
#include "foundation/startup/module_end.h"
#include "platform/files/file_system.h"
#include "platform/ini/ini_file.h"
#include "platform/text/number_format.h"

#include <cmath>
#include <variant>

namespace {

// Longest text kept from the ini files: Text keys and both version values are cut to this many
// characters with left().
constexpr int kShortTextMax = 255;

// How a key is read and written:
// - Flag: a whole number, 0 false and any other true; missing or not a number gives the default;
//   written "1" or "0".
// - StrictInt, Decimal: the text (or the default when the key is missing) must convert, else the
//   conversion error; an empty value is no number.
// - LenientInt: 0 when the text is not a whole number.
// - Text: as read, cut to 255 characters.
// Values for small-integer fields must fit 16 bits (ERangeError otherwise).
enum class Kind { Flag, StrictInt, Decimal, LenientInt, Text };

using FieldRef = ProjectVarField;

// One ini key of the setup file, bound to the tProjectVar member it fills. The variant in field
// must hold the member type its kind reads into (bool for Flag, SmallInt or qint32 for the integer
// kinds, double for Decimal, QString for Text), because readKey reaches it with std::get, which
// throws std::bad_variant_access on any other alternative. The table's order is the order of
// reading and, apart from [Labels], of writing.
struct SetupKey {
    const char* section;
    const char* key;
    Kind kind;
    // Only the first character counts for flags; LenientInt keys do not consult this text and
    // default to 0.
    const char* fallback; // flags: "1" or "0"
    FieldRef field;
};

using K = Kind;
using P = tProjectVar;

// In reading order.
// clang-format off
const SetupKey kSetupKeys[] = {
    {"SCHEDULE", "StartDayOfWeek", K::StrictInt, "0", &P::SchStartDow},
    {"SCHEDULE", "WeeksInSchedule", K::StrictInt, "0", &P::WeeksInSch},
    {"SCHEDULE", "EditingCutoffHrs", K::StrictInt, "0", &P::SchEditCutOffHrs},
    {"SCHEDULE", "TimeInclusiveHrsCalc", K::Flag, "0", &P::TimeInclusiveHrsCalc},
    {"SCHEDULE", "ShiftEndCutoff", K::Flag, "0", &P::ShiftEndCutoff},
    {"SCHEDULE", "PostShiftsCanOverlap", K::Flag, "0", &P::PostShiftsCanOverlap},
    {"SCHEDULE", "MilitaryTimeFormat", K::Flag, "1", &P::MilitaryTimeFormat},
    {"SCHEDULE", "ActualScheduleCanCrossoverWeek", K::Flag, "1", &P::ActualScheduleCanCrossoverWeek},
    {"SCHEDULE", "ScheduleRotationEnabled", K::Flag, "0", &P::ScheduleRotationEnabled},
    {"SCHEDULE", "ScheduleFuturePlanningEnabled", K::Flag, "0", &P::ScheduleFuturePlanningEnabled},
    {"PAYROLL", "MaxRegHrs", K::Decimal, "0.00", &P::PayrollMaxRegHrs},
    {"PAYROLL", "MaxRegHrsDays", K::StrictInt, "0", &P::PayrollMaxRegHrsDays},
    {"PAYROLL", "OvertimeFactor", K::Decimal, "0.00", &P::PayrollOvertimeFactor},
    {"PAYROLL", "HolidayFactor", K::Decimal, "0.00", &P::PayrollHolidayFactor},
    {"PAYROLL", "HolidayOvertimeFactor", K::Decimal, "0.00", &P::PayrollHolidayOvertimeFactor},
    {"BILLING", "MaxRegHrs", K::Decimal, "0.00", &P::BillingMaxRegHrs},
    {"BILLING", "MaxRegHrsDays", K::StrictInt, "0", &P::BillingMaxRegHrsDays},
    {"BILLING", "OvertimeFactor", K::Decimal, "0.00", &P::BillingOvertimeFactor},
    {"BILLING", "HolidayFactor", K::Decimal, "0.00", &P::BillingHolidayFactor},
    {"BILLING", "HolidayOvertimeFactor", K::Decimal, "0.00", &P::BillingHolidayOvertimeFactor},
    {"BILLING", "PaymentTermsEnabled", K::Flag, "1", &P::PaymentTermsEnabled},
    {"Invoicing", "InvPrintCopyNoting", K::Flag, "0", &P::InvPrintCopyNoting},
    {"PhoneCallInSystem", "Enabled", K::Flag, "0", &P::PCSEnabled},
    {"PhoneCallInSystem", "GridRefreshRateSecs", K::StrictInt, "5", &P::PCSGridRefreshRateSecs},
    {"TimeZones", "Enabled", K::Flag, "0", &P::TimeZonesEnabled},
    {"TimeZones", "DispatchTimeZone", K::StrictInt, "0", &P::DispatchTimeZone},
    {"TimeZones", "DaylightSavingRegion", K::LenientInt, "0", &P::DaylightSavingRegion},
    {"Branches", "Enabled", K::Flag, "0", &P::BranchesEnabled},
    {"Branches", "BranchLoginEnabled", K::Flag, "0", &P::BranchLoginEnabled},
    {"Labels", "CityLabel", K::Text, "City", &P::CityLabel},
    {"Labels", "StateLabel", K::Text, "State", &P::StateLabel},
    {"Labels", "ZipEnabled", K::Flag, "1", &P::ZipEnabled},
    {"Labels", "ZipLabel", K::Text, "Zip", &P::ZipLabel},
    {"Labels", "SSNLabel", K::Text, "SSN", &P::SSNLabel},
    {"Labels", "OtherEmpIdLabel", K::Text, "Other Id", &P::OtherEmpIdLabel},
    {"Labels", "EqOpClsLabel", K::Text, "Eq Op Class", &P::EqOpClsLabel},
    {"Labels", "EqOpClsName", K::Text, "Equal Opertunity Class", &P::EqOpClsName},
    {"Taxes", "TaxesEnabled", K::Flag, "1", &P::TaxesEnabled},
    {"Taxes", "Tax2Enabled", K::Flag, "0", &P::Tax2Enabled},
    {"Region", "Country", K::LenientInt, "0", &P::Country},
    {"Region", "Region", K::LenientInt, "0", &P::Region},
    {"PAYROLL", "PayrollOvertimeMethod", K::LenientInt, "0", &P::PayrollOvertimeMethod},
    {"PAYROLL", "PayrollHolidayMethod", K::LenientInt, "0", &P::PayrollHolidayMethod},
    {"PAYROLL", "PayrollHolidayOvertimeMethod", K::LenientInt, "0", &P::PayrollHolidayOvertimeMethod},
    {"BILLING", "BillingOvertimeMethod", K::LenientInt, "0", &P::BillingOvertimeMethod},
    {"BILLING", "BillingHolidayMethod", K::LenientInt, "0", &P::BillingHolidayMethod},
    {"BILLING", "BillingHolidayOvertimeMethod", K::LenientInt, "0", &P::BillingHolidayOvertimeMethod},
    {"Accounting", "AccPacIntegEnabled", K::Flag, "0", &P::AccPacIntegEnabled},
    {"Accounting", "QuickBooksIntegEnabled", K::Flag, "0", &P::QuickBooksIntegEnabled},
    {"Scheduler", "ActSchLogChanges", K::Flag, "0", &P::SchedulerActSchLogChanges},
    {"Scheduler", "SingleDisplay", K::Flag, "0", &P::SchedulerSingleDisplay},
    {"Eamil", "EnableEmailOfReports", K::Flag, "0", &P::EnableEmailOfReports},
};
// The [Labels] keys are written in this order, in the place of the first of them.
const char* const kLabelsWriteOrder[] = {"StateLabel", "ZipLabel", "SSNLabel", "ZipEnabled",
    "CityLabel", "OtherEmpIdLabel", "EqOpClsLabel", "EqOpClsName"};
// clang-format on

const QString kRunSetup = QStringLiteral("\rRun setup to reinstall the program correctly.");

// The table's section, key and fallback texts are plain ASCII literals, taken over byte for byte.
QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// Stores a whole number in an integer field, checking the 16-bit range of small-integer fields.
void storeInteger(tProjectVar& vars, const FieldRef& field, long long value)
{
    // Small-integer members go through toSmallInt, which holds them to 16 bits, so 70000 read into
    // such a field raises ERangeError instead of wrapping. Any other integer member must be the
    // qint32 alternative and goes through checkedCast.
    if (auto small = std::get_if<SmallInt tProjectVar::*>(&field))
        vars.** small = toSmallInt(value);
    else
        vars.*std::get<qint32 tProjectVar::*>(field) = checkedCast<qint32>(value);
}

// Reads one key into its member according to its kind. A conversion or range error propagates out
// of the loop in LoadFromSystemVars at this key, with the members read before it already set.
void readKey(tProjectVar& vars, const IniFile& ini, const SetupKey& k)
{
    const QString section = latin(k.section);
    const QString key = latin(k.key);
    switch (k.kind) {
    case Kind::Flag:
        // The default comes from the first character of fallback, so "1" gives true and "0" false.
        vars.*std::get<bool tProjectVar::*>(k.field)
            = ini.readBool(section, key, k.fallback[0] == '1');
        break;
    case Kind::StrictInt:
        // The fallback also passes through strToInt, so the table's "5" for GridRefreshRateSecs is
        // converted the same way as a value read from the file.
        storeInteger(vars, k.field, strToInt(ini.readString(section, key, latin(k.fallback))));
        break;
    case Kind::LenientInt:
        // The fallback text is not consulted; readInteger supplies 0 for a missing or unreadable
        // value.
        storeInteger(vars, k.field, ini.readInteger(section, key, 0));
        break;
    case Kind::Decimal:
        vars.*std::get<double tProjectVar::*>(k.field)
            = strToFloat(ini.readString(section, key, latin(k.fallback)));
        break;
    case Kind::Text:
        vars.*std::get<QString tProjectVar::*>(k.field)
            = ini.readString(section, key, latin(k.fallback)).left(kShortTextMax);
        break;
    }
}

// Finds the table row of a [Labels] key by name, for writing in kLabelsWriteOrder. Every name in
// that list must be a Labels key of kSetupKeys, because a name missing from the table falls
// through to Q_UNREACHABLE.
const SetupKey& labelsKey(const char* key)
{
    for (const SetupKey& k : kSetupKeys)
        if (qstrcmp(k.section, "Labels") == 0 && qstrcmp(k.key, key) == 0)
            return k;
    Q_UNREACHABLE();
}

// A decimal rule is broken below the limit, and by a value that is no finite number ("nan",
// "inf"), which would pass a plain comparison.
bool below(double value, double limit)
{
    // For example, below(0.005, 0.01) and below(NaN, 1) are true, while below(1.0, 1) is false, so
    // a factor of exactly 1 passes.
    return !std::isfinite(value) || value < limit;
}

} // namespace

// Reads the setup ini, then the version ini, then the sys info file, in that order regardless of
// the parameter order. The first two loads end with their own checks on what they read.
void tProjectVar::LoadFromSystemFiles(const QString& SystemVarsIniFileName,
    const QString& SysInfoFileName, const QString& VersionVarsIniFileName)
{
    LoadFromSystemVars(SystemVarsIniFileName);
    LoadFromVersionVars(VersionVarsIniFileName);
    LoadFromSysInfoFile(SysInfoFileName);
}

// Runs the three checks with one message text, system setup rules first. The first broken setup
// rule is reported through ShowInvalidVariable.
void tProjectVar::EditCheck(const QString& msg)
{
    EditCheckSystemVars(msg);
    EditCheckVersionVars(msg);
    EditCheckSysInfo(msg);
}

void tProjectVar::LoadFromSystemVars(const QString& SystemVarsIniFileName)
{
    // The file must exist beforehand. A missing one is reported by EndModuleFileMissing with the
    // file name, rather than being read as a file of defaults.
    if (!FileSystem::current().exists(SystemVarsIniFileName))
        EndModuleFileMissing(QStringLiteral("System Variables\rini file:"), SystemVarsIniFileName);
    const IniFile ini(SystemVarsIniFileName);
    // Keys are read in table order, and the BranchLoginEnabled step below depends on it:
    // BranchesEnabled comes earlier in kSetupKeys, so it already holds the file's value.
    for (const SetupKey& k : kSetupKeys) {
        readKey(*this, ini, k);
        // Once the login flag is read, it is forced off when branches are off. On every load,
        // whatever the flag, the login branch is reset to 0 with the all-branches name.
        if (k.field == FieldRef(&P::BranchLoginEnabled)) {
            if (!BranchesEnabled)
                BranchLoginEnabled = false;
            LoginBrnId = 0;
            LoginBrnName = QStringLiteral("All Branches Selection rights");
        }
    }
    // DaysInSch is not an ini key but is derived: 2 weeks give 14 days. The 7LL keeps the product
    // in 64 bits so toSmallInt sees the true value, and the "Days in Schedule" rule tests this
    // same relation.
    DaysInSch = toSmallInt(7LL * WeeksInSch);
    // The check runs only after every key is read, and its message names the file the values came
    // from. The leading \r puts that text on a new line after "was".
    EditCheckSystemVars(
        QStringLiteral("\rRead from system setup ini file: ") + SystemVarsIniFileName);
}

void tProjectVar::SaveToSystemVars(const QString& SystemVarsIniFileName)
{
    if (!FileSystem::current().exists(SystemVarsIniFileName))
        EndModuleFileMissing(QStringLiteral("System Variables\rini file:"), SystemVarsIniFileName);
    IniFile ini(SystemVarsIniFileName);
    // Writes one row as the member's text from ProjectVarFieldText; the kind plays no part in
    // writing.
    auto write = [&](const SetupKey& k) {
        ini.writeString(latin(k.section), latin(k.key), ProjectVarFieldText(*this, k.field));
    };
    bool labelsWritten = false;
    // Rows keep table order, except that the whole [Labels] block is written in kLabelsWriteOrder
    // when its first row (CityLabel) is reached. The later Labels rows, wherever they stand, are
    // then skipped because labelsWritten is set.
    for (const SetupKey& k : kSetupKeys) {
        if (qstrcmp(k.section, "Labels") != 0) {
            write(k);
        } else if (!labelsWritten) {
            for (const char* key : kLabelsWriteOrder)
                write(labelsKey(key));
            labelsWritten = true;
        }
    }
    // Recomputed as on loading, so a changed WeeksInSch is matched before the check. The check
    // comes after the keys are written, so the file already holds the values it judges.
    DaysInSch = toSmallInt(7LL * WeeksInSch);
    EditCheckSystemVars(
        QStringLiteral("\rSaved to system setup .INI file: ") + SystemVarsIniFileName);
}

void tProjectVar::EditCheckSystemVars(const QString& msg)
{
    // Empty when every rule holds; otherwise the name of the first broken rule.
    const QString name = GetEditCheckSystemVarsMsg();
    if (!name.isEmpty())
        ShowInvalidVariable(name, msg);
}

QString tProjectVar::GetEditCheckSystemVarsMsg() const
{
    // Every condition is evaluated when the array is built, but only the first broken one in this
    // order is reported. With the table's defaults SchStartDow is 0, so a file missing every key
    // reports "Schedule Start Day". With SchStartDow 3 and WeeksInSch 0, the report is "Weeks in
    // Schedule".
    const struct {
        bool broken;
        const char* name;
    } rules[] = {
        { SchStartDow == 0, "Schedule Start Day" },
        { WeeksInSch < 1, "Weeks in Schedule" },
        { DaysInSch != 7 * WeeksInSch, "Days in Schedule" },
        { below(PayrollMaxRegHrs, 0.01), "Payroll Max Regular Hrs" },
        { PayrollMaxRegHrsDays < 1, "Days for Payroll Max Regular Hrs" },
        { below(PayrollOvertimeFactor, 1), "Payroll Overtime Factor" },
        { below(PayrollHolidayFactor, 1), "Payroll Holiday Factor" },
        { below(PayrollHolidayOvertimeFactor, 1), "Payroll Holiday Overtime Factor" },
        { below(BillingMaxRegHrs, 0.01), "Billing Max Regular Hrs" },
        { BillingMaxRegHrsDays < 1, "Days for Billing Max Regular Hrs" },
        { below(BillingOvertimeFactor, 1), "Billing Overtime Factor" },
        { below(BillingHolidayFactor, 1), "Billing Holiday Factor" },
        { below(BillingHolidayOvertimeFactor, 1), "Billing Holiday Overtime Factor" },
        { TimeZonesEnabled && DispatchTimeZone == 0, "Dispatch Time Zone" },
        { !IsFlagText(QString::number(DaylightSavingRegion)), "Daylight Saving Region" },
        { TimeZonesEnabled && DaylightSavingRegion != 0,
            "Daylight Saving Region must be zero when timezones is enabled" },
    };
    // The DaylightSavingRegion rule passes only for 0 and 1, the values whose decimal text
    // IsFlagText accepts. With time zones enabled, only 0 passes.
    for (const auto& rule : rules)
        if (rule.broken)
            return latin(rule.name);
    return {};
}

void tProjectVar::ShowInvalidVariable(const QString& name, const QString& msg)
{
    // The text reads "Invalid <name> variable.", then a line break, then "Error occured when the
    // variable was" followed by msg, then kMustBeResolved on its own line. Callers start msg with
    // \r, so the file name also gets its own line.
    EndModuleWithMessage(QStringLiteral("Invalid ") + name + QStringLiteral(" variable.\r")
            + QStringLiteral("Error occured when the variable was ") + msg + QLatin1Char('\r')
            + latin(kMustBeResolved),
        StartupCursor::Normal);
}

// Both version values fall back to "Error Reading" when their key is missing, so a file without
// [VERSION] still loads.
void tProjectVar::LoadFromVersionVars(const QString& VersionVarsIniFileName)
{
    if (!FileSystem::current().exists(VersionVarsIniFileName))
        EndModuleFileMissing(QStringLiteral("Version\rini file:"), VersionVarsIniFileName);
    const IniFile ini(VersionVarsIniFileName);
    const QString fallback = QStringLiteral("Error Reading");
    Version = ini.readString(QStringLiteral("VERSION"), QStringLiteral("VersionNo"), fallback)
                  .left(kShortTextMax);
    UpdateNo = ini.readString(QStringLiteral("VERSION"), QStringLiteral("UpdateNo"), fallback)
                   .left(kShortTextMax);
    EditCheckVersionVars(
        QStringLiteral("\rRead from system Version ini file: ") + VersionVarsIniFileName);
}

void tProjectVar::EditCheckVersionVars(const QString&)
{
}

void tProjectVar::EditCheckSysInfo(const QString&)
{
}
