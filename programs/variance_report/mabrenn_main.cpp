// Mabrenn, the variance report (billed against paid) of the suite.
#include "foundation/startup/module_main.h"
#include "programs/variance_report/mabrenn_program.h"

int main(int argc, char** argv)
{
    return RunVyxProgram(argc, argv, MabrennProgramBody);
}
