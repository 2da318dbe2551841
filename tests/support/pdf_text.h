#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

// The text of a PDF file as `pdftotext -layout` reads it: lines laid out as on the page, a form
// feed after each page; empty when the file cannot be read.
QString pdfLayoutText(const QString& file);

// The same text with every run of white space folded to one blank: the cells and lines of a
// report separated by blanks.
QString pdfText(const QString& file);

// The size of each page in points, in order; empty when the file cannot be read.
QList<QSizeF> pdfPageSizes(const QString& file);

// A word of a PDF page with its box in points, as `pdftotext -bbox` gives it (pages from 1); a word
// that runs off the page's left or top edge has negative coordinates.
struct PdfWord {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

// Every word of the file with its box; empty when the file cannot be read.
QList<PdfWord> pdfWords(const QString& file);
