#pragma once
// "Select Branch": picks a branch of BranchMaster. One instance per program (SelBrn01Form),
// created hidden by the program body; it keeps its choice between uses and opens on it.
#include "platform/forms/master_pick_form.h"

#include <QtGlobal>

#include <memory>

class Field;
class Table;

namespace Ui {
class TSelBrn01Form;
}

class TSelBrn01Form : public MasterPickForm {
    Q_OBJECT
public:
    explicit TSelBrn01Form(QWidget* parent = nullptr);
    ~TSelBrn01Form() override;

    qint32 BrnId = 0; // where the list starts, and the chosen id
    QString BrnName; // the chosen branch's name

    Table* BrnMast = nullptr; // BranchMaster, index " 1 - Name"
    Field* BrnMastBrnId = nullptr;
    Field* BrnMastName = nullptr;

    Ui::TSelBrn01Form* ui() const { return m_ui.get(); }

    // Clears BrnName and moves to the branch whose id is BrnId: the id as a whole, so that id 1
    // does not find branch 12. Without one the position stays.
    bool LocateBranch();
    void TakeBranch();

protected:
    bool Locate() override { return LocateBranch(); }
    void Take() override { TakeBranch(); }
    QStringList Result() const override { return { QString::number(BrnId), BrnName }; }
    void SetResult(const QStringList& result) override;

private:
    std::unique_ptr<Ui::TSelBrn01Form> m_ui;
};

extern TSelBrn01Form* SelBrn01Form;
