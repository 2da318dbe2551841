#pragma once
// "Employee Pictures": the main form of the pictures program. The user walks through the
// employees with the navigator bar, sorts and searches them, or picks one in "Select Employee";
// the picture form, embedded in the lower panel, shows the pictures of the employee the table
// stands on after each of these. The data module (Pellidor_Dm), the picture form (EmpPixForm)
// and the selection dialog (SelEmp01Form) are found at the first activation: the program body
// creates them after this form.
#include "platform/forms/form_base.h"

#include <memory>

namespace Ui {
class TPellidorForm;
}

class TPellidorForm : public FormBase {
    Q_OBJECT
public:
    explicit TPellidorForm(QWidget* parent = nullptr);
    ~TPellidorForm() override;

    Ui::TPellidorForm* ui() const { return m_ui.get(); }

    // The first activation's set-up: binds the controls to the employees, embeds the picture
    // form and shows the current employee's pictures.
    void FormActivate();
    // Embeds the picture form into EmpPixPanel and runs its first activation; nothing when it is
    // there already.
    void EmbedPixForm();
    // Shows "Select Employee"; true when the user chose one, the table then on it by index 0.
    bool SelectEmployee();

private:
    void BindEmployees();
    void EmpMastNavClick();
    void EmpMastIncSearchByAfterSearch();

    std::unique_ptr<Ui::TPellidorForm> m_ui;
};

extern TPellidorForm* PellidorForm;
