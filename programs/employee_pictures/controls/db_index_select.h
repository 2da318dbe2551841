#pragma once
// The pictures program's index chooser: a drop-down list of the indexes of the table behind a
// data source. Each entry is an index named after the labels of its fields, its name, its field
// list or what OnGetDisplayLabel decides; an index whose name comes out empty, or that repeats an
// entry's name, is not offered, nor (unless ShowHidden) one whose first field is a hidden
// declared field. Choosing an entry switches the table to that index unless
// OnChangeDatasetIndex handles it. The list is rebuilt when the table opens or closes and when a
// setter changes how it is named, and lazily (before it is next painted or dropped down) after a
// layout change. An incremental search edit asks it which field of the chosen index to search.
#include "platform/forms/event.h"
#include "platform/table/data_set.h"
#include "platform/widgets/controls.h"

#include <QFlags>
#include <QStringList>

#include <memory>
#include <vector>

class Table;
class TzDbIndexSelect;

enum TDisplayMode { dmFieldLabel, dmIndexName, dmFieldNames, dmUserDefined };

enum TIndexOption {
    ixPrimary = 1,
    ixUnique = 2,
    ixDescending = 4,
    ixCaseInsensitive = 8,
    ixExpression = 16,
    ixNonMaintained = 32
};
Q_DECLARE_FLAGS(TIndexOptions, TIndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TIndexOptions)

// One entry of the chooser: an index and the name it is offered under.
class TzIndexInfo {
public:
    // Stores the four values and names the index (RefreshIndexInfo).
    TzIndexInfo(TzDbIndexSelect* AOwner, DataSet* ADataSet, const QString& AIndexName,
        const QString& AFieldNames);
    virtual ~TzIndexInfo();

    const QString& DisplayName() const { return FDisplayName; }
    // A new name marks the owner's list for a rebuild and repaints it.
    void SetDisplayName(const QString& value);
    const QStringList& Fields() const { return FFields; }
    const QString& FieldNames() const { return FFieldNames; }
    const QString& IndexName() const { return FIndexName; }
    qint32 IndexNo() const { return FIndexNo; }
    TIndexOptions IndexOptions() const { return FIndexOptions; }
    // The index field (0-based) an incremental search uses.
    qint32 FieldNo() const { return FFieldNo; }

private:
    void RefreshIndexInfo();
    void NameByMode(Table& table, Field& first);
    void AskDisplayLabel(qint32& NFields);
    void ClampFieldNo();

    QString FDisplayName;
    QStringList FFields;
    QString FFieldNames;
    QString FIndexName;
    qint32 FIndexNo = 0;
    TIndexOptions FIndexOptions;
    TzDbIndexSelect* FOwner;
    qint32 FFieldNo = 0;
    DataSet* FDataSet;
};

class TzIndexSelectDataLink : public DataLink {
public:
    explicit TzIndexSelectDataLink(TzDbIndexSelect* AIndexSelect);

protected:
    void activeChanged() override;
    void dataSetChanged() override;
    void layoutChanged() override;

private:
    TzDbIndexSelect* FIndexSelect;
};

class TzDbIndexSelect : public ComboBox {
    Q_OBJECT
public:
    // (Sender, FieldNames, IndexName, IndexOptions, DisplayName, FieldNo, NFields)
    using TGetDisplayLabelEvent = Event<TzDbIndexSelect*, const QString&, const QString&,
        TIndexOptions, QString&, qint32&, qint32&>;
    // (Sender, Dataset, IndexName, Handeled)
    using TChangeDatasetIndexEvent = Event<TzDbIndexSelect*, DataSet*, const QString&, bool&>;

    explicit TzDbIndexSelect(QWidget* parent = nullptr);
    ~TzDbIndexSelect() override;

    TGetDisplayLabelEvent OnGetDisplayLabel;
    TChangeDatasetIndexEvent OnChangeDatasetIndex;

    DataSource* GetDataSource() const;
    void SetDataSource(DataSource* source);
    TDisplayMode DisplayMode() const { return FDisplayMode; }
    void SetDisplayMode(TDisplayMode value);
    bool MonitorIndexChanges() const { return FMonitorIdx; }
    void SetMonitorIndexChanges(bool value);
    bool ShowHidden() const { return FShowHidden; }
    void SetShowHidden(bool value);

    // Rebuilds the list when a rebuild is pending.
    void RefreshList();
    void RefreshNow();
    void SetRefreshPendingFlag() { isRefreshPending = true; }
    bool RefreshPending() const { return isRefreshPending; }
    // Selects every entry of the index at position AIndexNo among the table's index definitions,
    // in list order, each as if the user chose it.
    void SelectByIndexNo(qint32 AIndexNo);
    // The index field (0-based) that the selected entry searches on; 0 without an open table or
    // a selection.
    qint32 GetSelectedIndexFieldNoToSearchOn() const;
    // The selected entry's index; null without a selection.
    const TzIndexInfo* SelectedInfo() const;
    const TzIndexInfo* Info(int entry) const;

    // The table is on the index `IndexName`, compared trimmed, without case, on no more than the
    // length of the table's index name (so a table on "2" is on " 2 - LastName+FirstName").
    bool IsCurrentIndex(const QString& IndexName) const;

protected:
    virtual void FreeIndexInfos();
    void change() override;
    void paintEvent(QPaintEvent* event) override;
    void showPopup() override;

private:
    friend class TzIndexSelectDataLink;

    // The table behind the data source; shows the "only tables" message for another dataset.
    Table* TitanTable(DataSet* dataSet) const;
    // The open table behind the data source; null without one.
    const Table* OpenTable() const;
    QString GetTableIndexName() const;
    QString GetTableIndexFieldNames() const;
    void SyncToDataSetIndex();
    void ChangeDatasetIndex();

    std::unique_ptr<TzIndexSelectDataLink> FDataLink;
    TDisplayMode FDisplayMode = dmFieldLabel;
    bool FMonitorIdx = false;
    bool FShowHidden = false;
    bool isRefreshPending = false;
    // The entries' indexes, in list order.
    std::vector<std::unique_ptr<TzIndexInfo>> FInfos;
};

// "Index Select Component - Only supports ttbTable"
extern const char* const kIndexSelectOnlyTablesMessage;
