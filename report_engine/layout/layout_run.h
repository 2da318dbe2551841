#pragma once

#include <memory>

class ReportPrinter;
class ReportShell;
class ReptFrmObj;

// The print event of a report program: makes the run's layout object in `rp`, runs the report
// shell on the printer, and frees the layout object when the shell ends, also when it fails.
void RunShellWithLayout(
    std::unique_ptr<ReptFrmObj>& rp, ReportShell& shell, ReportPrinter& printer);
