/*
 * Formats and reads numbers with "." and "," as separators. formatFloat and formatFloatGeneral
 * both turn the absolute value into 15 significant decimal digits with decimalDigitsOf and round
 * those digits as text with roundTo, so rounding follows the written decimal value rather than the
 * binary one. formatFloat splits its pattern into sections, parses each into a Section and
 * assembles prefix, integer part, fraction and suffix in formatSection. parseInteger and
 * parseFloat scan the text by hand and return an empty optional on any deviation; strToInt and
 * strToFloat wrap them and throw EConvertError instead.
 */
#include "platform/text/number_format.h"

#include "platform/core/exceptions.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The decimal digits of a non-negative value: digits[0] is the first significant digit and
// `pointAt` the number of digits before the decimal point (may be negative or beyond the end).
struct DecimalDigits {
    QString digits;
    int pointAt = 0;

    // An empty digit string also counts as zero.
    bool isZero() const
    {
        for (const QChar d : digits) {
            if (d != QLatin1Char('0'))
                return false;
        }
        return true;
    }
};

// The value's shortest reading at 15 significant digits, the precision a double carries, so that
// a value written as 2.675 is rounded as 2.675 and not as its binary neighbour 2.67499999....
DecimalDigits decimalDigitsOf(double value)
{
    // One digit before the point and 14 after give 15 significant digits: 2.675 becomes
    // "2.67500000000000e+00".
    const QString scientific = QString::number(value, 'e', 14); // d.dddddddddddddde+XX
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    DecimalDigits result;
    // The digits are the first character plus everything between the point and the "e":
    // "267500000000000".
    result.digits = scientific.left(1) + scientific.mid(2, e - 2);
    // The exponent plus one is the count of digits before the point: e+00 gives 1, and 0.05 (e-02)
    // gives -1.
    result.pointAt = scientific.mid(e + 1).toInt() + 1;
    return result;
}

// Rounds to `decimals` digits after the point, half away from zero.
void roundTo(DecimalDigits& number, int decimals)
{
    // `keep` is how many leading digits survive; "267500000000000" with pointAt 1 and 2 decimals
    // keeps 3 and looks at digits[3], which is '5', so it rounds up to "268".
    const qsizetype keep = number.pointAt + decimals;
    // Every digit is already within the requested decimals, so nothing is rounded.
    if (keep >= number.digits.size())
        return;
    // The first digit lies more than one place beyond the last kept decimal, so the value rounds
    // to zero: 0.0004 at 2 decimals gives keep -1.
    if (keep < 0) {
        number.digits = QStringLiteral("0");
        number.pointAt = 1;
        return;
    }
    const bool up = number.digits[keep] >= QLatin1Char('5');
    number.digits.truncate(keep);
    // The carry turns trailing 9s into 0s; "995" with pointAt 2 and 0 decimals becomes "99", then
    // "00", then "100" with pointAt 3.
    if (up) {
        qsizetype i = keep - 1;
        while (i >= 0 && number.digits[i] == QLatin1Char('9'))
            number.digits[i--] = QLatin1Char('0');
        if (i >= 0) {
            number.digits[i] = QChar(number.digits[i].unicode() + 1);
        } else {
            number.digits.prepend(QLatin1Char('1'));
            ++number.pointAt;
        }
    }
    // With keep 0 and no round-up nothing is left (0.004 at 2 decimals), so the value becomes a
    // plain zero; 0.005 instead prepends "1" and gives 0.01.
    if (number.digits.isEmpty()) {
        number.digits = QStringLiteral("0");
        number.pointAt = 1;
    }
}

// One pattern section as parseSection reads it: the text around the placeholders, the integer
// digits always shown, the most and fewest decimals, and whether thousands are grouped.
struct Section {
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int decimals = 0;
    int minDecimals = 0;
    bool thousands = false;
    bool hasPlaceholder = false;
};

