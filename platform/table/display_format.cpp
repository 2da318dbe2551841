/*
 * Renders numbers and day numbers as text through format masks. formatNumber splits the mask into
 * sections, picks the negative or zero section when one is given, and lets formatSection round the
 * magnitude and rebuild it with padding and grouping. formatDateTime gets its calendar parts by
 * writing the value as stored date-time text and scanning that back. It then walks the mask in
 * runs of one letter, and each run's letter and length choose a part and its form.
 */
#include "platform/table/display_format.h"

#include "platform/table/date_text.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace {

// Splits a number mask into its sections, keeping ";" inside quotes.
QStringList numberSections(const QString& format)
{
    // Starts with one empty section, so an empty mask still yields sections[0]. Quote marks are
    // kept here and stripped later by formatSection, and '0;(0);"none"' gives three sections.
    QStringList sections(QString{});
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << QString();
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

QString formatSection(const QString& section, double value)
{
    int firstPlaceholder = -1, lastPlaceholder = -1;
    int integerZeros = 0, decimalZeros = 0, decimalPlaces = 0;
    bool inDecimals = false, thousands = false;
    QChar quote;
    // Only the span from the first to the last placeholder becomes the number, and literal text
    // inside that span is not output. A '.' or ',' before any placeholder stays literal.
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (firstPlaceholder < 0)
                firstPlaceholder = i;
            lastPlaceholder = i;
            if (inDecimals) {
                ++decimalPlaces;
                // decimalZeros ends as the position of the last '0' after the point, which is the
                // count of decimals always shown.
                if (c == QLatin1Char('0'))
                    decimalZeros = decimalPlaces;
            } else if (c == QLatin1Char('0')) {
                ++integerZeros;
            }
        } else if (c == QLatin1Char('.') && !inDecimals && firstPlaceholder >= 0) {
            inDecimals = true;
            lastPlaceholder = i;
        } else if (c == QLatin1Char(',') && !inDecimals && firstPlaceholder >= 0) {
            thousands = true;
        }
    }
    auto literal = [](const QString& text) {
        QString out;
        QChar quote;
        for (const QChar c : text) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else
                    out += c;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    // A section without placeholders, such as a zero section "none", is shown as its literal text.
    if (firstPlaceholder < 0)
        return literal(section);

    // The magnitude is rounded to the mask's decimals, and the caller adds any sign. For
    // "#,##0.0#" and 1234.5 the digits are "1234.50", the decimals are trimmed to "5" because one
    // '0' is required, and grouping gives "1,234.5".
    QString digits = QString::number(std::fabs(value), 'f', decimalPlaces);
    QString integerPart = digits.section(QLatin1Char('.'), 0, 0);
    QString decimalPart = digits.section(QLatin1Char('.'), 1);
    while (decimalPart.size() > decimalZeros && decimalPart.endsWith(QLatin1Char('0')))
        decimalPart.chop(1);
    // With no '0' before the point, a zero integer part is dropped: "#.##" shows 0.5 as ".5".
    if (integerPart == QLatin1String("0") && integerZeros == 0)
        integerPart.clear();
    while (integerPart.size() < integerZeros)
        integerPart.prepend(QLatin1Char('0'));
    if (thousands)
        for (int i = integerPart.size() - 3; i > 0; i -= 3)
            integerPart.insert(i, QLatin1Char(','));
    QString number = integerPart;
    if (!decimalPart.isEmpty())
        number += QLatin1Char('.') + decimalPart;
    return literal(section.left(firstPlaceholder)) + number
        + literal(section.mid(lastPlaceholder + 1));
}

const char* const kMonths[] = { "January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December" };
const char* const kDays[]
    = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };

} // namespace

