#pragma once

#include <QString>

// The text of a PDF file as `pdftotext -layout` reads it: lines laid out as on the page, a form
// feed after each page; empty when the file cannot be read.
QString pdfLayoutText(const QString& file);

// The same text with every run of white space folded to one blank: the cells and lines of a
// report separated by blanks.
QString pdfText(const QString& file);
