/*
 * Builds the pictures program's data module on the database: the employee master, opened
 * read-only, and the picture table, tied to it as a detail through EmpID. Each table gets a data
 * source that controls bind to. The constructor declares every field; OpenTables then opens the
 * master before the detail. Before each post of a picture record, its change fields are stamped
 * with user, date and time. The date and time fields format their text through the shared
 * routines.
 */
#include "programs/employee_pictures/pellidor_dm.h"

#include "foundation/database/vyx_tables.h"
#include "foundation/routines/table_date_field.h"
#include "platform/table/data_set.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "programs/employee_pictures/pix_routines.h"

// Null until the program body creates the module; the forms reach both tables through this
// pointer.
TPellidor_Dm* Pellidor_Dm = nullptr;

namespace {

Field* declare(
    Table* table, const char* name, FieldType type, int size, const char* label = nullptr)
{
    return declareField(*table, { name, type, size }, { label });
}

DataSource* makeSource(QObject* owner, const char* name, DataSet* dataSet)
{
    // The source is created with the module as owner and is named, so forms can bind to it.
    auto* source = new DataSource(owner);
    source->setObjectName(QString::fromLatin1(name));
    source->setDataSet(dataSet);
    return source;
}

} // namespace

TPellidor_Dm::TPellidor_Dm(QObject* parent)
    : DataModule(parent)
{
    setObjectName(QStringLiteral("Pellidor_Dm"));
    using T = FieldType;

    // The index name has the form IndexNameToNo reads: the number 0, then a dash.
    EmpMast = vyxTable(
        this, QStringLiteral("EmpMast"), QStringLiteral("EmployeeMaster"), QStringLiteral(" 0 - EmpID"));
    EmpMast->setReadOnly(true);
    declare(EmpMast, "Status", T::String, 1);
    declare(EmpMast, "EmpID", T::Integer, 0, "Emp ID");
    declare(EmpMast, "FirstName", T::String, 50, "First Name");
    declare(EmpMast, "LastName", T::String, 50, "Last Name");
    declare(EmpMast, "Address1", T::String, 50, "Address 1");
    declare(EmpMast, "PhoneNo", T::String, 13, "Phone No");
    declare(EmpMast, "MiddleInitial", T::String, 1);
    EmpMastDataSource = makeSource(this, "EmpMastDataSource", EmpMast);

    EmpPics = vyxTable(this, QStringLiteral("EmpPics"), QStringLiteral("EmployeePictures"),
        QStringLiteral(" 0 - EmpID+PictureOrder"));
    // Both ID fields are declared but hidden from the controls that show the table.
    declare(EmpPics, "EpcId", T::AutoInc, 0)->setVisible(false);
    declare(EmpPics, "EmpID", T::Integer, 0)->setVisible(false);
    declare(EmpPics, "PictureOrder", T::SmallInt, 0);
    declare(EmpPics, "Description", T::String, 50);
    declare(EmpPics, "FileName", T::String, 40);
    declare(EmpPics, "ChangedBy", T::String, 7);
    declare(EmpPics, "ChangedDt", T::Date, 0)->setOnGetText(EmpPicsChangedDtGetText);
    // The time of day as the suite shows times, without seconds.
    declare(EmpPics, "ChangedTime", T::Time, 0)
        ->setOnGetText([](Field& field, QString& text, bool) { text = TimeFieldGetText(field); });
    // With the master source and the EmpID link, EmpPics shows only the rows whose EmpID matches
    // the employee EmpMast stands on. Its index " 0 - EmpID+PictureOrder" begins with that field
    // and orders the pictures within it.
    EmpPics->setMasterSource(EmpMastDataSource);
    EmpPics->setMasterFields(QStringLiteral("EmpID"));
    // Each post first calls EmpPicsBeforePost on the record being posted, which fills ChangedBy,
    // ChangedDt and ChangedTime.
    EmpPics->setBeforePost([this](DataSet& dataSet) { EmpPicsBeforePost(dataSet); });
    EmpPicsDataSource = makeSource(this, "EmpPicsDataSource", EmpPics);

    created();
}

TPellidor_Dm::~TPellidor_Dm() = default;

void TPellidor_Dm::OpenTables()
{
    // The master is opened before its detail; a table that is already open is not reopened.
    for (Table* t : { EmpMast, EmpPics })
        if (!t->active())
            t->open();
}

void TPellidor_Dm::CloseTables()
{
    EmpMast->close();
    EmpPics->close();
}

void TPellidor_Dm::EmpPicsBeforePost(DataSet& dataSet)
{
    // The three fields are looked up by name on the data set being posted; they are declared in
    // the constructor above.
    StampChange(*dataSet.fieldByName(QStringLiteral("ChangedBy")),
        *dataSet.fieldByName(QStringLiteral("ChangedDt")),
        *dataSet.fieldByName(QStringLiteral("ChangedTime")));
}

void TPellidor_Dm::EmpPicsChangedDtGetText(Field& sender, QString& text, bool displayText)
{
    DateFieldGetText(sender, text, displayText);
}