QString formatNumber(const QString& format, double value)
{
    const QStringList sections = numberSections(format);
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return formatSection(sections[1], value);
    if (value == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return formatSection(sections[2], value);
    const QString text = formatSection(sections[0], value);
    const bool showsNonZero = text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // The sign goes only on a shown non-zero digit, so -0.001 with "0.00" reads "0.00" and not
    // "-0.00". Negative and zero sections get no sign; their own literals mark the case.
    return value < 0 && showsNonZero ? QLatin1Char('-') + text : text;
}

QString formatDateTime(const QString& format, double value)
{
    const QByteArray stored = dateTimeToStorage(value, FieldType::DateTime);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if (!stored.isEmpty()) {
        // The '.%d' part matches only when the stored text carries milliseconds, so otherwise ms
        // stays 0. An empty stored text, from the null date or NaN, leaves every part at 0.
        std::sscanf(stored.constData(), "%d-%d-%d %d:%d:%d.%d", &y, &mo, &d, &h, &mi, &s, &ms);
    }
    const long long dayNumber = (long long)std::floor(value);
    // Adding 7 lifts C++'s negative remainder for days before day 0. Day 0 gives 6, Saturday in
    // kDays, and day -1 gives 5, Friday.
    const int weekday = int(((dayNumber % 7) + 7 + 6) % 7); // 30 Dec 1899 was a Saturday
    QString out;
    bool lastWasHour = false;
    const QString f = format;
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    for (int i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        int run = 1;
        // Same letters in either case form one token whose length picks the form, so "mmm" gives
        // the short month name.
        while (i + run < f.size() && f[i + run].toLower() == c)
            ++run;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Quoted text is copied without its quotes, and an unclosed quote takes the rest of
            // the mask.
            const int end = f.indexOf(f[i], i + 1);
            out += f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            i = end < 0 ? f.size() : end + 1;
            continue;
        }
        if (c == QLatin1Char('a')
            && f.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += h < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (c == QLatin1Char('d')) {
            out += run == 1 ? QString::number(d)
                : run == 2  ? two(d)
                : run == 3  ? QString::fromLatin1(kDays[weekday]).left(3)
                            : QString::fromLatin1(kDays[weekday]);
        } else if (c == QLatin1Char('m') && lastWasHour && run <= 2) {
            // 'm' or 'mm' right after an hour means minutes, so "hh:mm" shows minutes while "dd
            // mm" shows the month.
            out += run == 1 ? QString::number(mi) : two(mi);
        } else if (c == QLatin1Char('m')) {
            // (mo + 11) % 12 maps month 1 to index 0, and it stays within the array even for the
            // month 0 of an empty stored text.
            out += run == 1 ? QString::number(mo)
                : run == 2  ? two(mo)
                : run == 3  ? QString::fromLatin1(kMonths[(mo + 11) % 12]).left(3)
                            : QString::fromLatin1(kMonths[(mo + 11) % 12]);
        } else if (c == QLatin1Char('y')) {
            out += run <= 2 ? two(y % 100) : QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('h')) {
            // Any "am/pm" in the mask switches hours to the 12-hour clock: 0 shows as 12 and 13 as
            // 1.
            const bool twelve = f.contains(QLatin1String("am/pm"), Qt::CaseInsensitive);
            const int hour = twelve ? (h % 12 == 0 ? 12 : h % 12) : h;
            out += run == 1 ? QString::number(hour) : two(hour);
        } else if (c == QLatin1Char('n')) {
            out += run == 1 ? QString::number(mi) : two(mi);
        } else if (c == QLatin1Char('s')) {
            out += run == 1 ? QString::number(s) : two(s);
        } else if (c == QLatin1Char('z')) {
            out += run >= 3 ? QStringLiteral("%1").arg(ms, 3, 10, QLatin1Char('0'))
                            : QString::number(ms);
        } else {
            out += f.mid(i, run);
        }
        // Colons and spaces leave the hour flag as it was, so the 'm' of "h:m" still follows the
        // hour.
        if (c != QLatin1Char(':') && c != QLatin1Char(' '))
            lastWasHour = c == QLatin1Char('h');
        i += run;
    }
    return out;
}
