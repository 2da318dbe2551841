#include "foundation/project_vars/passed_variable_block.h"

#include "foundation/project_vars/project_var.h"
#include "platform/text/text_encoding.h"

#include <QtEndian>

#include <cstring>
#include <variant>

namespace {

using FieldRef = std::variant<bool tProjectVar::*, SmallInt tProjectVar::*, qint32 tProjectVar::*,
    double tProjectVar::*, QString tProjectVar::*>;

struct BlockField {
    int offset;
    FieldRef field;
};

// clang-format off
const BlockField kBlockFields[] = {
    {0, &tProjectVar::Passed},
    {1, &tProjectVar::PgmNameWoExe},
    {257, &tProjectVar::SubSystemName},
    {513, &tProjectVar::UserId},
    {769, &tProjectVar::AuthStr},
    {1025, &tProjectVar::UserFirstName},
    {1281, &tProjectVar::UserLastName},
    // 1537: the place of ExePath, not carried
    {1793, &tProjectVar::DataPath},
    {2050, &tProjectVar::SchStartDow},
    {2052, &tProjectVar::WeeksInSch},
    {2054, &tProjectVar::SchEditCutOffHrs},
    {2056, &tProjectVar::DaysInSch},
    {2058, &tProjectVar::TimeInclusiveHrsCalc},
    {2059, &tProjectVar::ShiftEndCutoff},
    {2060, &tProjectVar::PostShiftsCanOverlap},
    {2061, &tProjectVar::MilitaryTimeFormat},
    {2062, &tProjectVar::ActualScheduleCanCrossoverWeek},
    {2063, &tProjectVar::ScheduleRotationEnabled},
    {2064, &tProjectVar::ScheduleFuturePlanningEnabled},
    {2065, &tProjectVar::SchedulerActSchLogChanges},
    {2066, &tProjectVar::SchedulerSingleDisplay},
    {2072, &tProjectVar::PayrollMaxRegHrs},
    {2080, &tProjectVar::PayrollMaxRegHrsDays},
    {2088, &tProjectVar::PayrollOvertimeFactor},
    {2096, &tProjectVar::PayrollHolidayFactor},
    {2104, &tProjectVar::PayrollHolidayOvertimeFactor},
    {2112, &tProjectVar::PayrollOvertimeMethod},
    {2114, &tProjectVar::PayrollHolidayMethod},
    {2116, &tProjectVar::PayrollHolidayOvertimeMethod},
    {2120, &tProjectVar::BillingMaxRegHrs},
    {2128, &tProjectVar::BillingMaxRegHrsDays},
    {2136, &tProjectVar::BillingOvertimeFactor},
    {2144, &tProjectVar::BillingHolidayFactor},
    {2152, &tProjectVar::BillingHolidayOvertimeFactor},
    {2160, &tProjectVar::PaymentTermsEnabled},
    {2162, &tProjectVar::BillingOvertimeMethod},
    {2164, &tProjectVar::BillingHolidayMethod},
    {2166, &tProjectVar::BillingHolidayOvertimeMethod},
    {2168, &tProjectVar::InvPrintCopyNoting},
    {2169, &tProjectVar::PCSEnabled},
    {2170, &tProjectVar::PCSGridRefreshRateSecs},
    {2172, &tProjectVar::TimeZonesEnabled},
    {2176, &tProjectVar::DispatchTimeZone},
    {2180, &tProjectVar::DaylightSavingRegion},
    {2184, &tProjectVar::BranchesEnabled},
    {2185, &tProjectVar::BranchLoginEnabled},
    {2186, &tProjectVar::CityLabel},
    {2442, &tProjectVar::StateLabel},
    {2698, &tProjectVar::ZipEnabled},
    {2699, &tProjectVar::ZipLabel},
    {2955, &tProjectVar::SSNLabel},
    {3211, &tProjectVar::OtherEmpIdLabel},
    {3467, &tProjectVar::EqOpClsLabel},
    {3723, &tProjectVar::EqOpClsName},
    {3979, &tProjectVar::TaxesEnabled},
    {3980, &tProjectVar::Tax2Enabled},
    {3982, &tProjectVar::Country},
    {3984, &tProjectVar::Region},
    {3986, &tProjectVar::AccPacIntegEnabled},
    {3987, &tProjectVar::QuickBooksIntegEnabled},
    {3988, &tProjectVar::EnableEmailOfReports},
    {3989, &tProjectVar::PassedString1},
    {4246, &tProjectVar::PassedSmallInt1},
    {4248, &tProjectVar::PassedLongInt1},
    {4252, &tProjectVar::LoginBrnId},
    {4256, &tProjectVar::LoginBrnName},
    {4512, &tProjectVar::CompanyName1},
    {4768, &tProjectVar::CompanyName2},
    {5024, &tProjectVar::Address1},
    {5280, &tProjectVar::Address2},
    {5536, &tProjectVar::Address3},
    {5792, &tProjectVar::Address4},
    {6048, &tProjectVar::Telephone1},
    {6304, &tProjectVar::Fax1},
    // 6560: reserved
    {6816, &tProjectVar::Version},
    {7072, &tProjectVar::UpdateNo},
    // 7328 to the end: reserved
};
// clang-format on

constexpr int kShortTextMax = 255;

// A short text: its length byte, then its characters in Windows-1252 (one byte each).
void putText(char* slot, const QString& text)
{
    const QByteArray bytes = encodeWindows1252(
        QStringView(text).left(std::min<qsizetype>(text.size(), kShortTextMax)));
    slot[0] = static_cast<char>(bytes.size());
    std::memcpy(slot + 1, bytes.constData(), std::size_t(bytes.size()));
}

QString takeText(const char* slot)
{
    return decodeWindows1252(QByteArrayView(slot + 1, static_cast<unsigned char>(slot[0])));
}

} // namespace

QByteArray EncodePassedVariables(const tProjectVar& vars)
{
    QByteArray image(kPassedVariableBlockSize, '\0');
    char* block = image.data();
    for (const BlockField& f : kBlockFields) {
        char* at = block + f.offset;
        std::visit(
            [&](auto member) {
                const auto& value = vars.*member;
                using T = std::decay_t<decltype(value)>;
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
    QByteArray block = image.left(kPassedVariableBlockSize);
    block.resize(kPassedVariableBlockSize, '\0');
    const char* data = block.constData();
    for (const BlockField& f : kBlockFields) {
        const char* at = data + f.offset;
        std::visit(
            [&](auto member) {
                auto& value = vars.*member;
                using T = std::decay_t<decltype(value)>;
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
