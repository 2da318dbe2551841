#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs a command-line tool (pdftotext, pdftoppm, ...) and returns its standard output; on failure
// a text that says so, which no test expects.
inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}
