/*
 * Runs a picking dialog's showing: bind wires the buttons, the grid's double click and the
 * activation handler, and Execute shows the form modally and puts the result fields back on
 * Cancel. The subclass's Locate finds the preset choice and its Take copies the current record
 * out.
 */
#include "platform/forms/master_pick_form.h"

#include "platform/table/table.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/data/db_grid.h"

MasterPickForm::MasterPickForm(QWidget* parent)
    : FormBase(parent)
{
}

MasterPickForm::~MasterPickForm() = default;

void openOrRefresh(Table& table)
{
    if (table.active())
        table.refresh();
    else
        table.open();
}

void MasterPickForm::bind(DbGrid* grid, Button* ok, Button* cancel)
{
    setPosition(Position::ScreenCenter);
    setBorderStyle(BorderStyle::Dialog);
    // Only Cancel closes by its modal result; OK closes through OKBtnClick, which must run Take
    // first.
    cancel->setModalResult(mrCancel);
    setDefaultButton(ok);
    setCancelButton(cancel);
    OnActivate = [this] { FormActivate(); };
    ok->OnClick = [this] { OKBtnClick(); };
    grid->OnDblClick = [this] { OKBtnClick(); };
}

bool MasterPickForm::Execute()
{
    const QStringList before = Result();
    if (exec() == mrOk)
        return true;
    // The callers read the fields again later: a cancelled choice leaves them as they were.
    SetResult(before);
    return false;
}

bool MasterPickForm::SelectWithoutDisplay()
{
    if (!Locate())
        return false;
    Take();
    return true;
}

void MasterPickForm::FormActivate()
{
    // Guarded so that becoming active again after a message box keeps the record the user moved
    // to.
    if (firstActivation())
        Locate();
}

void MasterPickForm::OKBtnClick()
{
    Take();
    closeWithResult(mrOk);
}
