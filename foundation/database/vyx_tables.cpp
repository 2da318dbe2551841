/*
 * Builds the Table components that programs read from the database VYX. vyxTable sets the owner,
 * the object name, the database name "VYX", the table, an optional index, and switches filtering
 * on. readOnlyTable adds read-only access on top of that. addFields and declareField append fields
 * from FieldDecl entries, and declareField also applies a FieldDisplay. The two lookup tables
 * chain these calls, so each comes back with its fields already added.
 */
#include "foundation/database/vyx_tables.h"

#include "platform/table/field.h"
#include "platform/table/table.h"

Table* vyxTable(
    QObject* owner, const QString& component, const QString& tableName, const QString& indexName)
{
    auto* table = new Table(owner);
    table->setObjectName(component);
    table->setDatabaseName(QStringLiteral("VYX"));
    table->setTableName(tableName);
    // An empty index name skips the call, so the table keeps whatever index it has by default.
    if (!indexName.isEmpty())
        table->setIndexName(indexName);
    table->setFiltered(true);
    return table;
}

Table* readOnlyTable(
    QObject* owner, const QString& component, const QString& tableName, const QString& indexName)
{
    Table* table = vyxTable(owner, component, tableName, indexName);
    table->setReadOnly(true);
    return table;
}

void addFields(Table& table, std::initializer_list<FieldDecl> fields)
{
    for (const FieldDecl& f : fields)
        table.addField(QString::fromLatin1(f.name), f.type, f.size);
}

Field* declareField(Table& table, const FieldDecl& field, const FieldDisplay& display)
{
    Field* f = table.addField(QString::fromLatin1(field.name), field.type, field.size);
    // A null label keeps the field's own name, and a width of 0 keeps the type's default.
    // Visibility is always set, so kHiddenField hides the field.
    if (display.label)
        f->setDisplayLabel(QString::fromLatin1(display.label));
    if (display.width > 0)
        f->setDisplayWidth(display.width);
    f->setVisible(display.visible);
    return f;
}

Table* clientLookupTable(QObject* owner)
{
    Table* table = readOnlyTable(owner, QStringLiteral("ClnMastLu"), QStringLiteral("ClientMaster"),
        QStringLiteral(" 0 - ClnID"));
    addFields(*table,
        { { "ClnID", FieldType::Integer }, { "Name", FieldType::String, 50 },
            { "Status", FieldType::String, 1 } });
    return table;
}

Table* siteLookupTable(QObject* owner, const QString& indexName)
{
    Table* table = readOnlyTable(
        owner, QStringLiteral("SitMastLu"), QStringLiteral("SiteMaster"), indexName);
    addFields(*table,
        { { "SitId", FieldType::Integer }, { "Name", FieldType::String, 50 },
            { "Sector", FieldType::String, 15 } });
    return table;
}
