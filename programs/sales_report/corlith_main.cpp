// Corlith, the invoices sales report of the suite.
#include "foundation/startup/module_main.h"
#include "programs/sales_report/corlith_program.h"

int main(int argc, char** argv)
{
    return RunVyxProgram(argc, argv, CorlithProgramBody);
}
