// The system setup ini (VyxSys.ini) and Version.ini: every kind of key, the rules in their order,
// the errors of values that do not convert or fit, and the writer.
#include "foundation/project_vars/passed_variable_block.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/module_end.h"
#include "platform/app/application.h"
#include "support/scripted_prompts.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The endings of the expected prompts: kResolve closes an invalid-variable prompt and kRunSetup
// closes a missing-file prompt. The prompts use '\r' as their line break, so each ending starts
// with one.
const char* const kResolve = "\r.. This problem must be resolved before using the system !!!";
const char* const kRunSetup = "\rRun setup to reinstall the program correctly.";

// An ini file written from "SECTION/Key" -> value pairs.
using IniValues = QMap<QString, QString>;

// Values under which every rule passes.
const IniValues kValid{ { "SCHEDULE/StartDayOfWeek", "3" }, { "SCHEDULE/WeeksInSchedule", "2" },
    { "PAYROLL/MaxRegHrs", "40" }, { "PAYROLL/MaxRegHrsDays", "7" },
    { "PAYROLL/OvertimeFactor", "1.5" }, { "PAYROLL/HolidayFactor", "1.5" },
    { "PAYROLL/HolidayOvertimeFactor", "2" }, { "BILLING/MaxRegHrs", "40" },
    { "BILLING/MaxRegHrsDays", "7" }, { "BILLING/OvertimeFactor", "1.5" },
    { "BILLING/HolidayFactor", "1.5" }, { "BILLING/HolidayOvertimeFactor", "2" } };

// Groups the keys by the text before the first slash and writes one "[SECTION]" header followed by
// "Key=value" lines. QMap keeps its keys sorted, so sections and keys come out in sorted order.
// For example, {"PAYROLL/MaxRegHrs": "40", "PAYROLL/OvertimeFactor": "1.5"} gives
// "[PAYROLL]\nMaxRegHrs=40\nOvertimeFactor=1.5\n". An empty map truncates the file to nothing.
void writeIni(const QString& fileName, const IniValues& values)
{
    QMap<QString, QStringList> sections;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const qsizetype slash = it.key().indexOf('/');
        sections[it.key().left(slash)].append(it.key().mid(slash + 1) + '=' + it.value());
    }
    QString text;
    for (auto it = sections.begin(); it != sections.end(); ++it)
        text += '[' + it.key() + "]\n" + it.value().join('\n') + '\n';
    QFile file(fileName);
    // A failed open records a fatal failure but returns only from this helper, so the calling test
    // goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// The values are taken by copy, so kValid is never changed. Each change replaces a key or adds a
// new one, which lets a case override a single key on top of the valid set.
IniValues with(IniValues values, const IniValues& changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        values[it.key()] = it.value();
    return values;
}

// Marks which way LoadFromSystemVars ended: it returned, it unwound the module after a broken
// rule, or it threw a conversion error or a range error.
enum class Outcome { Passes, BrokenRule, ConvertError, RangeError };

struct SetupCase {
    const char* name;
    IniValues values;
    Outcome outcome;
    // The broken rule's name, or the error message.
    QString detail;
    // Fields read, by name, as PassedVariableText shows them.
    QMap<QString, QString> fields;
};

// The prompt a broken rule must show while reading. It names the rule, says the variable was read
// from the setup ini, and ends with the file path and kResolve. The writer's prompt at the end of
// this file differs only in its "Saved to" wording.
QString invalidVariable(const QString& name, const QString& file)
{
    return "Invalid " + name + " variable.\rError occured when the variable was "
        + "\rRead from system setup ini file: " + file + kResolve;
}

class SetupFiles : public ::testing::Test {
protected:
    // A broken rule or a missing file sets the terminated flag on the shared Application instance
    // (MissingFilesEndTheModuleWithTheirMessage checks it). Without this reset, the flag would
    // still be set when the next test starts.
    void TearDown() override { Application::instance().resetTerminated(); }

