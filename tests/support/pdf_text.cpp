#include "support/pdf_text.h"

#include <QProcess>

QString pdfLayoutText(const QString& file)
{
    QProcess reader;
    reader.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), file, QStringLiteral("-") });
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return QString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

QString pdfText(const QString& file)
{
    return pdfLayoutText(file).simplified();
}
