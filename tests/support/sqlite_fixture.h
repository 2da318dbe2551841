#pragma once

#include <QString>
#include <QTemporaryDir>

class TableDatabase;

// A throw-away data folder holding one SQLite database made from SQL text, for tests of the
// table layer and of everything that reads tables.
class SqliteFixture {
public:
    // Creates `fileName` in a new temporary folder and runs `sql` (several statements) on it.
    explicit SqliteFixture(const QString& sql, const QString& fileName = QStringLiteral("VYX.db"));

    QString folder() const { return dir_.path(); }
    QString filePath() const;
    QString fileName() const { return fileName_; }
    // Points the database component at this file (the folder as alias) and connects it.
    void connect(TableDatabase& database) const;
    // Runs more SQL on the database, from outside the layer under test.
    void exec(const QString& sql) const;

private:
    QTemporaryDir dir_;
    QString fileName_;
};
