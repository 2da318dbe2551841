/*
 * Carries events from a dataset through its data sources to their data links, and keeps the
 * dataset's fields. State and field changes go through `notify` to each registered source, which
 * passes them on to its links while it is enabled; each link turns the event into one virtual
 * call. Sources and links register with `addDataSource` and `addLink`, and whichever side is
 * destroyed first detaches the other. `disableControls` and `enableControls` nest, holding events
 * back and sending one summary event when the count returns to zero.
 */
#include "platform/table/data_set.h"

#include "platform/table/database_error.h"

#include <algorithm>

DataSet::DataSet(QObject* parent)
    : QObject(parent)
{
}

DataSet::~DataSet()
{
    // Iterates a copy because `setDataSet(nullptr)` calls `removeDataSource`, which erases from
    // `sources_` during the loop.
    const std::vector<DataSource*> sources = sources_;
    for (DataSource* source : sources)
        source->setDataSet(nullptr);
}

Field* DataSet::addField(std::unique_ptr<Field> field)
{
    // Fields can only be added while the dataset is closed. A field added here marks the fields
    // persistent, so `dropDynamicFields` keeps them on close.
    if (active())
        throw EDatabaseError(
            QStringLiteral("Cannot add field %1 to an open dataset").arg(field->fieldName()));
    field->dataSet_ = this;
    // `index_` matches the field's place in `fields_`, because fields are only appended and only
    // removed all at once.
    field->index_ = int(fields_.size());
    fields_.push_back(std::move(field));
    persistentFields_ = true;
    return fields_.back().get();
}

Field* DataSet::addField(const QString& name, FieldType type, int size)
{
    return addField(std::make_unique<Field>(name, type, size));
}

Field* DataSet::addLookupField(const QString& name, FieldType type, int size,
    const QString& keyFields, DataSet* lookupDataSet, const QString& lookupKeyFields,
    const QString& lookupResultField)
{
    auto field = std::make_unique<Field>(name, type, size, FieldKind::Lookup);
    field->setLookup(keyFields, lookupDataSet, lookupKeyFields, lookupResultField);
    return addField(std::move(field));
}

Field* DataSet::findField(const QString& name) const
{
    // Filters ask for the same few names for every record: the exact spelling is found by a
    // plain scan, other spellings once by folding case and then from a table.
    for (const auto& field : fields_)
        if (field->fieldName() == name)
            return field.get();
    // Holds only the spellings that needed the case-insensitive scan, such as "invid" for a field
    // named "InvId".
    if (Field* known = fieldsByName_.value(name))
        return known;
    for (const auto& field : fields_)
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0) {
            fieldsByName_.insert(name, field.get());
            return field.get();
        }
    return nullptr;
}

Field* DataSet::fieldByName(const QString& name) const
{
    Field* field = findField(name);
    if (!field)
        throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    return field;
}

// Unlike `addField`, this does not check `active()` and leaves `persistentFields_` unset, so
// `dropDynamicFields` removes these fields.
Field* DataSet::addDynamicField(const QString& name, FieldType type, int size)
{
    auto field = std::make_unique<Field>(name, type, size);
    field->dataSet_ = this;
    field->index_ = int(fields_.size());
    fields_.push_back(std::move(field));
    return fields_.back().get();
}

void DataSet::dropDynamicFields()
{
    // Acts only when no fields were declared, so every field is dynamic. The name table is emptied
    // as well because it points into `fields_`.
    if (!persistentFields_) {
        fields_.clear();
        fieldsByName_.clear();
    }
}

void DataSet::checkActive() const
{
    if (!active())
        throw EDatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset")
                                 .arg(objectName()));
}

void DataSet::disableControls()
{
    ++disableCount_;
}

void DataSet::enableControls()
{
    // Extra enables are ignored, so the count never goes below zero.
    if (disableCount_ == 0)
        return;
    // Only the outermost enable sends, and it sends one event for everything held back:
    // `ActiveChanged` if an open or close was among the held events, otherwise `DataSetChanged`.
    // For example, two scrolls and a record change arrive as one `DataSetChanged`.
    if (--disableCount_ == 0 && eventPending_) {
        eventPending_ = false;
        const bool activeChange = activePending_;
        activePending_ = false;
        notify(activeChange ? DataEvent::ActiveChanged : DataEvent::DataSetChanged);
    }
}

