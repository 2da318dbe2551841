/*
 * Works out the texts an ID card shows from plain values, with no window involved. The fixed
 * choice lists are built once, at their first call, and handed out by reference. A date format
 * text is mapped back to its list index. The name parts are arranged by a name-format index into
 * one or two lines. The expiry pattern is widened to a four-digit year before the date is
 * formatted with it.
 */
#include "programs/employee_pictures/id_card_texts.h"

#include "foundation/routines/string_routines.h"
#include "platform/datetime/date_time_format.h"

const QStringList& NameFormats()
{
    static const QStringList formats{ QStringLiteral("John Doe"), QStringLiteral("John H. Doe"),
        QStringLiteral("Doe, John"), QStringLiteral("Doe, John H.") };
    return formats;
}

const QStringList& ExpDateFormats()
{
    static const QStringList formats{ QStringLiteral("mm-yy"), QStringLiteral("mmm yy"),
        QStringLiteral("mm/dd/yy"), QStringLiteral("dd-mmm-yy"), QStringLiteral("mm/yy") };
    return formats;
}

const QStringList& Justifications()
{
    static const QStringList names{ QStringLiteral("Left"), QStringLiteral("Center"),
        QStringLiteral("Right") };
    return names;
}

int ExpDateFormatIndex(const QString& format)
{
    // Both sides are upper-cased for the letters a to z only, so "MMM YY" matches "mmm yy" and
    // gives 1.
    const QString wanted = UpperCaseAscii(format);
    const QStringList& formats = ExpDateFormats();
    for (int i = 0; i < formats.size(); ++i) {
        if (UpperCaseAscii(formats[i]) == wanted)
            return i;
    }
    // An unknown or empty text gives 0, never -1, so the result is always a valid index into the
    // list.
    return 0;
}

EmpNameLines FormatEmpName(int nameFmtIndex, const QString& firstName, const QString& middleInitial,
    const QString& lastName, bool dualLine, bool allCaps)
{
    // Blankness is tested on the trimmed initial, but the untrimmed one is shown: " H" gives "
    // H.".
    const QString initial = TrimControls(middleInitial).isEmpty()
        ? QString()
        : QStringLiteral(" ") + middleInitial + QStringLiteral(".");
    QString part1;
    QString part2;
    // Example for index 3 with John, H and Doe: part1 is "Doe," and part2 is "John H.". On one
    // line they become "Doe, John H.".
    switch (nameFmtIndex) {
    case 0:
        part1 = firstName;
        part2 = lastName;
        break;
    case 1:
        part1 = firstName + initial;
        part2 = lastName;
        break;
    case 2:
        part1 = lastName + QStringLiteral(",");
        part2 = firstName;
        break;
    case 3:
        part1 = lastName + QStringLiteral(",");
        part2 = firstName + initial;
        break;
    // Both parts stay empty here; the line joining below still runs on them.
    default:
        break;
    }
    EmpNameLines lines;
    if (dualLine) {
        lines.line1 = part1;
        lines.line2 = part2;
    } else {
        lines.line1 = part1 + QStringLiteral(" ") + part2;
    }
    if (allCaps) {
        lines.line1 = UpperCaseAscii(lines.line1);
        lines.line2 = UpperCaseAscii(lines.line2);
    }
    return lines;
}

QString ExpDateFormat(const QString& format, bool y2k)
{
    QString pattern = format;
    // "mm-yy" has "yy" at 3, which becomes "mm-yyyy". Only the first "yy" is widened, and a format
    // that already holds "yyyy" is left as it is.
    if (y2k && !pattern.contains(QStringLiteral("yyyy"))) {
        const qsizetype at = pattern.indexOf(QStringLiteral("yy"));
        if (at >= 0)
            pattern.insert(at, QStringLiteral("yy"));
    }
    return pattern;
}

QString ExpDateText(double date, const QString& format, bool y2k)
{
    return formatDateTime(ExpDateFormat(format, y2k), date);
}

QString CaptionText(const QString& text)
{
    return text + QStringLiteral(" ");
}
