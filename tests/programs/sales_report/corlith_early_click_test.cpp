// Corlith's main form clicked everywhere on a window the window system never activated (the
// first click runs the form's activation) and after a first activation whose tax table failed to
// open: a run opens the tables it reads itself, so the runs go ahead on the criteria the form
// shows; nothing crashes, nothing is written, and the program still ends on the suite's close.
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

// The activation gives the date fields today's date, also the one the first click runs: the runs
// end quietly when the "Sorting" window is closed.
INSTANTIATE_TEST_SUITE_P(EarlyClicks, CorlithEarlyClickTest,
    ::testing::Values(EarlyClickCase{ "NeverActivated", "", {}, {}, {} },
        EarlyClickCase{
            "TableMissing", "TaxRateMaster", { "Table does not exist: TaxRateMaster" }, {}, {} }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
