#pragma once
// The pictures program's incremental search edits.
//
// TzBaseIncSearchEdit times the typing: a key that changes the text (against the text of the last
// full match) restarts a timer, and the search runs KeyDelay milliseconds after the last such
// key, or at once when the user leaves the edit with a changed text.
//
// TzDbIncSearchEdit searches the table behind a data source on the field of the current index
// that a linked index chooser names (the first without one): it locates the text ignoring case
// as a partial key, then for text fields keeps the match only when the found value really begins
// with the text (in the case mode), else returns to the record it started from. OnAfterSearch
// tells every search's result.
#include "platform/forms/event.h"
#include "platform/table/data_set.h"
#include "platform/widgets/controls.h"

#include <QPointer>

#include <memory>

class QTimer;
class TzDbIndexSelect;

class TzBaseIncSearchEdit : public Edit {
    Q_OBJECT
public:
    explicit TzBaseIncSearchEdit(QWidget* parent = nullptr);
    ~TzBaseIncSearchEdit() override;

    bool AutoSearch() const { return FAutoSearch; }
    void SetAutoSearch(bool value);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value) { FCaseSensitive = value; }
    qint32 KeyDelay() const { return FKeyDelay; }
    // A negative delay is ignored.
    void SetKeyDelay(qint32 value);
    bool ShowResults() const { return FShowResults; }
    void SetShowResults(bool value) { FShowResults = value; }
    // The text, in the case mode, of the last search that matched in full.
    const QString& PreviousText() const { return FPreviousText; }
    QTimer* KeyTimer() const { return FTimer; }

    // S as the searches compare it: itself when CaseSensitive, else upper-cased.
    QString ISUpperCase(const QString& S) const;

    virtual void PerformSearch() = 0;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void SetPreviousText(const QString& text) { FPreviousText = text; }

private:
    void KeyTimerFired();

    bool FAutoSearch = true;
    bool FCaseSensitive = false;
    qint32 FKeyDelay = 320;
    QString FPreviousText;
    bool FShowResults = false;
    QTimer* FTimer;
};

class TzDbIncSearchEdit : public TzBaseIncSearchEdit {
    Q_OBJECT
public:
    using TAfterSearchEvent = Event<TzDbIncSearchEdit*, bool>;

    explicit TzDbIncSearchEdit(QWidget* parent = nullptr);
    ~TzDbIncSearchEdit() override;

    DataSource* GetDataSource() const;
    void SetDataSource(DataSource* source);
    TzDbIndexSelect* DbIndexSelect() const { return FDbIndexSelect; }
    // The chooser is dropped when it goes away.
    void SetDbIndexSelect(TzDbIndexSelect* select) { FDbIndexSelect = select; }

    // (Sender, MatchFound), after every search that reached the table.
    TAfterSearchEvent OnAfterSearch;

    void PerformSearch() override;

private:
    std::unique_ptr<DataLink> FDataLink;
    QPointer<TzDbIndexSelect> FDbIndexSelect;
};

// The messages of the two searches that cannot run.
extern const char* const
    kIncSearchOnlyTablesMessage; // "Incremental Search - Only supports ttbTable"
extern const char* const
    kIncSearchNoIndexFieldMessage; // "Incremental Search - Index Field not set"
