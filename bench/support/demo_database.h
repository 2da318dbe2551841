#pragma once
// The demo databases the benchmarks read, written on first use and reused afterwards (their
// writing is never timed).
#include "tools/demo_data/demo_data.h"

#include <QDir>
#include <QFile>
#include <QString>

// Writes the demo database `file` with `options` unless the file is there. Raises the demo data's
// error when it cannot be written.
inline void ensureDemoDatabase(const QString& file, const DemoDataOptions& options)
{
    if (!QFile::exists(file))
        writeDemoDatabase(file, options);
}

// The folder <folder>/<invoices>/ holding the demo database VYX.db of that many invoices, one
// folder per size, written with `options` (its invoice count set to `invoices`) when it is not
// there yet.
inline QString benchDemoDataFolder(const QString& folder, int invoices, DemoDataOptions options)
{
    options.invoiceCount = invoices;
    const QString data = QDir(folder).filePath(QString::number(invoices));
    QDir().mkpath(data);
    ensureDemoDatabase(data + QStringLiteral("/VYX.db"), options);
    return data;
}