// Splits the pattern at ";" outside quotes.
QStringList sectionsOf(const QString& pattern)
{
    // Starting with one empty section means an empty pattern still yields one section.
    QStringList sections{ QString() };
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            // Only the same quote character closes a quote, so the other kind is literal inside
            // it; the quote characters stay in the section text for parseSection.
            quote = c == quote ? QChar() : quote;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

Section parseSection(const QString& text)
{
    Section section;
    bool afterPoint = false;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (section.hasPlaceholder ? section.suffix : section.prefix).append(c);
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            section.hasPlaceholder = true;
            if (afterPoint) {
                ++section.decimals;
                if (c == QLatin1Char('0'))
                    section.minDecimals = section.decimals;
            } else if (c == QLatin1Char('0') || section.minIntegerDigits > 0) {
                ++section.minIntegerDigits;
            }
            // Clearing the suffix at every placeholder keeps only the text after the last
            // placeholder; literal text between placeholders is dropped.
            section.suffix.clear();
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            section.thousands = true;
        } else {
            (section.hasPlaceholder ? section.suffix : section.prefix).append(c);
        }
    }
    return section;
}

QString groupThousands(const QString& digits)
{
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before each position whose remaining digit count is a multiple of three:
        // "1234567" gives "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.append(QLatin1Char(','));
        grouped.append(digits[i]);
    }
    return grouped;
}

