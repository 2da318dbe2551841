#pragma once
// The demo database written into a temporary folder and connected as the database VYX while the
// object lives, as the global form connects it in the programs. Tests that use it link
// vyx_demo_data.
#include "platform/table/table_database.h"
#include "tools/demo_data/demo_data.h"

#include <QTemporaryDir>

class DemoVyxDatabase {
public:
    explicit DemoVyxDatabase(const DemoDataOptions& options = {})
    {
        writeDemoDatabase(dir.filePath(QStringLiteral("VYX.db")), options);
        database.setDatabaseName(QStringLiteral("VYX"));
        database.setAliasName(dir.path());
        database.setFileName(QStringLiteral("VYX.db"));
        database.connect();
    }

    QTemporaryDir dir;
    TableDatabase database;
};
