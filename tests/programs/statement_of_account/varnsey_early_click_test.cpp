// Varnsey's main form clicked everywhere before its window was ever activated and after a first
// activation whose table failed to open: each run stops at the platform's error box before
// anything is made, and the program still ends on the suite's close.
#include "programs/statement_of_account/varnsey_form.h"
#include "programs/statement_of_account/varnsey_program.h"
#include "support/report_programs/early_clicks.h"

#include <gtest/gtest.h>

namespace {

class VarnseyEarlyClickTest : public ::testing::TestWithParam<EarlyClickCase> { };

TEST_P(VarnseyEarlyClickTest, EveryRunStopsAtAnErrorBoxAndTheProgramStillCloses)
{
    expectEarlyClicks({ QStringLiteral("programs/statement_of_account/Varnsey"), VarnseyProgramBody,
                          [] { return VarnseyForm; }, { "PrintBtn", "ExportBtn" } },
        GetParam());
}

// Generate Report and Export, each; the data module opens the masters and the invoices when it
// is created, the payments at the first activation.
const QString kClosed
    = QStringLiteral("PymMast: Cannot perform this operation on a closed dataset");

INSTANTIATE_TEST_SUITE_P(EarlyClicks, VarnseyEarlyClickTest,
    ::testing::Values(EarlyClickCase{ "NeverActivated", "", {}, { kClosed, kClosed }, {} },
        EarlyClickCase{ "TableMissing", "PaymentMaster", { "Table does not exist: PaymentMaster" },
            { kClosed, kClosed }, {} }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
