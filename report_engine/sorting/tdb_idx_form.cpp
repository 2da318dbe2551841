#include "report_engine/sorting/tdb_idx_form.h"

#include "ui_tdb_idx_form.h"

#include <QEvent>

TzTDbIdxForm::TzTDbIdxForm(QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::TzTDbIdxForm>())
{
    m_ui->setupUi(this);
    setPosition(Position::ScreenCenter);
    setBorderStyle(BorderStyle::Dialog);
    // Shown without blocking (the sort runs meanwhile), yet no other window takes input.
    setWindowModality(Qt::ApplicationModal);
    setCancelButton(m_ui->CancelBtn);
    OnCreate = [this] { FormCreate(); };
    OnActivate = [this] { FormActivate(); };
    // Closing the window is asking to cancel; the sort hides it when it has stopped.
    OnCloseQuery = [this](bool& canClose) {
        CancelBtnClick();
        canClose = false;
    };
    m_ui->CancelBtn->OnClick = [this] { CancelBtnClick(); };
    created();
}

TzTDbIdxForm::~TzTDbIdxForm() = default;

bool TzTDbIdxForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
        FormDeactivate();
    return FormBase::event(event);
}

void TzTDbIdxForm::FormCreate()
{
    AbortSortingSw = false;
}

void TzTDbIdxForm::CancelBtnClick()
{
    AbortSortingSw = true;
}

// The animation runs while the window is active: an indeterminate bar moves, a determinate one
// at rest stands still.
void TzTDbIdxForm::FormActivate()
{
    m_ui->SortingAni->setRange(0, 0);
}

void TzTDbIdxForm::FormDeactivate()
{
    m_ui->SortingAni->setRange(0, 1);
}
