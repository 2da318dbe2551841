#pragma once
// What the picture editor hands to the ID-card designer for one showing (the employee's texts,
// the picture file and the logo folder) and what the designer hands back (the new proportions of
// the card's picture box).
#include <QString>

#include <cstdint>

class TEmpPixVars {
public:
    // To the designer.
    QString FCompanyLogoDir;
    QString FPicFullFileName; // empty when the employee has no saved picture
    QString FPix_EmpIdText;
    QString FPix_FirstNameText;
    QString FPix_LastNameText;
    QString FPix_MiddleInitialText;
    // Back from the designer: set when the card's picture box changed size.
    bool FIsUpdateMulti = false;
    std::int32_t FEmpShapeHeight = 0;
    std::int32_t FEmpShapeWidth = 0;

    void InitVars(const QString& ACompanyLogoDir, const QString& APicFullFileName,
        const QString& APix_EmpIdText, const QString& APix_FirstNameText,
        const QString& APix_LastNameText, const QString& APix_MiddleInitialText);
    void SaveVars(
        bool& AIsUpdateMulti, std::int32_t& AEmpShapeHeight, std::int32_t& AEmpShapeWidth) const;
};