void DataSet::addDataSource(DataSource* source)
{
    // A source registered twice is kept once, so it gets each event once.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void closeOwnedDataSets(QObject* owner)
{
    const QList<DataSet*> owned = owner->findChildren<DataSet*>();
    // The list is walked from its end, so datasets later in it close before earlier ones.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        (*it)->close();
}

void DataSet::removeDataSource(DataSource* source)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void DataSet::setState(DataSetState state)
{
    const DataSetState old = state_;
    state_ = state;
    const bool wasEditing = old == DataSetState::Edit || old == DataSetState::Insert;
    const bool editing = state == DataSetState::Edit || state == DataSetState::Insert;
    // Crossing the open/closed boundary sends only `ActiveChanged`; otherwise entering or leaving
    // Edit/Insert sends `EditingChanged`. Browse to Edit sends `EditingChanged`, Edit to Insert
    // sends nothing, and Insert to Inactive sends only `ActiveChanged`.
    if ((old == DataSetState::Inactive) != (state == DataSetState::Inactive))
        notify(DataEvent::ActiveChanged);
    else if (wasEditing != editing)
        notify(DataEvent::EditingChanged);
}

void DataSet::notify(DataEvent event, Field* field)
{
    if (disableCount_ > 0) {
        eventPending_ = true;
        if (event == DataEvent::ActiveChanged)
            activePending_ = true;
        return;
    }
    // Iterates a copy because a source's handler may attach or detach sources.
    const std::vector<DataSource*> sources = sources_;
    for (DataSource* source : sources)
        source->dataEvent(event, field);
}

DataSource::DataSource(QObject* parent)
    : QObject(parent)
{
}

DataSource::~DataSource()
{
    setDataSet(nullptr);
    const std::vector<DataLink*> links = links_;
    for (DataLink* link : links)
        link->dataSource_ = nullptr;
}

void DataSource::setDataSet(DataSet* dataSet)
{
    if (dataSet_ == dataSet)
        return;
    if (dataSet_)
        dataSet_->removeDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->addDataSource(this);
    // Links read their state through this source, so a change of dataset reaches them as an open
    // or close.
    if (enabled_)
        dataEvent(DataEvent::ActiveChanged, nullptr);
}

void DataSource::setEnabled(bool value)
{
    if (enabled_ == value)
        return;
    enabled_ = value;
    // Tells the links directly, because `dataEvent` drops events while the source is disabled, and
    // the state they read changes either way.
    const std::vector<DataLink*> links = links_;
    for (DataLink* link : links)
        link->dataEvent(DataEvent::ActiveChanged, nullptr);
}

DataSetState DataSource::state() const
{
    // A disabled source reports Inactive, so its links behave as if the dataset were closed.
    return dataSet_ && enabled_ ? dataSet_->state() : DataSetState::Inactive;
}

void DataSource::addLink(DataLink* link)
{
    if (std::find(links_.begin(), links_.end(), link) == links_.end())
        links_.push_back(link);
}

void DataSource::removeLink(DataLink* link)
{
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void DataSource::dataEvent(DataEvent event, Field* field)
{
    if (!enabled_)
        return;
    const std::vector<DataLink*> links = links_;
    for (DataLink* link : links)
        // A link removed by an earlier notification gets no more.
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            link->dataEvent(event, field);
}

DataLink::~DataLink()
{
    setDataSource(nullptr);
}

void DataLink::setDataSource(DataSource* source)
{
    if (dataSource_ == source)
        return;
    if (dataSource_)
        dataSource_->removeLink(this);
    dataSource_ = source;
    if (dataSource_)
        dataSource_->addLink(this);
    // Runs on every change of source, detaching included, so the control rereads its state.
    activeChanged();
}

DataSet* DataLink::dataSet() const
{
    return dataSource_ ? dataSource_->dataSet() : nullptr;
}

bool DataLink::active() const
{
    return dataSource_ && dataSource_->state() != DataSetState::Inactive;
}

bool DataLink::editing() const
{
    const DataSetState state = dataSource_ ? dataSource_->state() : DataSetState::Inactive;
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

void DataLink::dataEvent(DataEvent event, Field* field)
{
    switch (event) {
    case DataEvent::ActiveChanged:
        activeChanged();
        break;
    case DataEvent::DataSetChanged:
        dataSetChanged();
        break;
    case DataEvent::DataSetScrolled:
        dataSetScrolled();
        break;
    case DataEvent::RecordChanged:
        recordChanged(field);
        break;
    case DataEvent::EditingChanged:
        editingChanged();
        break;
    case DataEvent::LayoutChanged:
        layoutChanged();
        break;
    }
}
