#pragma once
// "Actual Schedule Selection": the dialog over ScheduleSelectionModel that lets a user pick an
// actual schedule or the planning schedule. One instance per program (SelSchForm), created by the
// program body.
#include "foundation/schedules/sel_sch_model.h"
#include "platform/forms/form_base.h"

#include <QIcon>

#include <memory>

namespace Ui {
class TSelSchForm;
}

class TSelSchForm : public FormBase, public ScheduleSelectionModel {
    Q_OBJECT
public:
    explicit TSelSchForm(QWidget* parent = nullptr);
    ~TSelSchForm() override;

    void SelSch(bool WithMaster) override;

    Ui::TSelSchForm* ui() const { return m_ui.get(); }

protected:
    void showSchList() override;
    int selectedRow() const override;
    void selectRow(int row) override;
    void enableSelectButton(bool enabled) override;
    void showSchDate(double date) override;
    bool dialogClosedWithOk() const override;

private:
    std::unique_ptr<Ui::TSelSchForm> m_ui;
    // SchListViewImageList: its first picture marks a locked schedule.
    QIcon m_lockPicture;
};

// The program's one instance: the first dialog created, until it is destroyed.
extern TSelSchForm* SelSchForm;
