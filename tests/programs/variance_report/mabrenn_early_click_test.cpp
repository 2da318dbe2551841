// Mabrenn's main form clicked everywhere before its window was ever activated and after a first
// activation whose table failed to open: each run stops at the platform's error box before
// anything is made, and the program still ends on the suite's close.
#include "programs/variance_report/mabrenn_form.h"
#include "programs/variance_report/mabrenn_program.h"
#include "support/report_programs/early_clicks.h"

#include <gtest/gtest.h>

namespace {

class MabrennEarlyClickTest : public ::testing::TestWithParam<EarlyClickCase> { };

TEST_P(MabrennEarlyClickTest, EveryRunStopsAtAnErrorBoxAndTheProgramStillCloses)
{
    expectEarlyClicks({ QStringLiteral("programs/variance_report/Mabrenn"), MabrennProgramBody,
                          [] { return MabrennForm; }, { "PrintBtn", "ExportBtn" } },
        GetParam());
}

// Generate Report and Export, each.
QStringList closed(const QString& table)
{
    const QString error
        = table + QStringLiteral(": Cannot perform this operation on a closed dataset");
    return { error, error };
}

INSTANTIATE_TEST_SUITE_P(EarlyClicks, MabrennEarlyClickTest,
    ::testing::Values(EarlyClickCase{ "NeverActivated", "", {}, closed("BllDetl"), {} },
        EarlyClickCase{ "TableMissing", "BillingMaster", { "Table does not exist: BillingMaster" },
            closed("BllMastLu"), {} }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
