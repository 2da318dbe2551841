/*
 * Turns a date-time number into text by a pattern of date and time letters, and gives the English
 * month names. formatDateTime decodes the value into a calendar date and a clock time. A Formatter
 * holding both walks the pattern once: it copies quoted text, replaces am/pm designators and
 * expands each run of one pattern letter by its length. The named short and long date and time
 * formats are themselves patterns that format runs through again. The only state kept across the
 * walk is the last pattern letter seen, which decides whether m means month or minutes.
 */
#include "platform/datetime/date_time_format.h"

#include "platform/datetime/calendar.h"

#include <array>

namespace {

constexpr std::array<const char*, 12> kLongMonths = { "January", "February", "March", "April",
    "May", "June", "July", "August", "September", "October", "November", "December" };
constexpr std::array<const char*, 7> kLongDays
    = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };

const QString kShortDateFormat = QStringLiteral("m/d/yyyy");
const QString kLongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
const QString kShortTimeFormat = QStringLiteral("h:nn AMPM");
const QString kLongTimeFormat = QStringLiteral("h:nn:ss AMPM");

QChar upper(QChar c)
{
    return c.toUpper();
}

// Zero-fills to at least `width` digits without cutting a longer value: padded(7, 2) is "07",
// while padded(2024, 2) stays "2024".
QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

bool startsWithIgnoringCase(const QString& text, qsizetype at, QLatin1StringView word)
{
    // sliced(at) needs `at` within the text, and every caller passes a position inside the
    // pattern.
    return QStringView(text).sliced(at).startsWith(word, Qt::CaseInsensitive);
}

// Length of the am/pm designator at `at`, 0 when there is none.
qsizetype designatorLength(const QString& pattern, qsizetype at)
{
    for (const auto word :
        { QLatin1StringView("am/pm"), QLatin1StringView("ampm"), QLatin1StringView("a/p") }) {
        if (startsWithIgnoringCase(pattern, at, word))
            return word.size();
    }
    return 0;
}

// True when an am/pm designator occurs outside quotes from `from` on.
bool designatorFollows(const QString& pattern, qsizetype from)
{
    // A quote opens literal text that runs to the next quote of the same kind, so a designator
    // written inside quotes does not count, and an unclosed quote hides the rest of the pattern.
    QChar quote;
    for (qsizetype i = from; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (designatorLength(pattern, i) > 0) {
            return true;
        }
    }
    return false;
}

class Formatter {
public:
    Formatter(const CalendarDate& date, const ClockTime& time, double value)
        : date_(date)
        , time_(time)
        , value_(value)
    {
    }

