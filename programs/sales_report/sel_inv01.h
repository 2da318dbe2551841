#pragma once
// "Select Invoice": picks an invoice number from InvoiceMaster for either end of the main form's
// number range. One instance per program (SelInv01Form), created hidden by the program body. It
// lists every invoice, or only the open ones; each showing starts with no choice (InvId 0).
#include "platform/forms/master_pick_form.h"

#include <QtGlobal>

#include <memory>

class DataSource;
class Field;
class Table;

namespace Ui {
class TSelInv01Form;
}

class TSelInv01Form : public MasterPickForm {
    Q_OBJECT
public:
    explicit TSelInv01Form(QWidget* parent = nullptr);
    ~TSelInv01Form() override;

    qint32 InvId = 0; // the chosen invoice
    bool SelOpenOnly = false; // set by a caller to list only open invoices

    // Shows the dialog modally; true when it closed with OK, the choice then in InvId.
    bool Execute();

    // The dialog's own view of InvoiceMaster, by " 0 - InvId".
    Table* InvMast = nullptr;
    Field* InvMastInvId = nullptr;
    Field* InvMastStatus = nullptr;
    DataSource* InvMastSrc = nullptr;

    Ui::TSelInv01Form* ui() const { return m_ui.get(); }

protected:
    bool Locate() override;
    void Take() override;
    QStringList Result() const override { return { QString::number(InvId) }; }
    void SetResult(const QStringList& result) override { InvId = result.value(0).toInt(); }

private:
    void CbShowOnlyOpenClick();
    void InvMastFilterRecord(bool& accept);

    std::unique_ptr<Ui::TSelInv01Form> m_ui;
};

extern TSelInv01Form* SelInv01Form;
