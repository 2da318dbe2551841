#pragma once
// Readers of the exported spreadsheet files for the tests, written independently of the writers:
// a csv parser by RFC 4180 and an xlsx reader that unzips the workbook and reads its XML.
#include <QList>
#include <QString>
#include <QStringList>

// The records of a csv text (a leading UTF-8 byte-order mark skipped); an empty line is an empty
// record. Sets `error` for a quote in an unquoted field or an unclosed quote.
QList<QStringList> parseCsv(const QByteArray& data, QString* error = nullptr);
// The fields of a csv file's records in order, separated by blanks; empty when it cannot be read.
QString csvFileText(const QString& path);

struct XlsxCell {
    bool present = false;
    bool number = false;
    QString text; // a string cell's text, or a number cell's stored value
    QString format; // the number format code ("General" when none)
    bool bold = false;
    bool centred = false; // aligned to the centre of its cell

    // The cell as a spreadsheet shows it: a number through its format's decimals, thousands
    // separators and negative parentheses.
    QString shown() const;
};

// The widths the first worksheet gives its columns, from column A to the last one it sets (0 for
// a column it leaves at the default).
QList<double> readXlsxColumnWidths(const QString& path);
// The rows of worksheet `sheet` (from 1) from row 1 to its last row, each row's cells from
// column A to its last cell (missing cells not present). Texts are read from the shared table or
// from the cell itself. Sets `error` when the file cannot be read.
QList<QList<XlsxCell>> readXlsxSheet(const QString& path, QString* error = nullptr, int sheet = 1);
// The names of the workbook's sheets in order.
QStringList xlsxSheetNames(const QString& path);
// The member of the zip file, read with unzip; empty when missing.
QByteArray unzipMember(const QString& zipPath, const QString& member);