    QString format(const QString& pattern) const
    {
        QString out;
        // The last pattern letter seen turns an M run right after an H into minutes. In "h:mm" the
        // colon is not a letter, so mm stays minutes, while in "dddd, mmmm" the D makes it the
        // month.
        QChar lastLetter;
        qsizetype i = 0;
        while (i < pattern.size()) {
            const QChar c = pattern[i];
            const qsizetype run = runLength(pattern, i);
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const qsizetype close = pattern.indexOf(c, i + 1);
                // A quote with no closing partner takes the rest of the pattern as literal text; i
                // then passes the end and the loop stops.
                const qsizetype end = close < 0 ? pattern.size() : close;
                out += pattern.mid(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            if (const qsizetype designator = designatorLength(pattern, i)) {
                out += designatorText(pattern.mid(i, designator));
                i += designator;
                // Counting the designator as the last letter makes an m after it a month, not
                // minutes.
                lastLetter = QLatin1Char('A');
                continue;
            }
            QChar token = upper(c);
            if (token == QLatin1Char('M') && lastLetter == QLatin1Char('H'))
                token = QLatin1Char('N');
            if (c.isLetter())
                lastLetter = token;
            switch (token.unicode()) {
            case 'D':
                out += dayText(run);
                break;
            case 'M':
                out += monthText(run);
                break;
            case 'Y':
                // One or two y give the last two digits (2024 gives "24"); three or more give the
                // year zero-filled to four ("0005" for year 5).
                out += run <= 2 ? padded(date_.year % 100, 2) : padded(date_.year, 4);
                break;
            case 'H': {
                int hour = time_.hour;
                // The 12-hour clock applies only when a designator stands after this run: hour 0
                // becomes 12, 13 becomes 1, and 12 stays 12.
                if (designatorFollows(pattern, i + run)) {
                    hour %= 12;
                    hour = hour == 0 ? 12 : hour;
                }
                out += run == 1 ? QString::number(hour) : padded(hour, 2);
                break;
            }
            case 'N':
                out += run == 1 ? QString::number(time_.minute) : padded(time_.minute, 2);
                break;
            case 'S':
                out += run == 1 ? QString::number(time_.second) : padded(time_.second, 2);
                break;
            case 'Z':
                // Fewer than three z give the plain milliseconds (5 gives "5"); three or more pad
                // to three ("005").
                out += run < 3 ? QString::number(time_.millisecond) : padded(time_.millisecond, 3);
                break;
            case 'T':
                // The named time patterns end in AMPM, so their hour is always on the 12-hour
                // clock.
                out += format(run == 1 ? kShortTimeFormat : kLongTimeFormat);
                break;
            case 'C':
                out += format(kShortDateFormat);
                // The time is added only when some part of it is nonzero, so midnight gives the
                // date alone.
                if (time_.hour || time_.minute || time_.second || time_.millisecond)
                    out += QLatin1Char(' ') + format(kLongTimeFormat);
                break;
            case '/':
                out += QString(QLatin1Char('/')).repeated(run);
                break;
            default:
                // Every other character reaches here with a run of one and is copied as it stands.
                out += pattern.mid(i, run);
                break;
            }
            i += run;
        }
        return out;
    }

private:
    // How many times the character at `at` repeats (ignoring case); one for literal text.
    static qsizetype runLength(const QString& pattern, qsizetype at)
    {
        const QChar c = upper(pattern[at]);
        // Only pattern letters and the slash form runs, and "dD" counts as a run of two because
        // both sides are compared in upper case.
        if (!QStringLiteral("DMYHNSZT/").contains(c))
            return 1;
        qsizetype end = at + 1;
        while (end < pattern.size() && upper(pattern[end]) == c)
            ++end;
        return end - at;
    }

    QString dayText(qsizetype run) const
    {
        // The table starts at Sunday, so a dayOfWeek of 1 reads as Sunday.
        const QString longDay = QLatin1StringView(kLongDays[size_t(dayOfWeek(value_) - 1)]);
        // Five d give the short date; six or more give the long date, which itself names the day
        // by dddd.
        switch (run) {
        case 1:
            return QString::number(date_.day);
        case 2:
            return padded(date_.day, 2);
        case 3:
            return longDay.left(3);
        case 4:
            return longDay;
        case 5:
            return format(kShortDateFormat);
        default:
            return format(kLongDateFormat);
        }
    }

    QString monthText(qsizetype run) const
    {
        switch (run) {
        case 1:
            return QString::number(date_.month);
        case 2:
            return padded(date_.month, 2);
        case 3:
            return shortMonthName(date_.month);
        default:
            return longMonthName(date_.month);
        }
    }

    QString designatorText(const QString& written) const
    {
        // Noon and later count as the afternoon.
        const bool morning = time_.hour < 12;
        if (written.compare(QLatin1StringView("ampm"), Qt::CaseInsensitive) == 0)
            return morning ? QStringLiteral("AM") : QStringLiteral("PM");
        // "am/pm" and "a/p" keep the case of the half they stand for.
        const qsizetype slash = written.indexOf(QLatin1Char('/'));
        // The half before the slash serves the morning, the half after it the afternoon: with
        // "A/p" written, 9:00 gives "A" and 15:00 gives "p".
        return morning ? written.left(slash) : written.mid(slash + 1);
    }

    CalendarDate date_;
    ClockTime time_;
    double value_;
};

} // namespace

QString formatDateTime(const QString& pattern, double dateTime)
{
    CalendarDate date;
    // A value that cannot be decoded to a date yields the empty text.
    if (!tryDecodeDate(dateTime, date))
        return {};
    return Formatter(date, decodeTime(dateTime), dateTime).format(pattern);
}

QString shortMonthName(int month)
{
    // Cutting the long name gives "Jan" for 1, and a month outside 1 to 12 stays empty.
    return longMonthName(month).left(3);
}

QString longMonthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QLatin1StringView(kLongMonths[size_t(month - 1)]);
}
