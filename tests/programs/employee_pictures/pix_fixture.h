#pragma once
// A data folder with the suite's schema and employees of three branches, the database VYX
// connected, and the project variables of a signed-on user for the scope. Messages are answered
// by a scripted prompt service.
#include "platform/table/data_set.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "support/scripted_prompts.h"
#include "support/sqlite_fixture.h"

#include <QStringList>

#include <memory>
#include <vector>

class PixFixture {
public:
    PixFixture();
    ~PixFixture();
    PixFixture(const PixFixture&) = delete;
    PixFixture& operator=(const PixFixture&) = delete;

    void exec(const QString& sql) const { db_.exec(sql); }
    // EmployeeMaster as the selection dialog declares it (the fields and labels of its data
    // module, SSN without a label), on `indexName`, opened unless `open` is false.
    Table* employees(
        const QString& indexName = QStringLiteral(" 2 - LastName+FirstName"), bool open = true);
    // A table of the database with the fields of its columns.
    Table* table(const QString& tableName, const QString& indexName = QString());
    DataSource* sourceOf(DataSet* dataSet);
    QStringList messages() const { return prompts_->shownTexts(); }
    ScriptedPromptService& prompts() { return *prompts_; }

    // The ids of the records from the first to the end.
    static std::vector<int> walk(Table* table, const QString& field = QStringLiteral("EmpID"));
    static int id(Table* table) { return table->fieldByName(QStringLiteral("EmpID"))->asInteger(); }

    TableDatabase database;

private:
    SqliteFixture db_;
    ScopedScriptedPrompts prompts_;
    std::vector<std::unique_ptr<Table>> tables_;
    std::vector<std::unique_ptr<DataSource>> sources_;
};

// The employees of the fixture: id, status, first name, last name, SSN, other id, branch.
// Branch 2 is the login branch; its names, numbers and ids include the empty text and a last
// name above U+00FF.
inline constexpr int kLoginBranch = 2;
