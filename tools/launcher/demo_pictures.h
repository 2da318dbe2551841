#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

// The pictures of the demo, drawn by this tool (never taken from elsewhere), the same bytes for
// the same seed:
//   <data>/Pictures/Employee/<EmpID>/  one to three pictures of each active employee of the demo
//                    database (a head-and-shoulders figure on a coloured ground with the
//                    employee's initials and id), as JPG or BMP, each with its EmployeePictures
//                    record (dense orders, a description, changed by DEMO); the first active
//                    employee gets one more entry, with a description and no file
//   <data>/Pictures/ the company logo (Logo.bmp); Temp/Untitled.bmp
//   <data>/EmpPix.ini a card design with the demo company's name and the logo, printed on the
//                    PDF card printer
//   <program>/Samples/ larger photos to open: a 12-megapixel JPG and a PNG
struct DemoPictureRequest {
    QString dataFolder; // with a trailing "/"; holds VYX.db
    QString programFolder; // with a trailing "/"
    QString companyName1;
    QString companyName2;
    QDate lastDay; // the changes are dated in the month up to it
    std::uint64_t seed = 1;
};

struct DemoPictureSummary {
    int employees = 0; // employees with pictures
    int records = 0; // EmployeePictures records written
};

// Replaces the pictures and their records. Raises Exception when a file cannot be written or the
// database cannot be read.
DemoPictureSummary WriteDemoPictures(const DemoPictureRequest& request);

// The file name of the logo the card design names.
inline constexpr const char* kDemoLogoFileName = "Logo.bmp";
