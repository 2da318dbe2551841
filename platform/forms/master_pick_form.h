#pragma once
// The body of the picking dialogs (zones, branches, invoices, employees): one read-only table in
// a grid, with OK and Cancel. Each showing's first activation opens or refreshes the table and positions
// it on the preset choice; OK, or a double click on the grid, takes the current record as the
// choice. Cancel gives back the result fields as they were before the showing.
#include "platform/forms/form_base.h"

class Button;
class DataSource;
class DbGrid;
class Table;

// Opens the table, or refreshes it when it is open: what each showing of the picking dialogs
// does first.
void openOrRefresh(Table& table);

class MasterPickForm : public FormBase {
    Q_OBJECT
public:
    // Shows the dialog modally; true when it closed with OK.
    bool Execute();
    // Without showing anything: opens or refreshes the table and positions it on the preset
    // choice as the first activation does; when that finds it, takes it as OK does. True when
    // found.
    bool SelectWithoutDisplay();

protected:
    explicit MasterPickForm(QWidget* parent = nullptr);
    ~MasterPickForm() override;

    // Binds the controls of the subclass's description; called by its constructor.
    void bind(DbGrid* grid, Button* ok, Button* cancel);

    // Clears the description of the choice and positions on the preset code or id; true when a
    // record was found.
    virtual bool Locate() = 0;
    // Takes the current record into the result fields.
    virtual void Take() = 0;
    // The result fields, kept while the dialog is shown and given back on Cancel.
    virtual QStringList Result() const = 0;
    virtual void SetResult(const QStringList& result) = 0;

private:
    void FormActivate();
    void OKBtnClick();
};
