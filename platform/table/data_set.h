#pragma once

#include "platform/table/field.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class DataSource;
class DataLink;

enum class DataSetState { Inactive, Browse, Edit, Insert, SetKey };

// What a dataset tells the controls attached to it through data sources and data links.
enum class DataEvent {
    ActiveChanged, // opened or closed
    DataSetChanged, // content or position changed as a whole (refresh, range, index, filter)
    DataSetScrolled, // the cursor moved to another record
    RecordChanged, // a field of the current record was set
    EditingChanged, // edit or insert began or ended
    LayoutChanged, // fields or index definitions changed
};

// A dataset as the generic routines see it: a component (QObject, named as the data module
// names it) that can be opened, closed and refreshed, holds fields and tells its data sources
// what happens to it. Tables are datasets; the foundation's dataset walks and the report
// engine's field cells need nothing more than this class.
class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    virtual void open() = 0;
    virtual void close() = 0;
    // Re-reads the records, keeping the current one where it still exists.
    virtual void refresh() = 0;
    bool active() const { return state_ != DataSetState::Inactive; }
    void setActive(bool value) { value ? open() : close(); }
    // Raises the closed-dataset error (EDatabaseError) unless the dataset is open.
    void checkActive() const;
    DataSetState state() const { return state_; }

    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual void last() = 0;
    // Moves up to `distance` visible records (negative: backwards); returns the distance moved.
    virtual int moveBy(int distance) = 0;
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    virtual bool isEmpty() const = 0;
    virtual int recordCount() = 0;

    virtual bool canModify() const = 0;
    virtual void edit() = 0;
    virtual void insert() = 0;
    virtual void append() = 0;
    virtual void post() = 0;
    virtual void cancel() = 0;
    virtual void deleteRecord() = 0;

    // Fields. Fields added before opening are persistent (the data module's declarations); a
    // dataset opened without any gets one field per column, dropped again when it closes.
    Field* addField(std::unique_ptr<Field> field);
    Field* addField(const QString& name, FieldType type = FieldType::Unknown, int size = 0);
    Field* addLookupField(const QString& name, FieldType type, int size, const QString& keyFields,
        DataSet* lookupDataSet, const QString& lookupKeyFields, const QString& lookupResultField);
    int fieldCount() const { return int(fields_.size()); }
    Field* field(int index) const { return fields_[size_t(index)].get(); }
    // By name, ignoring case; null when there is none.
    Field* findField(const QString& name) const;
    // By name, ignoring case; raises EDatabaseError when there is none.
    Field* fieldByName(const QString& name) const;

    // Controls follow the dataset unless disabled; enabling again tells them of every change.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    // Used by fields: a descriptor changed (label, width, visibility), so controls lay out anew.
    void fieldLayoutChanged() { notify(DataEvent::LayoutChanged); }
    virtual CellView fieldCell(const Field& field) const = 0;
    virtual void setFieldValue(Field& field, const SqlValue& value) = 0;

    // Where the current record lies, as a message names it: "dataset <name>" here, the table
    // and the record's key in a table ("table InvoiceMaster, record InvId 17").
    virtual QString recordPlace() const { return QStringLiteral("dataset ") + objectName(); }

    // The data module declared the fields (they were added before opening).
    bool hasPersistentFields() const { return persistentFields_; }

    // Used by data sources.
    void addDataSource(DataSource* source);
    void removeDataSource(DataSource* source);

protected:
    void setState(DataSetState state);
    // Tells every data source of an event, unless controls are disabled.
    void notify(DataEvent event, Field* field = nullptr);
    // A field made from the table's columns when the data module declared none.
    Field* addDynamicField(const QString& name, FieldType type, int size);
    void dropDynamicFields();

    bool eof_ = true;
    bool bof_ = true;

private:
    std::vector<std::unique_ptr<Field>> fields_;
    // Names spelt in another letter case than the field's, found once.
    mutable QHash<QString, Field*> fieldsByName_;
    std::vector<DataSource*> sources_;
    DataSetState state_ = DataSetState::Inactive;
    bool persistentFields_ = false;
    int disableCount_ = 0;
    bool eventPending_ = false;
    bool activePending_ = false;
};

// Closes every open dataset among the descendants of `owner`, the last made first, so that
// details close before their masters. An owner going away calls it while it is still whole: its
// children are deleted in the order they were made, so the controls a record filter or a
// calculation reads would otherwise go before the tables whose closing runs those handlers.
void closeOwnedDataSets(QObject* owner);

// Connects a dataset to the controls that show it.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    DataSet* dataSet() const { return dataSet_; }
    void setDataSet(DataSet* dataSet);
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    DataSetState state() const;

    // Used by data links and datasets.
    void addLink(DataLink* link);
    void removeLink(DataLink* link);
    void dataEvent(DataEvent event, Field* field);

private:
    DataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    std::vector<DataLink*> links_;
};

// A control's connection to a data source; the control overrides the notifications it needs.
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* dataSource() const { return dataSource_; }
    void setDataSource(DataSource* source);
    DataSet* dataSet() const;
    // The linked dataset is open.
    bool active() const;
    // The linked dataset is editing or inserting.
    bool editing() const;

protected:
    virtual void activeChanged() { }
    virtual void dataSetChanged() { }
    virtual void dataSetScrolled() { }
    virtual void recordChanged(Field* /*field*/) { }
    virtual void editingChanged() { }
    virtual void layoutChanged() { }

private:
    friend class DataSource;
    void dataEvent(DataEvent event, Field* field);
    DataSource* dataSource_ = nullptr;
};
