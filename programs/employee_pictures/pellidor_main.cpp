// Pellidor, the employee pictures of the suite.
#include "foundation/startup/module_main.h"
#include "programs/employee_pictures/pellidor_program.h"

int main(int argc, char** argv)
{
    return RunVyxProgram(argc, argv, PellidorProgramBody);
}
