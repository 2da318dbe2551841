#pragma once

#include "platform/core/checked_int.h"

#include <QString>

#include <memory>

class TShareStr;

// The project variables of a module: the signed-on user and rights, the program and data folders,
// the suite's setup values, the company identity and the branch login. One instance, ProjectVar,
// is filled at start-up from the setup files or from the passed-variable block in shared memory,
// and is read field by field everywhere else. Texts are short texts of at most 255 characters.
//
// The field order is the order of the passed-variable block.
class tProjectVar {
public:
    // Opens (or creates) the passed-variable block in shared memory; raises on failure.
    tProjectVar();
    virtual ~tProjectVar();
    tProjectVar(const tProjectVar&) = delete;
    tProjectVar& operator=(const tProjectVar&) = delete;

    // Writes every carried field into the passed-variable block (and announces the write).
    void SavePvar();
    // Reads every carried field from the passed-variable block; ExePath is not touched.
    void CopyIn();

    // The setup files. A missing file, or a value that breaks a rule, shows its message and ends
    // the module (see foundation/startup/module_end.h); a strict number that does not convert
    // raises EConvertError, a value beyond a small-integer field ERangeError.

    // LoadFromSystemVars, LoadFromVersionVars, LoadFromSysInfoFile, in this order.
    void LoadFromSystemFiles(const QString& SystemVarsIniFileName, const QString& SysInfoFileName,
        const QString& VersionVarsIniFileName);
    // The three checks in order; `msg` is the context the invalid-variable message quotes.
    void EditCheck(const QString& msg);

    // Reads every key of the system setup ini (VyxSys.ini), then validates.
    void LoadFromSystemVars(const QString& SystemVarsIniFileName);
    // Writes every key of the system setup ini (which must exist), then validates.
    void SaveToSystemVars(const QString& SystemVarsIniFileName);
    void EditCheckSystemVars(const QString& msg);
    // The display name of the first variable that breaks a rule; empty when all pass.
    QString GetEditCheckSystemVarsMsg() const;

    // Version and UpdateNo from Version.ini.
    void LoadFromVersionVars(const QString& VersionVarsIniFileName);
    // No rule: everything is accepted.
    void EditCheckVersionVars(const QString& msg);

    // The company identity from the system information file (VyxInfo.sys). A file that cannot be
    // read or has the wrong size shows "Error # <n> Reading System Information" and start-up goes
    // on with the company fields as they were.
    void LoadFromSysInfoFile(const QString& SysInfoFileName);
    // Writes the company identity into the system information file, which must exist.
    void SaveToSysInfoFile(const QString& SysInfoFileName);
    // No rule: everything is accepted.
    void EditCheckSysInfo(const QString& msg);

    bool Passed = false;
    QString PgmNameWoExe;
    QString SubSystemName;
    QString UserId;
    QString AuthStr;
    QString UserFirstName;
    QString UserLastName;
    QString ExePath;
    QString DataPath;
    SmallInt SchStartDow = 0;
    SmallInt WeeksInSch = 0;
    SmallInt SchEditCutOffHrs = 0;
    SmallInt DaysInSch = 0;
    bool TimeInclusiveHrsCalc = false;
    bool ShiftEndCutoff = false;
    bool PostShiftsCanOverlap = false;
    bool MilitaryTimeFormat = false;
    bool ActualScheduleCanCrossoverWeek = false;
    bool ScheduleRotationEnabled = false;
    bool ScheduleFuturePlanningEnabled = false;
    bool SchedulerActSchLogChanges = false;
    bool SchedulerSingleDisplay = false;
    double PayrollMaxRegHrs = 0;
    SmallInt PayrollMaxRegHrsDays = 0;
    double PayrollOvertimeFactor = 0;
    double PayrollHolidayFactor = 0;
    double PayrollHolidayOvertimeFactor = 0;
    SmallInt PayrollOvertimeMethod = 0;
    SmallInt PayrollHolidayMethod = 0;
    SmallInt PayrollHolidayOvertimeMethod = 0;
    double BillingMaxRegHrs = 0;
    SmallInt BillingMaxRegHrsDays = 0;
    double BillingOvertimeFactor = 0;
    double BillingHolidayFactor = 0;
    double BillingHolidayOvertimeFactor = 0;
    bool PaymentTermsEnabled = false;
    SmallInt BillingOvertimeMethod = 0;
    SmallInt BillingHolidayMethod = 0;
    SmallInt BillingHolidayOvertimeMethod = 0;
    bool InvPrintCopyNoting = false;
    bool PCSEnabled = false;
    SmallInt PCSGridRefreshRateSecs = 0;
    bool TimeZonesEnabled = false;
    qint32 DispatchTimeZone = 0;
    qint32 DaylightSavingRegion = 0;
    bool BranchesEnabled = false;
    bool BranchLoginEnabled = false;
    QString CityLabel;
    QString StateLabel;
    bool ZipEnabled = false;
    QString ZipLabel;
    QString SSNLabel;
    QString OtherEmpIdLabel;
    QString EqOpClsLabel;
    QString EqOpClsName;
    bool TaxesEnabled = false;
    bool Tax2Enabled = false;
    SmallInt Country = 0;
    SmallInt Region = 0;
    bool AccPacIntegEnabled = false;
    bool QuickBooksIntegEnabled = false;
    bool EnableEmailOfReports = false;
    QString PassedString1;
    SmallInt PassedSmallInt1 = 0;
    qint32 PassedLongInt1 = 0;
    qint32 LoginBrnId = 0;
    QString LoginBrnName;
    QString CompanyName1;
    QString CompanyName2;
    QString Address1;
    QString Address2;
    QString Address3;
    QString Address4;
    QString Telephone1;
    QString Fax1;
    QString Version;
    QString UpdateNo;

private:
    std::unique_ptr<TShareStr> ShareStr;

    [[noreturn]] void ShowInvalidVariable(const QString& name, const QString& msg);
};

// The shared memory of the passed-variable block and its size in characters.
inline constexpr const char* kPassedVariableMemName = "VyxV7_Global_Variable_File.PVR";
inline constexpr int kPassedVariableBlockSize = 11936;
