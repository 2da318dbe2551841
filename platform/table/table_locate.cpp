/*
 * Finds records by key or by field values. findKey and findNearest seek in the current index
 * order, and locate searches by any fields. locate builds an SQL condition that narrows the
 * candidates where SQL can express the match. It then checks text fields and non-data fields in
 * C++ against each candidate that searchForward reads. setFiltered returns to the first record
 * when filtering is switched.
 */
#include "platform/table/database_error.h"
#include "platform/table/table.h"
#include "platform/table/table_internal.h"
#include "platform/table/table_key_sql.h"

#include <algorithm>

using namespace table_internal;

namespace {

// Builds a LIKE pattern that matches text literally, escaping LIKE's special characters with a
// backslash; partial adds a trailing % so any continuation matches: "5%_off" becomes "5\%\_off%".
QByteArray likePattern(const QString& text, bool partial)
{
    QByteArray pattern;
    for (const char c : text.toUtf8()) {
        if (c == '\\' || c == '%' || c == '_')
            pattern += '\\';
        pattern += c;
    }
    if (partial)
        pattern += '%';
    return pattern;
}

// SQLite's LIKE folds case only for ASCII letters, so text with other characters gets no SQL
// condition and is checked in C++ alone.
bool isAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

} // namespace

// Moves to the first record whose leading key fields equal the values, matching a null with IS
// NULL. Fewer values than key fields match on that prefix. On no match it returns false and does
// not scroll.
bool Table::findKey(const QVariantList& values)
{
    checkActive();
    checkBrowseMode();
    const std::vector<SqlValue> key = keyValues(values);
    SqlBuilder extra;
    for (size_t i = 0; i < key.size(); ++i) {
        if (i)
            extra << " AND ";
        appendEquals(extra, schema().columns[size_t(order_[i])].quoted, key[i]);
    }
    if (!searchForward(nullptr, Seek::Greater, &extra, {}, 1))
        return false;
    afterScroll();
    return true;
}

// Empty values go to the first record; otherwise positionNear seeks the key.
void Table::findNearest(const QVariantList& values)
{
    checkActive();
    checkBrowseMode();
    const std::vector<SqlValue> key = keyValues(values);
    if (key.empty())
        positionFirst();
    else
        positionNear(key);
    afterScroll();
}

bool Table::locate(const QString& fieldNames, const QVariantList& values, int options)
{
    checkActive();
    checkBrowseMode();
    const QStringList names = splitNames(fieldNames);
    if (names.size() != values.size())
        throw EDatabaseError(
            QStringLiteral("%1: Locate needs one value per field").arg(objectName()));
    const bool caseInsensitive = options & LocateCaseInsensitive;
    const bool partial = options & LocatePartialKey;
    const Qt::CaseSensitivity sensitivity
        = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    SqlBuilder extra;
    std::vector<std::pair<Field*, QString>> textChecks;
    for (int i = 0; i < names.size(); ++i) {
        Field* f = fieldByName(names[i]);
        const bool isText = f->dataType() == FieldType::String || f->dataType() == FieldType::Memo;
        if (f->fieldKind() != FieldKind::Data || isText) {
            // Text is compared here; SQL only narrows the candidates where it can do so safely.
            const QString text = values[i].toString();
            textChecks.emplace_back(f, text);
            if (f->fieldKind() != FieldKind::Data)
                continue;
            const QByteArray column = schema().columns[size_t(f->column)].quoted;
            // Exact and case-sensitive: a plain equality narrows the candidates.
            if (!caseInsensitive && !partial) {
                if (!extra.isEmpty())
                    extra << " AND ";
                extra << column << " = ";
                extra.bind(SqlValue::ofText(text.toUtf8()));
            } else if (isAscii(text)) {
                if (!extra.isEmpty())
                    extra << " AND ";
                extra << column << (caseInsensitive ? " LIKE " : " GLOB ");
                if (caseInsensitive) {
                    extra.bind(SqlValue::ofText(likePattern(text, partial)));
                    extra << " ESCAPE '\\'";
                } else {
                    // GLOB is case-sensitive; its wildcards are escaped as one-character sets.
                    QByteArray pattern;
                    for (const char c : text.toUtf8()) {
                        if (c == '*' || c == '?' || c == '[')
                            pattern += '[' + QByteArray(1, c) + ']';
                        else
                            pattern += c;
                    }
                    extra.bind(SqlValue::ofText(pattern + '*'));
                }
            }
            continue;
        }
        if (!extra.isEmpty())
            extra << " AND ";
        appendEquals(
            extra, schema().columns[size_t(f->column)].quoted, f->toStorage(values[i], false));
    }
    // Runs with the fields reading the candidate. Every text check must pass: a prefix match when
    // partial, a whole-value match otherwise, with the requested case sensitivity.
    auto match = [&](const RowStore&, int) {
        for (const auto& [f, text] : textChecks) {
            const QString value = f->asString();
            if (partial ? !value.startsWith(text, sensitivity)
                        : value.compare(text, sensitivity) != 0)
                return false;
        }
        return true;
    };
    if (!searchForward(
            nullptr, Seek::Greater, extra.isEmpty() ? nullptr : &extra, match, kFirstBatch))
        return false;
    afterScroll();
    return true;
}

// Switching the filter changes which records are visible, so an open table goes back to the first
// record and tells listeners; a closed table only stores the flag.
void Table::setFiltered(bool value)
{
    if (filtered_ == value)
        return;
    filtered_ = value;
    if (!active())
        return;
    checkBrowseMode();
    positionFirst();
    notify(DataEvent::DataSetChanged);
}
