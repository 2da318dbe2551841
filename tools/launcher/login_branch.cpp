/*
 * Looks up a branch's name by its id in the BranchMaster table of the VYX.db database in the given
 * data folder, opening the table read-only for this one lookup.
 */
#include "tools/launcher/login_branch.h"

#include "foundation/database/vyx_tables.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"

#include <QObject>

std::optional<QString> LoginBranchName(const QString& dataPath, std::int32_t brnId)
{
    // The database is created with `owner` as its parent, so it is freed when `owner` goes out of
    // scope, on either return.
    QObject owner;
    auto* database = new TableDatabase(&owner);
    database->setDatabaseName(QStringLiteral("VYX"));
    database->setFileName(QStringLiteral("VYX.db"));
    database->setAliasName(dataPath);
    database->connect();
    Table* branches = readOnlyTable(&owner, QStringLiteral("BrnMast"),
        QStringLiteral("BranchMaster"), QStringLiteral(" 0 - BrnId"));
    addFields(*branches, { { "BrnId", FieldType::Integer }, { "Name", FieldType::String, 50 } });
    branches->open();
    if (!branches->findKey({ brnId }))
        return std::nullopt;
    return branches->fieldByName(QStringLiteral("Name"))->asString();
}
