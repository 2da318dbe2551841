#pragma once

#include <QList>
#include <QString>

// The text of a PDF file as `pdftotext -layout` reads it: lines laid out as on the page, a form
// feed after each page; empty when the file cannot be read.
QString pdfLayoutText(const QString& file);

// The same text with every run of white space folded to one blank: the cells and lines of a
// report separated by blanks.
QString pdfText(const QString& file);

// A word of a PDF page with its box in points, as `pdftotext -bbox` gives it (pages from 1).
struct PdfWord {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

// Every word of the file with its box; empty when the file cannot be read.
QList<PdfWord> pdfWords(const QString& file);
