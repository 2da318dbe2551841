// Corlith's main form clicked everywhere before its window was ever activated and after a first
// activation whose tax table failed to open: a run opens the tables it reads itself, so the runs
// go ahead on the criteria the form shows; nothing crashes, nothing is written, and the program
// still ends on the suite's close.
#include "programs/sales_report/corlith_form.h"
#include "programs/sales_report/corlith_program.h"
#include "support/report_programs/early_clicks.h"

#include <gtest/gtest.h>

namespace {

class CorlithEarlyClickTest : public ::testing::TestWithParam<EarlyClickCase> { };

TEST_P(CorlithEarlyClickTest, NoClickCrashesOrWritesAndTheProgramStillCloses)
{
    expectEarlyClicks({ QStringLiteral("programs/sales_report/Corlith"), CorlithProgramBody,
                          [] { return CorlithForm; }, { "PrintBtn", "ExportBtn" } },
        GetParam());
}

// Never activated, the date fields are still blank when the clicks have unchecked "From
// Beginning of file": Generate Report and Export each ask for the date. After the failed
// activation the dates are today's, and the runs end quietly when the "Sorting" window is closed.
const QString kNoDate = QStringLiteral("Please enter the From Date");

INSTANTIATE_TEST_SUITE_P(EarlyClicks, CorlithEarlyClickTest,
    ::testing::Values(EarlyClickCase{ "NeverActivated", "", {}, {}, { kNoDate, kNoDate } },
        EarlyClickCase{
            "TableMissing", "TaxRateMaster", { "Table does not exist: TaxRateMaster" }, {}, {} }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
