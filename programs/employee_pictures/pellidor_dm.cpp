#include "programs/employee_pictures/pellidor_dm.h"

#include "foundation/routines/table_date_field.h"
#include "platform/table/data_set.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "programs/employee_pictures/pix_routines.h"

TPellidor_Dm* Pellidor_Dm = nullptr;

namespace {

Table* makeTable(QObject* owner, const char* component, const char* table, const char* index)
{
    auto* t = new Table(owner);
    t->setObjectName(QString::fromLatin1(component));
    t->setDatabaseName(QStringLiteral("VYX"));
    t->setTableName(QString::fromLatin1(table));
    t->setIndexName(QString::fromLatin1(index));
    // Record filtering is on, with no filter event: every record passes.
    t->setFiltered(true);
    return t;
}

Field* declare(
    Table* table, const char* name, FieldType type, int size, const char* label = nullptr)
{
    Field* f = table->addField(QString::fromLatin1(name), type, size);
    if (label)
        f->setDisplayLabel(QString::fromLatin1(label));
    return f;
}

DataSource* makeSource(QObject* owner, const char* name, DataSet* dataSet)
{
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

    EmpMast = makeTable(this, "EmpMast", "EmployeeMaster", " 0 - EmpID");
    EmpMast->setReadOnly(true);
    declare(EmpMast, "Status", T::String, 1);
    declare(EmpMast, "EmpID", T::Integer, 0, "Emp ID");
    declare(EmpMast, "FirstName", T::String, 50, "First Name");
    declare(EmpMast, "LastName", T::String, 50, "Last Name");
    declare(EmpMast, "Address1", T::String, 50, "Address 1");
    declare(EmpMast, "PhoneNo", T::String, 13, "Phone No");
    declare(EmpMast, "MiddleInitial", T::String, 1);
    EmpMastDataSource = makeSource(this, "EmpMastDataSource", EmpMast);

    EmpPics = makeTable(this, "EmpPics", "EmployeePictures", " 0 - EmpID+PictureOrder");
    declare(EmpPics, "EpcId", T::AutoInc, 0)->setVisible(false);
    declare(EmpPics, "EmpID", T::Integer, 0)->setVisible(false);
    declare(EmpPics, "PictureOrder", T::SmallInt, 0);
    declare(EmpPics, "Description", T::String, 50);
    declare(EmpPics, "FileName", T::String, 40);
    declare(EmpPics, "ChangedBy", T::String, 7);
    declare(EmpPics, "ChangedDt", T::Date, 0)->setOnGetText(EmpPicsChangedDtGetText);
    declare(EmpPics, "ChangedTime", T::Time, 0);
    EmpPics->setMasterSource(EmpMastDataSource);
    EmpPics->setMasterFields(QStringLiteral("EmpID"));
    EmpPics->setBeforePost([this](DataSet& dataSet) { EmpPicsBeforePost(dataSet); });
    EmpPicsDataSource = makeSource(this, "EmpPicsDataSource", EmpPics);

    created();
}

TPellidor_Dm::~TPellidor_Dm() = default;

void TPellidor_Dm::OpenTables()
{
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
    StampChange(*dataSet.fieldByName(QStringLiteral("ChangedBy")),
        *dataSet.fieldByName(QStringLiteral("ChangedDt")),
        *dataSet.fieldByName(QStringLiteral("ChangedTime")));
}

void TPellidor_Dm::EmpPicsChangedDtGetText(Field& sender, QString& text, bool displayText)
{
    DateFieldGetText(sender, text, displayText);
}
