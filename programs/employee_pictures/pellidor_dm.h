#pragma once
// The tables of the pictures program on the database VYX: the employees, read-only, and the
// pictures of the employee EmpMast stands on, the one table of the suite that is written. Every
// post of a picture record is stamped with the signed-on user, the date and the time.
#include "platform/forms/data_module.h"

#include <QString>

class DataSet;
class DataSource;
class Field;
class Table;

class TPellidor_Dm : public DataModule {
    Q_OBJECT
public:
    explicit TPellidor_Dm(QObject* parent = nullptr);
    ~TPellidor_Dm() override;

    Table* EmpMast = nullptr;
    Table* EmpPics = nullptr; // detail of EmpMast by "EmpID"
    DataSource* EmpMastDataSource = nullptr;
    DataSource* EmpPicsDataSource = nullptr;

    // Opens EmpMast, then EmpPics, each unless it is open.
    void OpenTables();
    void CloseTables();

    void EmpPicsBeforePost(DataSet& dataSet);
    static void EmpPicsChangedDtGetText(Field& sender, QString& text, bool displayText);
};

extern TPellidor_Dm* Pellidor_Dm;