    QString file(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
    // Collects the texts of the prompts the code under test shows, through shownTexts(). The tests
    // clear it before each case, so it holds only that case's prompts.
    ScopedScriptedPrompts prompts_;
};

TEST_F(SetupFiles, SystemSetupIniCases)
{
    // Each case replaces the whole ini. "no keys at all" shows that Schedule Start Day is checked
    // first, and "first broken rule wins" shows that checking stops at the first rule broken. In
    // "valid values", 2 weeks give DaysInSch 14 (2 × 7). The range cases go past 16 bits:
    // StartDayOfWeek 40000, Region 70000, and 5000 weeks giving 35000 days, all above 32767.
    // Lenient integers read non-numbers as 0, while strict ones throw even on an empty value. Flag
    // keys that do not read as whole numbers keep their defaults.
    const SetupCase cases[] = {
        { "no keys at all", {}, Outcome::BrokenRule, "Schedule Start Day", {} },
        { "valid values", kValid, Outcome::Passes, {},
            { { "SchStartDow", "3" }, { "WeeksInSch", "2" }, { "DaysInSch", "14" },
                { "PayrollOvertimeFactor", "1.5" }, { "PCSGridRefreshRateSecs", "5" },
                { "MilitaryTimeFormat", "1" }, { "ActualScheduleCanCrossoverWeek", "1" },
                { "PaymentTermsEnabled", "1" }, { "ZipEnabled", "1" }, { "TaxesEnabled", "1" },
                { "Tax2Enabled", "0" }, { "CityLabel", "City" },
                { "EqOpClsName", "Equal Opertunity Class" }, { "LoginBrnId", "0" },
                { "LoginBrnName", "All Branches Selection rights" } } },
        { "first broken rule wins",
            with(kValid,
                { { "SCHEDULE/StartDayOfWeek", "0" }, { "SCHEDULE/WeeksInSchedule", "0" } }),
            Outcome::BrokenRule, "Schedule Start Day", {} },
        { "start day is only tested against 0",
            with(kValid, { { "SCHEDULE/StartDayOfWeek", "-3" } }), Outcome::Passes, {},
            { { "SchStartDow", "-3" } } },
        { "no weeks", with(kValid, { { "SCHEDULE/WeeksInSchedule", "0" } }), Outcome::BrokenRule,
            "Weeks in Schedule", {} },
        { "max regular hours at the limit", with(kValid, { { "PAYROLL/MaxRegHrs", "0.01" } }),
            Outcome::Passes, {}, { { "PayrollMaxRegHrs", "0.01" } } },
        { "max regular hours below the limit", with(kValid, { { "PAYROLL/MaxRegHrs", "0.009" } }),
            Outcome::BrokenRule, "Payroll Max Regular Hrs", {} },
        { "factor of one", with(kValid, { { "BILLING/OvertimeFactor", "1" } }), Outcome::Passes, {},
            {} },
        { "factor below one", with(kValid, { { "PAYROLL/OvertimeFactor", "0.99" } }),
            Outcome::BrokenRule, "Payroll Overtime Factor", {} },
        { "hours that are not a number", with(kValid, { { "BILLING/MaxRegHrs", "nan" } }),
            Outcome::BrokenRule, "Billing Max Regular Hrs", {} },
        { "infinite factor", with(kValid, { { "BILLING/HolidayFactor", "inf" } }),
            Outcome::BrokenRule, "Billing Holiday Factor", {} },
        { "factor that is not a number",
            with(kValid, { { "PAYROLL/HolidayOvertimeFactor", "NAN" } }), Outcome::BrokenRule,
            "Payroll Holiday Overtime Factor", {} },
        { "no days for billing hours", with(kValid, { { "BILLING/MaxRegHrsDays", "0" } }),
            Outcome::BrokenRule, "Days for Billing Max Regular Hrs", {} },
        { "time zones without a dispatch zone", with(kValid, { { "TimeZones/Enabled", "1" } }),
            Outcome::BrokenRule, "Dispatch Time Zone", {} },
        { "time zones with daylight saving",
            with(kValid,
                { { "TimeZones/Enabled", "1" }, { "TimeZones/DispatchTimeZone", "5" },
                    { "TimeZones/DaylightSavingRegion", "1" } }),
            Outcome::BrokenRule, "Daylight Saving Region must be zero when timezones is enabled",
            {} },
        { "daylight saving without time zones",
            with(kValid, { { "TimeZones/DaylightSavingRegion", "1" } }), Outcome::Passes, {},
            { { "DaylightSavingRegion", "1" } } },
        { "daylight saving region out of the flags",
            with(kValid, { { "TimeZones/DaylightSavingRegion", "2" } }), Outcome::BrokenRule,
            "Daylight Saving Region", {} },
        { "lenient integer that is no number",
            with(
                kValid, { { "TimeZones/DaylightSavingRegion", "abc" }, { "Region/Country", "x" } }),
            Outcome::Passes, {}, { { "DaylightSavingRegion", "0" }, { "Country", "0" } } },
        { "strict integer that is no number",
            with(kValid, { { "SCHEDULE/WeeksInSchedule", "abc" } }), Outcome::ConvertError,
            "'abc' is not a valid integer value", {} },
        { "strict integer present but empty", with(kValid, { { "SCHEDULE/EditingCutoffHrs", "" } }),
            Outcome::ConvertError, "'' is not a valid integer value", {} },
        { "decimal that is no number", with(kValid, { { "PAYROLL/MaxRegHrs", "40,5" } }),
            Outcome::ConvertError, "'40,5' is not a valid floating point value", {} },
        { "small integer beyond 16 bits", with(kValid, { { "SCHEDULE/StartDayOfWeek", "40000" } }),
            Outcome::RangeError, {}, {} },
        { "lenient small integer beyond 16 bits", with(kValid, { { "Region/Region", "70000" } }),
            Outcome::RangeError, {}, {} },
        { "days in schedule beyond 16 bits",
            with(kValid, { { "SCHEDULE/WeeksInSchedule", "5000" } }), Outcome::RangeError, {}, {} },
        { "branch login needs branches",
            with(kValid, { { "Branches/Enabled", "0" }, { "Branches/BranchLoginEnabled", "1" } }),
            Outcome::Passes, {}, { { "BranchLoginEnabled", "0" } } },
        { "branch login with branches",
            with(kValid, { { "Branches/Enabled", "1" }, { "Branches/BranchLoginEnabled", "1" } }),
            Outcome::Passes, {}, { { "BranchesEnabled", "1" }, { "BranchLoginEnabled", "1" } } },
        { "flag that is not a number keeps its default",
            with(kValid, { { "Labels/ZipEnabled", "yes" }, { "Taxes/Tax2Enabled", "yes" } }),
            Outcome::Passes, {}, { { "ZipEnabled", "1" }, { "Tax2Enabled", "0" } } },
        { "flags read as whole numbers",
            with(kValid,
                { { "Labels/ZipEnabled", "0" }, { "Eamil/EnableEmailOfReports", "7" },
                    { "Scheduler/SingleDisplay", "$1" } }),
            Outcome::Passes, {},
            { { "ZipEnabled", "0" }, { "EnableEmailOfReports", "1" },
                { "SchedulerSingleDisplay", "1" } } },
        { "labels cut to 255 characters",
            with(kValid,
                { { "Labels/CityLabel", QString(300, 'c') }, { "Labels/SSNLabel", "SIN" } }),
            Outcome::Passes, {}, { { "CityLabel", QString(255, 'c') }, { "SSNLabel", "SIN" } } },
    };
    // Every case writes the same path. writeIni truncates the file, so nothing is left over from
    // the case before.
    const QString ini = file("VyxSys.ini");
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(ini, c.values);
        prompts_->clear();
        // A fresh object for each case, so the defaults that lenient keys and flags fall back to
        // are never values from an earlier case.
        tProjectVar vars;
        std::optional<Outcome> got;
        QString detail;
        try {
            vars.LoadFromSystemVars(ini);
            got = Outcome::Passes;
        } catch (const ModuleEndUnwind&) {
            got = Outcome::BrokenRule;
            detail = vars.GetEditCheckSystemVarsMsg();
            EXPECT_EQ(prompts_->shownTexts(), QStringList{ invalidVariable(detail, ini) });
        } catch (const EConvertError& e) {
            got = Outcome::ConvertError;
            detail = e.message();
        } catch (const ERangeError&) {
            got = Outcome::RangeError;
        }
        // ASSERT ends the test at the first wrong outcome, because the detail and field checks
        // only make sense for the expected path.
        ASSERT_EQ(got, c.outcome);
        // Passing and range-error cases leave the detail empty, and so does their table entry.
        EXPECT_EQ(detail, c.detail);
        // Conversion and range errors come out as exceptions only, with no prompt, just like a
        // passing read.
        if (c.outcome != Outcome::BrokenRule) {
            EXPECT_TRUE(prompts_->shownTexts().isEmpty());
        }
        // Only the fields a case lists are compared. Each one is read back by name as the text
        // PassedVariableText gives.
        for (auto it = c.fields.begin(); it != c.fields.end(); ++it)
            EXPECT_EQ(PassedVariableText(vars, it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(SetupFiles, MissingFilesEndTheModuleWithTheirMessage)
{
    // Each case pairs a loader or writer with the start of its "Unable to locate" text. The full
    // prompt is that start, the path and kRunSetup.
    const struct {
        const char* name;
        std::function<void(tProjectVar&, const QString&)> load;
        const char* what;
    } cases[] = {
        { "setup ini", [](tProjectVar& v, const QString& f) { v.LoadFromSystemVars(f); },
            "System Variables\rini file:" },
        { "setup ini written", [](tProjectVar& v, const QString& f) { v.SaveToSystemVars(f); },
            "System Variables\rini file:" },
        { "version ini", [](tProjectVar& v, const QString& f) { v.LoadFromVersionVars(f); },
            "Version\rini file:" },
        { "system information", [](tProjectVar& v, const QString& f) { v.LoadFromSysInfoFile(f); },
            "System Information\rfile:" },
        { "system information written",
            [](tProjectVar& v, const QString& f) { v.SaveToSysInfoFile(f); },
            "System Information\rfile:" },
    };
    // This file is never created. The writers' cases show that saving to a missing file also ends
    // the module instead of creating it.
    const QString missing = file("missing.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts_->clear();
        tProjectVar vars;
        EXPECT_THROW(c.load(vars, missing), ModuleEndUnwind);
        EXPECT_EQ(prompts_->shownTexts(),
            QStringList{ "Unable to locate " + QString::fromLatin1(c.what) + missing + kRunSetup });
        // Ending the module also marks the application terminated. The flag is reset inside the
        // loop, so every case starts with it cleared.
        EXPECT_TRUE(Application::instance().terminated());
        EXPECT_FALSE(QFile::exists(missing));
        Application::instance().resetTerminated();
    }
}

// Only VersionNo is present, so UpdateNo takes its default "Error Reading", and a missing key
// shows no prompt.
TEST_F(SetupFiles, VersionIniKeysWithTheirDefault)
{
    const QString ini = file("Version.ini");
    tProjectVar vars;
    writeIni(ini, { { "VERSION/VersionNo", "7.0.12" } });
    vars.LoadFromVersionVars(ini);
    EXPECT_EQ(vars.Version, "7.0.12");
    EXPECT_EQ(vars.UpdateNo, "Error Reading");
    EXPECT_TRUE(prompts_->shownTexts().isEmpty());
}

// Every setup field survives the writer and the reader; the file holds what the suite's other
// modules read (flags as 1 and 0, the labels in the writer's order).
TEST_F(SetupFiles, SaveToSystemVarsRoundTrip)
{
    // The values sit on the edges the reader must keep: method fields at -32768 and 32767,
    // DispatchTimeZone at -2147483648, BillingMaxRegHrs at the 0.01 limit and a factor just above
    // 1.
    tProjectVar saved;
    const QMap<QString, QString> values{ { "SchStartDow", "6" }, { "WeeksInSch", "4" },
        { "SchEditCutOffHrs", "-12" }, { "TimeInclusiveHrsCalc", "1" },
        { "MilitaryTimeFormat", "0" }, { "ScheduleFuturePlanningEnabled", "1" },
        { "SchedulerActSchLogChanges", "1" }, { "PayrollMaxRegHrs", "37.75" },
        { "PayrollMaxRegHrsDays", "5" }, { "PayrollOvertimeFactor", "1.25" },
        { "PayrollHolidayFactor", "2.5" }, { "PayrollHolidayOvertimeFactor", "3.125" },
        { "PayrollOvertimeMethod", "2" }, { "PayrollHolidayMethod", "-1" },
        { "PayrollHolidayOvertimeMethod", "32767" }, { "BillingMaxRegHrs", "0.01" },
        { "BillingMaxRegHrsDays", "14" }, { "BillingOvertimeFactor", "1" },
        { "BillingHolidayFactor", "1.00000000000001" }, { "BillingHolidayOvertimeFactor", "12" },
        { "PaymentTermsEnabled", "0" }, { "BillingOvertimeMethod", "3" },
        { "BillingHolidayMethod", "-32768" }, { "BillingHolidayOvertimeMethod", "1" },
        { "InvPrintCopyNoting", "1" }, { "PCSEnabled", "1" }, { "PCSGridRefreshRateSecs", "30" },
        { "TimeZonesEnabled", "1" }, { "DispatchTimeZone", "-2147483648" },
        { "DaylightSavingRegion", "0" }, { "BranchesEnabled", "1" }, { "BranchLoginEnabled", "1" },
        { "CityLabel", "Town" }, { "StateLabel", "Province" }, { "ZipEnabled", "0" },
        { "ZipLabel", "Postal Code" }, { "SSNLabel", "SIN" }, { "OtherEmpIdLabel", "Badge" },
        { "EqOpClsLabel", "EEO" }, { "EqOpClsName", "Equal Opportunity" }, { "TaxesEnabled", "0" },
        { "Tax2Enabled", "1" }, { "Country", "2" }, { "Region", "9" },
        { "AccPacIntegEnabled", "1" }, { "QuickBooksIntegEnabled", "1" },
        { "SchedulerSingleDisplay", "1" }, { "EnableEmailOfReports", "1" } };
    // SetPassedVariableText returns false for a name it does not know. ASSERT stops there instead
    // of comparing a field that was never set.
    for (auto it = values.begin(); it != values.end(); ++it)
        ASSERT_TRUE(SetPassedVariableText(saved, it.key(), it.value()));
    const QString ini = file("VyxSys.ini");
    // The file must exist before saving, because SaveToSystemVars ends the module on a missing
    // file.
    writeIni(ini, {});
    saved.SaveToSystemVars(ini);
    // Saving derives DaysInSch from the weeks: 4 × 7 = 28.
    EXPECT_EQ(saved.DaysInSch, 28);

    tProjectVar loaded;
    loaded.LoadFromSystemVars(ini);
    for (auto it = values.begin(); it != values.end(); ++it)
        EXPECT_EQ(PassedVariableText(loaded, it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(prompts_->shownTexts().isEmpty());

    QFile text(ini);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // Carriage returns are removed, so the text checks do not depend on the writer's line ending.
    const QString content = QString::fromUtf8(text.readAll()).remove('\r');
    // The Labels keys appear in the writer's order, not sorted: StateLabel, ZipLabel, SSNLabel,
    // ZipEnabled, then CityLabel.
    EXPECT_TRUE(content.contains("[Labels]\nStateLabel=Province\nZipLabel=Postal Code\n"
                                 "SSNLabel=SIN\nZipEnabled=0\nCityLabel=Town\n"));
    EXPECT_TRUE(content.contains("[Eamil]\nEnableEmailOfReports=1"));
    // The LoginBrn fields are not written to the setup file.
    EXPECT_FALSE(content.contains("LoginBrn"));
}

// A default object breaks the first rule, Schedule Start Day. After writing, the writer checks
// what it wrote and shows the "Saved to system setup .INI file" form of the prompt.
TEST_F(SetupFiles, SaveToSystemVarsValidatesWhatItWrote)
{
    tProjectVar vars;
    const QString ini = file("VyxSys.ini");
    writeIni(ini, {});
    EXPECT_THROW(vars.SaveToSystemVars(ini), ModuleEndUnwind);
    EXPECT_EQ(prompts_->shownTexts(),
        QStringList{ "Invalid Schedule Start Day variable.\rError occured when the variable was "
                     "\rSaved to system setup .INI file: "
            + ini + kResolve });
}

} // namespace
