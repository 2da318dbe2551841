// Varnsey, the statement of account of the suite.
#include "foundation/startup/module_main.h"
#include "programs/statement_of_account/varnsey_program.h"

int main(int argc, char** argv)
{
    return RunVyxProgram(argc, argv, VarnseyProgramBody);
}
