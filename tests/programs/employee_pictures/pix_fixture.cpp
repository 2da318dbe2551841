/*
 * Builds a test database from the suite's schema SQL, seeds seven employees over branches 1 to 3,
 * connects the `database` member and installs the global ProjectVar as a signed-on user whose
 * login branch is kLoginBranch. Tables and data sources handed out as raw pointers are owned by
 * the fixture's vectors, so they stay valid until the fixture is destroyed. The destructor frees
 * them before deleting ProjectVar. walk moves a table's cursor through every record and reads one
 * integer field from each.
 */
#include "pix_fixture.h"

#include "foundation/database/vyx_schema.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/vyx_glb.h"

namespace {

// Branch 2 (ids 10 to 13) has status values 'a' and ' A', an empty SSN and other id for 12, and
// both 'Adams' and 'adams', so only 10 and 11 have status exactly 'A' there.
const char* const kEmployees = R"sql(
INSERT INTO EmployeeMaster (EmpID, Status, FirstName, LastName, SSN, OtherEmpId, BrnId) VALUES
  (10, 'A', 'Anna', 'Łukasiewicz', '111', 'X10', 2),
  (11, 'A', 'Bob', 'Adams', '222', 'X11', 2),
  (12, 'a', 'Carl', 'Zimmer', '', '', 2),
  (13, ' A', 'Dora', 'adams', '333', 'X13', 2),
  (20, 'A', 'Eve', 'Baker', '444', 'Y20', 1),
  (21, 'A', 'Finn', 'Young', '555', 'Y21', 3),
  (22, 'I', 'Zoë', 'Ångström', '666', 'Y22', 3);
)sql";

} // namespace

PixFixture::PixFixture()
    : db_(vyxSchemaSql())
{
    // The rows go in through the fixture's own handle before `database` is connected, so tables
    // opened later find them.
    db_.exec(QString::fromUtf8(kEmployees));
    database.setDatabaseName(QStringLiteral("VYX"));
    db_.connect(database);
    // ProjectVar is a global that this fixture owns until its destructor deletes it and resets it
    // to null.
    ProjectVar = new tProjectVar;
    ProjectVar->UserId = QStringLiteral("DEMO");
    // DataPath ends in a slash so that file and folder names can simply be appended, as with
    // "EmpPix.ini" or "VYX.db".
    ProjectVar->DataPath = db_.folder() + QLatin1Char('/');
    ProjectVar->BranchLoginEnabled = true;
    ProjectVar->LoginBrnId = kLoginBranch;
    // The name is padded on both sides; the tests expect BranchCaption to give "Branch : 2 -
    // Harbour" without the spaces.
    ProjectVar->LoginBrnName = QStringLiteral("  Harbour  ");
}

PixFixture::~PixFixture()
{
    // Sources point at the tables' data sets, so they go first; both are gone before ProjectVar is
    // deleted and before the members db_ and database are destroyed.
    sources_.clear();
    tables_.clear();
    delete ProjectVar;
    ProjectVar = nullptr;
}

Table* PixFixture::employees(const QString& indexName, bool open)
{
    // The vector owns the table; growing the vector moves only the unique_ptr, so the returned
    // pointer stays valid.
    tables_.push_back(std::make_unique<Table>());
    Table* t = tables_.back().get();
    t->setObjectName(QStringLiteral("EmpMast"));
    t->setDatabase(&database);
    t->setTableName(QStringLiteral("EmployeeMaster"));
    t->setReadOnly(true);
    t->setIndexName(indexName);
    // The declaration order is the grid's column order; an entry with a null label gets no
    // setDisplayLabel call.
    struct Declared {
        const char* name;
        FieldType type;
        int size;
        const char* label;
    };
    const Declared fields[] = {
        { "Status", FieldType::String, 1, nullptr },
        { "EmpID", FieldType::Integer, 0, "Emp ID" },
        { "FirstName", FieldType::String, 50, "First Name" },
        { "LastName", FieldType::String, 50, "Last Name" },
        { "Address1", FieldType::String, 50, "Address 1" },
        { "PhoneNo", FieldType::String, 13, "Phone No" },
        { "SSN", FieldType::String, 11, nullptr },
        { "OtherEmpId", FieldType::String, 20, "Other Emp Id" },
        { "BrnId", FieldType::Integer, 0, "Branch Id" },
        { "Zip", FieldType::String, 10, nullptr },
        { "DateHired", FieldType::Date, 0, nullptr },
    };
    for (const Declared& d : fields) {
        Field* f = t->addField(QString::fromLatin1(d.name), d.type, d.size);
        if (d.label)
            f->setDisplayLabel(QString::fromLatin1(d.label));
    }
    // With open false the caller gets a closed table, as BranchRangeFailures uses.
    if (open)
        t->open();
    return t;
}

Table* PixFixture::table(const QString& tableName, const QString& indexName)
{
    tables_.push_back(std::make_unique<Table>());
    Table* t = tables_.back().get();
    t->setObjectName(tableName);
    t->setDatabase(&database);
    t->setTableName(tableName);
    // An empty name leaves the table on whatever index it has by default.
    if (!indexName.isEmpty())
        t->setIndexName(indexName);
    t->open();
    return t;
}

DataSource* PixFixture::sourceOf(DataSet* dataSet)
{
    sources_.push_back(std::make_unique<DataSource>());
    sources_.back()->setDataSet(dataSet);
    return sources_.back().get();
}

// Leaves the cursor at the end; an empty table gives an empty vector.
std::vector<int> PixFixture::walk(Table* table, const QString& field)
{
    std::vector<int> values;
    for (table->first(); !table->eof(); table->next())
        values.push_back(table->fieldByName(field)->asInteger());
    return values;
}