QString formatSection(const Section& section, DecimalDigits number)
{
    roundTo(number, section.decimals);
    const QString& d = number.digits;
    // Digits before the point form the integer part, padded with zeros when the point lies past
    // the digits: "15" with pointAt 4 gives "1500".
    QString integer = number.pointAt > 0 ? d.left(number.pointAt) : QString();
    if (number.pointAt > d.size())
        integer += QString(number.pointAt - d.size(), QLatin1Char('0'));
    // Leading zeros are stripped, so zero becomes empty and only minIntegerDigits brings a "0"
    // back: "#.##" formats 0.5 as ".5".
    while (integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    if (integer.size() < section.minIntegerDigits)
        integer.prepend(QString(section.minIntegerDigits - integer.size(), QLatin1Char('0')));

    QString fraction;
    for (int k = 0; k < section.decimals; ++k) {
        const qsizetype at = number.pointAt + k;
        // Positions outside the digits read as '0', which supplies the leading zero of 0.05
        // (pointAt -1).
        fraction.append(at >= 0 && at < d.size() ? d[at] : QLatin1Char('0'));
    }
    // Trailing zeros are trimmed down to minDecimals, so "0.0#" shows 2.5 as "2.5" and 2 as "2.0".
    while (fraction.size() > section.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString text = section.prefix + (section.thousands ? groupThousands(integer) : integer);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return text + section.suffix;
}

} // namespace

QString formatFloat(const QString& pattern, double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    const QStringList sections = sectionsOf(pattern);
    const Section positive = parseSection(sections[0]);
    // Only an empty pattern falls back to 15-digit general notation.
    if (!positive.hasPlaceholder && sections.size() == 1 && pattern.isEmpty())
        return QString::number(value, 'g', 15);

    // The zero test rounds at the positive section's decimals, while each section still rounds the
    // unrounded digits by its own decimals.
    DecimalDigits number = decimalDigitsOf(std::fabs(value));
    DecimalDigits rounded = number;
    roundTo(rounded, positive.decimals);
    if (rounded.isZero()) {
        // A value that rounds to zero (-0.001 with "0.00") takes the zero section, or the positive
        // one with no sign.
        if (sections.size() > 2 && !sections[2].isEmpty())
            return formatSection(parseSection(sections[2]), number);
        return formatSection(positive, number);
    }
    if (value < 0) {
        // The negative section gets the absolute value, so it must supply its own sign text, as in
        // "(0.00)".
        if (sections.size() > 1 && !sections[1].isEmpty())
            return formatSection(parseSection(sections[1]), number);
        return QLatin1Char('-') + formatSection(positive, number);
    }
    return formatSection(positive, number);
}

std::optional<int> parseInteger(QStringView text)
{
    qsizetype i = 0;
    // Only spaces are skipped, not tabs or other blanks.
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    int base = 10;
    if (i < text.size() && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == QLatin1Char('0')
        && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Nothing after the sign or prefix, as in "-" or "$", is not a number.
    if (i >= text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = 10 + (c - u'a');
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = 10 + (c - u'A');
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Checking after each digit keeps the value within 32 unsigned bits, so the long long
        // never overflows.
        if (value > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    if (base == 16 && !negative)
        return int(static_cast<unsigned>(value)); // hexadecimal fills all 32 bits
    value = negative ? -value : value;
    // Decimal and negative values must fit an int: "2147483648" fails, "-2147483648" passes, and
    // "-$10" gives -16.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

std::optional<double> parseFloat(QStringView text)
{
    // Blanks on both sides are removed; the "NAN" and "INF" words match in any case, and only INF
    // may carry a sign.
    const QString trimmed = text.trimmed().toString();
    const QString upper = trimmed.toUpper();
    if (upper == QLatin1String("NAN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (upper == QLatin1String("INF") || upper == QLatin1String("+INF"))
        return std::numeric_limits<double>::infinity();
    if (upper == QLatin1String("-INF"))
        return -std::numeric_limits<double>::infinity();
    // Checked here rather than left to from_chars, which has no sign "+" and no "5." form.
    QByteArray ascii;
    qsizetype i = 0;
    const qsizetype n = trimmed.size();
    // Reading past the end yields 0, so the lookahead below needs no bounds checks.
    auto at = [&](qsizetype k) { return k < n ? trimmed[k].unicode() : u'\0'; };
    if (at(i) == u'+' || at(i) == u'-') {
        if (at(i) == u'-')
            ascii.append('-');
        ++i;
    }
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = at(i);
        if (c >= u'0' && c <= u'9') {
            ascii.append(char(c));
            ++digits;
        } else if (c == u'.' && !point) {
            ascii.append('.');
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or "." has no digits and fails; ".5" and "5." both pass here.
    if (digits == 0)
        return std::nullopt;
    // An "e" must be followed by at least one digit: "1e" and "1e+" fail, "1e+5" passes.
    if (at(i) == u'e' || at(i) == u'E') {
        ascii.append('e');
        ++i;
        if (at(i) == u'+' || at(i) == u'-')
            ascii.append(char(at(i++)));
        int exponentDigits = 0;
        for (; at(i) >= u'0' && at(i) <= u'9'; ++i, ++exponentDigits)
            ascii.append(char(at(i)));
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(
        ascii.constData(), ascii.constData() + ascii.size(), value, std::chars_format::general);
    // from_chars reports an error for a magnitude beyond a double, such as "1e400", and that
    // becomes an empty result.
    if (error != std::errc() || end != ascii.constData() + ascii.size())
        return std::nullopt;
    return value;
}

QString formatFloatGeneral(double value, int precision)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Zero is returned directly, since its digits are all zeros and would not fit the layouts
    // below.
    if (value == 0)
        return QStringLiteral("0");
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    DecimalDigits number = decimalDigitsOf(std::fabs(value));
    // Rounding to `precision` significant digits means keeping precision - pointAt decimals:
    // 123.456 at precision 4 keeps 1 decimal and gives "1235" (123.5).
    roundTo(number, precision - number.pointAt);
    while (number.digits.size() > 1 && number.digits.endsWith(QLatin1Char('0')))
        number.digits.chop(1);
    const QString& d = number.digits;
    // The exponent is pointAt - 1: 1.5e20 has pointAt 21, which exceeds 15, and gives "1.5E20".
    // The pointAt used is the one after rounding, which a carry may have raised.
    if (number.pointAt > precision || std::fabs(value) < 0.00001) {
        QString mantissa = d.left(1);
        if (d.size() > 1)
            mantissa += QLatin1Char('.') + d.mid(1);
        return sign + mantissa + QLatin1Char('E') + QString::number(number.pointAt - 1);
    }
    // A value below 1 gets -pointAt zeros after "0.": 0.0012 has pointAt -2 and gives "0.0012".
    if (number.pointAt <= 0)
        return sign + QStringLiteral("0.") + QString(-number.pointAt, QLatin1Char('0')) + d;
    // A whole number whose digits end before the point is padded with zeros: "15" with pointAt 4
    // gives "1500".
    if (number.pointAt >= d.size())
        return sign + d + QString(number.pointAt - d.size(), QLatin1Char('0'));
    return sign + d.left(number.pointAt) + QLatin1Char('.') + d.mid(number.pointAt);
}

int strToInt(const QString& text)
{
    if (const auto value = parseInteger(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

double strToFloat(const QString& text)
{
    if (const auto value = parseFloat(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}
