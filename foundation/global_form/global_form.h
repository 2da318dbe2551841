#pragma once
// The global form: a window that is never shown. Every program body creates one, GlobalForm,
// among its first windows. On creation it installs the program's handler of the suite's window
// messages and connects the program to the database VYX in the data folder; it also carries
// three read-only lookup tables with lookups by client, employee and site id for the modules.
#include "platform/app/application.h"
#include "platform/forms/form_base.h"

#include <QString>

#include <memory>

class Field;
class Table;
class TableDatabase;

namespace Ui {
class TGlobalForm;
}

class TGlobalForm : public FormBase {
    Q_OBJECT
public:
    explicit TGlobalForm(QWidget* parent = nullptr);
    ~TGlobalForm() override;

    // The database "VYX"; its alias is set to ProjectVar.DataPath when it connects.
    TableDatabase* VYX = nullptr;

    // EmployeeMaster, designed on the field index "EmpID".
    Table* EmpMastLu = nullptr;
    Field* EmpMastLuEmpID = nullptr;
    Field* EmpMastLuFirstName = nullptr;
    Field* EmpMastLuLastName = nullptr;
    Field* EmpMastLuStatus = nullptr;
    Field* EmpMastLuMiddleInitial = nullptr;
    Field* EmpMastLuPhoneNo = nullptr;

    // SiteMaster, designed on the index " 0 - SitId".
    Table* SitMastLu = nullptr;
    Field* SitMastLuSitId = nullptr;
    Field* SitMastLuSiteCode = nullptr;
    Field* SitMastLuName = nullptr;
    Field* SitMastLuStatus = nullptr;
    Field* SitMastLuSector = nullptr;
    Field* SitMastLuClnID = nullptr;

    // ClientMaster, no index set.
    Table* ClnMastLu = nullptr;
    Field* ClnMastLuClnID = nullptr;
    Field* ClnMastLuName = nullptr;

    void FormCreate();
    // (Re)connects VYX on the data folder. A failure shows "Unable to open VYX database at
    // location :" + DataPath and nothing else: the program goes on, and tables opened later fail
    // on their own.
    void ConnectToDatabase();
    // The application-wide message handler: the show, release and system-close messages of the
    // suite act; the open- and close-data messages stop here; every other message goes to the
    // handler installed before this form. Handled is never set.
    void AppMessageHandler(AppMessage& Msg, bool& Handled);

    // Each finds the record whose key (index "0") equals the id, given as text and converted to
    // the key's type. Not found: false, the out-arguments unchanged. The table is closed
    // afterwards in every case; a table that cannot be opened or an id that is no number raises
    // the table layer's error.
    bool FindClientName(QString& ClientName, const QString& ClnId);
    bool FindEmployeeName(QString& LName, QString& FName, const QString& Emid);
    bool FindSiteName(QString& SiteName, int& ClnId, const QString& SiteId);

private:
    std::unique_ptr<Ui::TGlobalForm> ui_;
    // The application's handler before this form installed its own; empty when there was none.
    ::AppMessageHandler PrevHandleAppMessage;

    void declareComponents();
    // Opens (or refreshes) the lookup table, selects index "0", finds `id` and, when found, runs
    // `copy` on the record; closes the table in every case.
    template <typename Copy> bool lookUp(Table& table, const QString& id, Copy copy);
};

// The program's one instance.
extern TGlobalForm* GlobalForm;
