/*
 * Carries values between the picture editor and the ID-card designer for one showing: InitVars
 * fills only the values going to the designer, and SaveVars copies only the picture-box results it
 * sends back into the caller's variables.
 */
#include "programs/employee_pictures/emp_pix_vars.h"

void TEmpPixVars::InitVars(const QString& ACompanyLogoDir, const QString& APicFullFileName,
    const QString& APix_EmpIdText, const QString& APix_FirstNameText,
    const QString& APix_LastNameText, const QString& APix_MiddleInitialText)
{
    FCompanyLogoDir = ACompanyLogoDir;
    FPicFullFileName = APicFullFileName;
    FPix_EmpIdText = APix_EmpIdText;
    FPix_FirstNameText = APix_FirstNameText;
    FPix_LastNameText = APix_LastNameText;
    FPix_MiddleInitialText = APix_MiddleInitialText;
}

void TEmpPixVars::SaveVars(
    bool& AIsUpdateMulti, std::int32_t& AEmpShapeHeight, std::int32_t& AEmpShapeWidth) const
{
    AIsUpdateMulti = FIsUpdateMulti;
    AEmpShapeHeight = FEmpShapeHeight;
    AEmpShapeWidth = FEmpShapeWidth;
}
