#pragma once

#include "platform/core/checked_int.h"

#include <QString>

#include <functional>

class QObject;

// What the dataset routines need of a dataset. The table layer's datasets have it through an
// adapter (table_data_set_access.h); a component that is not a dataset has none.
class DataSetAccess {
public:
    virtual ~DataSetAccess();
    virtual bool Active() const = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void Refresh() = 0;
};

// Finds the dataset behind a component, or null when the component is not a dataset. The default
// finds components that implement DataSetAccess themselves and the table layer's datasets
// (foundation/routines/table_data_set_access.h).
using DataSetResolver = std::function<DataSetAccess*(QObject* component)>;
// Installs the resolver; returns the one it replaces.
DataSetResolver SetDataSetResolver(DataSetResolver resolver);

// The ids of "<program path>OpenData", "CloseData" and "RefreshData", posted to the own
// application after each dataset step.
extern Word OpenDataMsg;
extern Word CloseDataMsg;
extern Word RefreshDataMsg;
// Registers the three dataset messages from the running program's full path; run once at program
// start, before the module start-up.
void InitializeDataSetMessages();

// The dataset actions of DataSetsAction.
inline constexpr int kDataSetClose = 0;
inline constexpr int kDataSetOpen = 1;
inline constexpr int kDataSetRefresh = 2;

// A modal warning with Yes and No, shown with the normal arrow cursor; true for Yes.
bool ConfirmWarning(const QString& msg);

// With the hourglass cursor, visits every component owned by `component`, in order: a dataset
// gets the action (close, open or refresh; failures ignored), any other component is walked the
// same way. Components owned by a dataset are not visited. Any other action does nothing.
void DataSetsAction(QObject* component, long long action);
void CloseDataSets(QObject* component);
// CloseDataSets for every form and data module of the application, in creation order.
void CloseAllDataSets();

// Each acts only when the dataset is not yet open (open) or is open (refresh, close), then posts
// its message and lets pending messages run. A failing dataset operation is swallowed: nothing is
// posted, pending messages still run.
void OpenDataSet(DataSetAccess& dataSet);
void RefreshDataSet(DataSetAccess& dataSet);
void CloseDataSet(DataSetAccess& dataSet);

// Hides every visible form of the application that is not an MDI child; a failing form is skipped.
void HideAllForms();

// Deletes the registry key with everything below it; true whether or not it existed.
bool DeleteRegKey(const QString& key);
