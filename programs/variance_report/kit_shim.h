/*
 * Helpers for the variance report: a case-insensitive text order, builders for read-only filtered
 * tables and their field lists, and an information prompt under the application's title.
 */
#pragma once
// Stand-in for the shared text ordering until the report program kit lands.
#include "foundation/routines/string_routines.h"

#include <QStringView>

#include <algorithm>

// Upper-cases ASCII letters only and compares UTF-16 units, so "abc" equals "ABC" and "ab" sorts
// before "abc" as the shorter one; the result is always -1, 0 or 1.
inline int CompareText(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = UpperCaseAsciiChar(a[i]).unicode();
        const char16_t y = UpperCaseAsciiChar(b[i]).unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Stand-ins for the shared table declarations until the report program kit lands.
#include "platform/table/field.h"
#include "platform/table/table.h"

#include <initializer_list>

// The table is owned by `owner`, is read-only and has filtering on, so its record filter handler
// decides which records a scan sees.
inline Table* readOnlyTable(QObject* owner, const QString& component, const QString& tableName,
    const QString& indexName = QString())
{
    auto* t = new Table(owner);
    t->setObjectName(component);
    t->setDatabaseName(QStringLiteral("VYX"));
    t->setTableName(tableName);
    t->setIndexName(indexName);
    t->setReadOnly(true);
    t->setFiltered(true);
    return t;
}

struct FieldDecl {
    const char* name;
    FieldType type;
    int size = 0;
};

inline void addFields(Table& table, std::initializer_list<FieldDecl> fields)
{
    for (const FieldDecl& f : fields)
        table.addField(QString::fromLatin1(f.name), f.type, f.size);
}

#include "platform/app/application.h"
#include "platform/app/prompt_service.h"

// Shows an information prompt with a single OK button, titled with the application's title.
inline void showInfo(const QString& text)
{
    PromptService::current().ask(
        { PromptKind::Information, Application::instance().title(), text, { PromptButton::Ok } });
}
