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
    // By its own path, or through a symbolic link in another folder: SQLite resolves the link and
    // keeps its log, shared memory and journal beside the real file.
    enum class OpenedBy { ItsPath, ALink };

    explicit DatabaseBesideOutputs(OpenedBy openedBy = OpenedBy::ItsPath);
    ~DatabaseBesideOutputs();

    QString database() const { return folder_.path(QStringLiteral("VYX.db")); }
    QString folder() const { return folder_.path(); }

    // SQLite's names for the open database (the database, its log, its shared memory, its
    // journal and a super-journal, the last two not on the disk), one in another letter case,
    // a link to the journal, a hard link to the log, the journal through a linked folder and by a
    // relative path, the log and the journal with a slash after them; opened through a link, that
    // link too.
    std::vector<OutputName> refused() const;
    // Names beside them that are nobody's: "VYX.db.<ext>", "VYX-journal.<ext>",
    // "VYX.db-wal.<ext>"; opened through a link, the log's name beside the link.
    std::vector<OutputName> accepted(const QString& extension) const;

    // Runs `write` on every refused name, expecting a refusal that names the file, the database
    // kept as it was (its lock held, its folder as before, no journal), and on every accepted
    // name, expecting the file written.
    void expectRefusedByName(
        const std::function<void(const QString& path)>& write, const QString& extension) const;

private:
    TempFolder folder_;
    TempFolder elsewhere_; // holds the linked folder, and the link the database is opened by
    OpenedBy openedBy_;
    std::unique_ptr<SqliteConnection> connection_;
};
