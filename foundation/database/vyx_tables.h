#pragma once
// How the programs and dialogs declare the tables they read from the database VYX: read-only
// table components with their record filter switched on, and their fields with what the grids
// and reports show of them.
#include "platform/table/field_type.h"

#include <QString>

#include <initializer_list>

class Field;
class QObject;
class Table;

// A table of the database VYX named `component`, owned by `owner`, on the index given by its name
// text (the table's default index when empty), with filtering on as below.
Table* vyxTable(QObject* owner, const QString& component, const QString& tableName,
    const QString& indexName = QString());

// A read-only table of the database VYX named `component`, owned by `owner`, on the index given
// by its name text (the table's default index when empty). Filtering is on: the record filter
// routine, when one is set, decides; a table without one passes every record.
Table* readOnlyTable(QObject* owner, const QString& component, const QString& tableName,
    const QString& indexName = QString());

// A data field: its name, type and size (0 for the type's own).
struct FieldDecl {
    const char* name;
    FieldType type;
    int size = 0;
};

// What the grids and reports show of a field: the display label (the field's name when null),
// the display width in characters (the type's default when 0), and whether it is visible.
struct FieldDisplay {
    const char* label = nullptr;
    int width = 0;
    bool visible = true;
};

inline constexpr FieldDisplay kHiddenField{ nullptr, 0, false };

// Adds the fields in order, each with the default display.
void addFields(Table& table, std::initializer_list<FieldDecl> fields);
// Adds one field with its display.
Field* declareField(Table& table, const FieldDecl& field, const FieldDisplay& display = {});

// ClientMaster as the programs look clients up (ClnMastLu): ClnID, Name and Status by
// " 0 - ClnID".
Table* clientLookupTable(QObject* owner);
// SiteMaster as the programs look a site's name and sector up (SitMastLu): SitId, Name and Sector
// on its site-id index 0, under the name text `indexName` the program gives it.
Table* siteLookupTable(QObject* owner, const QString& indexName);
