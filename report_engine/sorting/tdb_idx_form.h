#pragma once

#include "platform/forms/form_base.h"

#include <memory>

namespace Ui {
class TzTDbIdxForm;
}

// The "Sorting" window shown while the temporary index sorts: an animation and a Cancel button
// that sets AbortSortingSw, which the sort tests between its steps. While shown it keeps the
// user out of the program's other windows; Esc and the title bar's close button cancel too.
class TzTDbIdxForm : public FormBase {
    Q_OBJECT
public:
    explicit TzTDbIdxForm(QWidget* parent = nullptr);
    ~TzTDbIdxForm() override;

    Ui::TzTDbIdxForm* ui() const { return m_ui.get(); }
    bool AbortSortingSw = false;

protected:
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void CancelBtnClick();
    void FormActivate();
    void FormDeactivate();

    std::unique_ptr<Ui::TzTDbIdxForm> m_ui;
};
