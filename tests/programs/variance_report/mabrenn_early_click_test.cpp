// Mabrenn's main form clicked everywhere on a window the window system never activated, and
// after a first activation whose table failed to open. Never activated, the first click runs the
// form's activation, which opens the tables: Generate Report and Export run on the dates the
// clicks left (today's, with no billing) and say so. After the failed activation each run stops
// at the platform's error box before anything is made. Nothing is written either way, and the
// program still ends on the suite's close.
#include "programs/variance_report/mabrenn_form.h"
#include "programs/variance_report/mabrenn_program.h"
#include "support/report_programs/early_clicks.h"

#include <gtest/gtest.h>

namespace {

class MabrennEarlyClickTest : public ::testing::TestWithParam<EarlyClickCase> { };

TEST_P(MabrennEarlyClickTest, NoClickCrashesOrWritesAndTheProgramStillCloses)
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

const QString kNoRecords = QStringLiteral("No records to print");

INSTANTIATE_TEST_SUITE_P(EarlyClicks, MabrennEarlyClickTest,
    // Generate Report finds nothing to print on today's dates; Export asks for its type before it
    // reads anything, and the closed type form ends it quietly.
    ::testing::Values(EarlyClickCase{ "NeverActivated", "", {}, {}, { kNoRecords } },
        EarlyClickCase{ "TableMissing", "BillingMaster", { "Table does not exist: BillingMaster" },
            closed("BllMastLu"), {} }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
