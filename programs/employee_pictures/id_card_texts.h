#pragma once
// The texts the ID card shows, worked out without the window: the employee's name in the chosen
// name format, the expiry date in the chosen date format, and the fixed choice lists of the
// designer.
#include <QString>
#include <QStringList>

// "John Doe", "John H. Doe", "Doe, John", "Doe, John H.", in the order of their indexes.
const QStringList& NameFormats();
// "mm-yy", "mmm yy", "mm/dd/yy", "dd-mmm-yy", "mm/yy".
const QStringList& ExpDateFormats();
// "Left", "Center", "Right": justification 0, 1 and 2.
const QStringList& Justifications();

// The index of a date format text among ExpDateFormats, matched without regard to case; 0 ("mm-yy")
// for a text that matches none.
int ExpDateFormatIndex(const QString& format);

struct EmpNameLines {
    QString line1;
    QString line2; // empty unless the name is shown on two lines
    bool operator==(const EmpNameLines&) const = default;
};

// The name lines of a card. The middle initial, when not blank, is shown untrimmed followed by a
// dot; a format index outside the list gives no name. On one line the two parts are joined by a
// blank; with allCaps the letters a to z are upper-cased.
EmpNameLines FormatEmpName(int nameFmtIndex, const QString& firstName, const QString& middleInitial,
    const QString& lastName, bool dualLine, bool allCaps);

// The pattern the date is shown with: the format, with the year widened to four digits when y2k
// is set and the format has no "yyyy" yet ("mm-yy" becomes "mm-yyyy").
QString ExpDateFormat(const QString& format, bool y2k);
// The date (days since 30 Dec 1899) shown with that pattern; empty for no date.
QString ExpDateText(double date, const QString& format, bool y2k);

// A value caption as the card shows it: the typed text followed by one blank.
QString CaptionText(const QString& text);
