/*
 * Creates a fresh layout object for the run, and a local guard frees it whether Execute returns or
 * throws.
 */
#include "report_engine/layout/layout_run.h"

#include "platform/report/report_shell.h"
#include "report_engine/layout/rept_frm.h"

void RunShellWithLayout(std::unique_ptr<ReptFrmObj>& rp, ReportShell& shell, ReportPrinter& printer)
{
    // Any layout object left from an earlier run is replaced here.
    rp = std::make_unique<ReptFrmObj>();
    struct Free {
        std::unique_ptr<ReptFrmObj>& rp;
        ~Free() { rp.reset(); }
    } free{ rp };
    shell.Execute(printer);
}
