// Varnsey's main form clicked everywhere on a window the window system never activated, and
// after a first activation whose table failed to open. Never activated, the first click runs the
// form's activation, which opens the payments: Generate Report and Export run on the criteria the
// clicks left and say what they found. After the failed activation each run stops at the
// platform's error box before anything is made. Nothing is written either way, and the program
// still ends on the suite's close.
#include "programs/statement_of_account/varnsey_form.h"
#include "programs/statement_of_account/varnsey_program.h"
#include "support/report_programs/early_clicks.h"

#include <gtest/gtest.h>

namespace {

class VarnseyEarlyClickTest : public ::testing::TestWithParam<EarlyClickCase> { };

TEST_P(VarnseyEarlyClickTest, NoClickCrashesOrWritesAndTheProgramStillCloses)
{
    expectEarlyClicks({ QStringLiteral("programs/statement_of_account/Varnsey"), VarnseyProgramBody,
                          [] { return VarnseyForm; }, { "PrintBtn", "ExportBtn" } },
        GetParam());
}

// Generate Report and Export, each; the data module opens the masters and the invoices when it
// is created, the payments at the first activation. The clicks leave "All Clients" unchecked
// with no client chosen.
const QString kClosed
    = QStringLiteral("PymMast: Cannot perform this operation on a closed dataset");
const QStringList kNoClient{ QStringLiteral("No records to print"),
    QStringLiteral("Requested Client Id not found") };

INSTANTIATE_TEST_SUITE_P(EarlyClicks, VarnseyEarlyClickTest,
    ::testing::Values(EarlyClickCase{ "NeverActivated", "", {}, {}, kNoClient + kNoClient },
        EarlyClickCase{ "TableMissing", "PaymentMaster", { "Table does not exist: PaymentMaster" },
            { kClosed, kClosed }, {} }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
