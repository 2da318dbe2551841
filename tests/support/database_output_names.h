#pragma once
// A database this process holds open (write-ahead log and shared memory beside it) and the
// output names that must be refused while it is open, beside names that are free. Every writer
// of an output file runs over the same table of names.

#include "platform/table/sqlite_statement.h"
#include "support/temp_folder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct OutputName {
    const char* what; // how the name leads to the database's file, for the failure messages
    QString path;
};

class DatabaseBesideOutputs {
public:
    DatabaseBesideOutputs();
    ~DatabaseBesideOutputs();

    QString database() const { return folder_.path(QStringLiteral("VYX.db")); }
    QString folder() const { return folder_.path(); }

    // SQLite's names for the open database (the database, its log, its shared memory, its
    // journal and a super-journal, the last two not on the disk), one in another letter case,
    // a link to the journal, the journal through a linked folder and by a relative path.
    std::vector<OutputName> refused() const;
    // Names beside them that are nobody's: "VYX.db.<ext>", "VYX-journal.<ext>",
    // "VYX.db-wal.<ext>".
    std::vector<OutputName> accepted(const QString& extension) const;

    // Runs `write` on every refused name, expecting a refusal that names the file, the database
    // kept as it was (its lock held, its folder as before, no journal), and on every accepted
    // name, expecting the file written.
    void expectRefusedByName(const std::function<void(const QString& path)>& write,
        const QString& extension) const;

private:
    TempFolder folder_;
    TempFolder elsewhere_; // holds the linked folder
    std::unique_ptr<SqliteConnection> connection_;
};
