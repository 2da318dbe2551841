/*
 * Reads PDF files through the external pdftotext program: each function runs it on the file and
 * parses its standard output, either the layout text or the -bbox markup that gives a box for each
 * word and a size for each page. Any failed run yields empty results.
 */
#include "support/pdf_text.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// What pdftotext writes to standard output with these options; empty when it fails.
QString runPdfToText(const QStringList& options, const QString& file)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), QStringList(options) << file << QStringLiteral("-"));
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return QString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

} // namespace

QString pdfLayoutText(const QString& file)
{
    return runPdfToText({ QStringLiteral("-layout") }, file);
}

QString pdfText(const QString& file)
{
    return pdfLayoutText(file).simplified();
}

QList<PdfWord> pdfWords(const QString& file)
{
    const QString xhtml = runPdfToText({ QStringLiteral("-bbox") }, file);
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="(-?[\d.]+)" yMin="(-?[\d.]+)" xMax="(-?[\d.]+)" yMax="(-?[\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // One pattern matches page tags and words alike, in document order, so each word takes the
        // count of page tags before it and the first page is 1.
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        words.append({ page, m.captured(1).toDouble(), m.captured(2).toDouble(),
            m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5) });
    }
    return words;
}

QList<QSizeF> pdfPageSizes(const QString& file)
{
    const QString xhtml = runPdfToText({ QStringLiteral("-bbox") }, file);
    static const QRegularExpression page(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re"));
    QList<QSizeF> sizes;
    for (auto it = page.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}
