#pragma once
// "Select Employee": picks an employee of EmployeeMaster. One instance per program (SelEmp01Form),
// created hidden by the program body. It lists every employee, or only the active ones, sorted
// by an index the user chooses and searched on that index. With UseBranchLoginId and a login
// branch, only that branch's employees are listed, by the branch indexes 7 to 10. Each showing
// empties the names and status and starts on the incoming EmpId.
#include "platform/forms/master_pick_form.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class DataSet;
class DataSource;
class Field;
class Table;
class TzDbIndexSelect;

namespace Ui {
class TSelEmp01Form;
}

class TSelEmp01Form : public MasterPickForm {
    Q_OBJECT
public:
    explicit TSelEmp01Form(QWidget* parent = nullptr);
    ~TSelEmp01Form() override;

    qint32 EmpId = 0; // in: the employee to start on; out: the chosen one
    QString EmpFirstName;
    QString EmpLastName;
    QString EmpStatus;
    bool SelActiveOnly = false; // set by a caller to start with only the active employees
    bool UseBranchLoginId = false; // set by a caller to list only the login branch

    // Shows the dialog modally; true when it closed with OK, the choice then in the out fields.
    bool Execute();

    // The dialog's own view of EmployeeMaster.
    Table* EmpMast = nullptr;
    DataSource* EmpMastDataSource = nullptr;

    Ui::TSelEmp01Form* ui() const { return m_ui.get(); }

protected:
    bool Locate() override;
    void Take() override;
    QStringList Result() const override { return { QString::number(EmpId) }; }
    void SetResult(const QStringList& result) override { EmpId = result.value(0).toInt(); }

private:
    bool BranchRestricted() const;
    void CbShowOnlyActiveClick();
    void EmpMastFilterRecord(bool& accept);
    void EmpMastSortByChangeDatasetIndex(
        DataSet* Dataset, const QString& IndexName, bool& Handeled);
    void EmpMastSortByGetDisplayLabel(
        const QString& IndexName, QString& DisplayName, qint32& FieldNo, qint32& NFields);

    std::unique_ptr<Ui::TSelEmp01Form> m_ui;
    Field* EmpMastStatus = nullptr;
};

extern TSelEmp01Form* SelEmp01Form;
