/*
 * Builds the designed form from its generated UI, fills the list, combo and up-down controls, and
 * marks OK and Cancel as the default and cancel buttons. Every form and control event is then
 * bound to a lambda that appends a line to the shared log, which the form tests inspect. created()
 * runs last, once all handlers are in place.
 */
#include "probe_form.h"

#include "ui_probe_form.h"

ProbeForm::ProbeForm(QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::ProbeForm>())
{
    // setupUi fills m_ui's widget pointers, so it must run before any control below is touched.
    m_ui->setupUi(this);
    m_ui->KindCombo->addItems({ "Alpha", "Beta", "Gamma" });
    m_ui->ItemsList->addItems({ "One", "Two", "Three" });
    m_ui->CountUpDown->setRange(0, 10);
    m_ui->CountUpDown->setAssociate(m_ui->CountEd);
    m_ui->CountUpDown->setPosition(5);
    m_ui->OKBtn->setModalResult(mrOk);
    m_ui->CancelBtn->setModalResult(mrCancel);
    setDefaultButton(m_ui->OKBtn);
    setCancelButton(m_ui->CancelBtn);

    OnCreate = [this] { log << "Form.OnCreate"; };
    OnActivate = [this] {
        log << "Form.OnActivate";
        // setUpRuns counts only activations that firstActivation() reports, so reactivating a form
        // already shown leaves it unchanged.
        if (firstActivation())
            ++setUpRuns;
    };
    OnCloseQuery = [this](bool& canClose) {
        log << "Form.OnCloseQuery";
        // allowClose decides whether the close goes ahead.
        canClose = allowClose;
    };
    OnClose = [this] { log << "Form.OnClose"; };
    m_ui->NameEd->OnChange = [this] { log << "Edit.OnChange:" + m_ui->NameEd->text(); };
    m_ui->ActiveCb->OnClick = [this] { log << "CheckBox.OnClick"; };
    m_ui->FirstRb->OnClick = [this] { log << "FirstRb.OnClick"; };
    m_ui->SecondRb->OnClick = [this] { log << "SecondRb.OnClick"; };
    m_ui->KindCombo->OnChange = [this] { log << "ComboBox.OnChange"; };
    m_ui->KindCombo->OnClick = [this] { log << "ComboBox.OnClick"; };
    m_ui->ItemsList->OnClick = [this] { log << "ListBox.OnClick"; };
    m_ui->CountUpDown->OnChanging = [this](bool&, int newPosition) {
        // Logs the edit's text before the change and the proposed position, both seen while the
        // change is still pending.
        log << "UpDown.OnChanging:" + m_ui->CountEd->text() + "->" + QString::number(newPosition);
    };
    m_ui->StepSpin->OnClick = [this](SpinDirection direction) {
        log << (direction == SpinDirection::Up ? "Spinner.OnClick:Up" : "Spinner.OnClick:Down");
    };
    m_ui->OKBtn->OnClick = [this] { log << "OKBtn.OnClick"; };
    m_ui->CancelBtn->OnClick = [this] { log << "CancelBtn.OnClick"; };
    // Called after OnCreate is assigned, so a freshly built form's log holds exactly
    // "Form.OnCreate".
    created();
}

ProbeForm::~ProbeForm() = default;
