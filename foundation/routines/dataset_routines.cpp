/*
 * Runs open, close and refresh over the datasets found among a component's owned children, plus a
 * few application-wide helpers: a Yes/No warning, hiding forms and deleting a registry key. A
 * replaceable resolver turns each child into a DataSetAccess or null. walk recurses through
 * children that are not datasets, and each single-dataset routine performs its step, posts the
 * matching registered message and pumps pending messages. InitializeDataSetMessages must run
 * first; until then the three ids are 0 and announce posts nothing.
 */
#include "foundation/routines/dataset_routines.h"

#include "foundation/routines/register_msg.h"
#include "foundation/routines/table_data_set_access.h"
#include "platform/app/application.h"
#include "platform/app/prompt_service.h"
#include "platform/app/screen_cursor.h"
#include "platform/core/exceptions.h"
#include "platform/registry/registry.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

Word OpenDataMsg = 0;
Word CloseDataMsg = 0;
Word RefreshDataMsg = 0;

namespace {

// Held in a function-local static that is built on first call, so SetDataSetResolver can replace
// it before or after any walk.
DataSetResolver& resolver()
{
    // A component that implements the interface itself, else a dataset of the table layer.
    static DataSetResolver current = [](QObject* component) -> DataSetAccess* {
        if (auto* own = dynamic_cast<DataSetAccess*>(component))
            return own;
        return TableDataSetAccessOf(component);
    };
    return current;
}

// Runs one dataset operation; a failure of the dataset leaves `done` false.
template <typename Operation> bool attempt(Operation operation)
{
    try {
        operation();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The common tail of the three dataset routines: announce the step when it was done and let
// pending messages run (handlers may close windows and datasets meanwhile).
void announce(bool done, Word message)
{
    if (done && message != 0)
        PostAppMsg(message, 0, 0);
    Application::instance().processMessages();
}

// Copied into guarded pointers before any dataset step runs, since message pumping may add or
// delete children while the list is walked.
QList<QPointer<QObject>> ownedBy(QObject* component)
{
    QList<QPointer<QObject>> owned;
    for (QObject* child : component->children())
        owned.append(child);
    return owned;
}

void walk(QObject* component, Word action)
{
    // A snapshot of guarded pointers: a handler running in the message pumping may delete any of
    // them, and the walk skips what is gone.
    for (const QPointer<QObject>& child : ownedBy(component)) {
        if (!child)
            continue;
        // A child the resolver accepts is treated as a dataset, and its own children are not
        // visited. An action other than the three constants does nothing to it.
        if (DataSetAccess* dataSet = resolver()(child.data())) {
            try {
                if (action == kDataSetClose)
                    CloseDataSet(*dataSet);
                else if (action == kDataSetOpen)
                    OpenDataSet(*dataSet);
                else if (action == kDataSetRefresh)
                    RefreshDataSet(*dataSet);
            } catch (const std::exception&) {
            }
        } else if (child) {
            // Recursion goes as deep as the ownership tree, and each level takes its own snapshot.
            walk(child.data(), action);
        }
    }
}

bool isMdiChild(QWidget* form)
{
    // A window counts as an MDI child when it is a QMdiSubWindow or sits directly inside one.
    return qobject_cast<QMdiSubWindow*>(form) || qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

} // namespace

DataSetAccess::~DataSetAccess() = default;

DataSetResolver SetDataSetResolver(DataSetResolver next)
{
    // The old resolver is moved out before the new one is moved in; passing the returned value
    // back later restores it.
    auto previous = std::move(resolver());
    resolver() = std::move(next);
    return previous;
}

void InitializeDataSetMessages()
{
    const QString program = QCoreApplication::applicationFilePath();
    // The program's full path prefixes each name, so executables in different paths register
    // different names.
    OpenDataMsg = RegisterMsg(program + QStringLiteral("OpenData"));
    CloseDataMsg = RegisterMsg(program + QStringLiteral("CloseData"));
    RefreshDataMsg = RegisterMsg(program + QStringLiteral("RefreshData"));
}

bool ConfirmWarning(const QString& msg)
{
    ScopedScreenCursor arrow(CursorShape::Arrow);
    return PromptService::current().ask({ PromptKind::Warning, QStringLiteral("Warning"), msg,
               { PromptButton::Yes, PromptButton::No } })
        == PromptButton::Yes;
}

void DataSetsAction(QObject* component, long long action)
{
    const Word checkedAction = toWord(action);
    ScopedScreenCursor busy(CursorShape::HourGlass);
    // A null component still shows the hourglass but walks nothing.
    if (component)
        walk(component, checkedAction);
}

void CloseDataSets(QObject* component)
{
    DataSetsAction(component, kDataSetClose);
}

void CloseAllDataSets()
{
    ScopedScreenCursor busy(CursorShape::HourGlass);
    for (const QPointer<QObject>& component : Application::instance().components())
        if (component)
            CloseDataSets(component.data());
}

void OpenDataSet(DataSetAccess& dataSet)
{
    // The early return also skips message pumping, so an already open dataset causes no handlers
    // to run.
    if (dataSet.Active())
        return;
    announce(attempt([&] { dataSet.Open(); }), OpenDataMsg);
}

void RefreshDataSet(DataSetAccess& dataSet)
{
    if (!dataSet.Active())
        return;
    announce(attempt([&] { dataSet.Refresh(); }), RefreshDataMsg);
}

void CloseDataSet(DataSetAccess& dataSet)
{
    if (!dataSet.Active())
        return;
    announce(attempt([&] { dataSet.Close(); }), CloseDataMsg);
}

void HideAllForms()
{
    for (const QPointer<QObject>& component : Application::instance().components()) {
        auto* form = qobject_cast<QWidget*>(component.data());
        if (!form || !form->isWindow() || !form->isVisible() || isMdiChild(form))
            continue;
        try {
            form->hide();
        } catch (const std::exception&) {
        }
    }
}

bool DeleteRegKey(const QString& key)
{
    try {
        Registry().deleteKey(key);
    } catch (const std::exception&) {
    }
    return true;
}
