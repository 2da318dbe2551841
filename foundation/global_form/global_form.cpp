/*
 * Builds the hidden global form: the constructor declares the VYX database and three read-only
 * lookup tables with their fields, and hooks FormCreate to OnCreate before calling created().
 * FormCreate puts the form's message handler in front of the application's previous one and
 * connects VYX on the data folder. The handler acts on the suite's show, release and system-close
 * messages, swallows the open- and close-data announcements and hands anything else to the saved
 * previous handler. The three Find methods share lookUp, which opens or refreshes a table,
 * searches index "0", copies fields on a match and closes the table on every exit.
 */
#include "foundation/global_form/global_form.h"

#include "foundation/database/vyx_tables.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/dataset_routines.h"
#include "foundation/startup/suite_programs.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/prompt_service.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "ui_global_form.h"

#include <QPointer>

TGlobalForm* GlobalForm = nullptr;

namespace {

// Serves as both the object name and the database name of VYX.
const QString kDatabaseName = QStringLiteral("VYX");
// The lookups search on the table's first index, chosen by number.
const QString kFirstIndex = QStringLiteral("0");

} // namespace

TGlobalForm::TGlobalForm(QWidget* parent)
    : FormBase(parent)
    , ui_(std::make_unique<Ui::TGlobalForm>())
{
    ui_->setupUi(this);
    // Runs after setupUi and before created(), so the database and tables exist when FormCreate
    // connects.
    declareComponents();
    OnCreate = [this] { FormCreate(); };
    created();
}

TGlobalForm::~TGlobalForm()
{
    // Cleared only when it points at this form, so destroying any other instance leaves the
    // program's pointer alone.
    if (GlobalForm == this)
        GlobalForm = nullptr;
}

void TGlobalForm::declareComponents()
{
    VYX = new TableDatabase(this);
    VYX->setObjectName(kDatabaseName);
    VYX->setDatabaseName(kDatabaseName);
    // The file name is fixed here; the folder it lives in is set as the alias in
    // ConnectToDatabase.
    VYX->setFileName(QStringLiteral("VYX.db"));

    // The lookups are filtered, with no filter condition attached: every record passes.
    using T = FieldType;
    EmpMastLu = readOnlyTable(this, QStringLiteral("EmpMastLu"), QStringLiteral("EmployeeMaster"));
    EmpMastLu->setIndexFieldNames(QStringLiteral("EmpID"));
    EmpMastLuEmpID = declareField(*EmpMastLu, { "EmpID", T::Integer }, { nullptr, 10 });
    EmpMastLuFirstName = declareField(*EmpMastLu, { "FirstName", T::String, 50 }, { nullptr, 15 });
    EmpMastLuLastName = declareField(*EmpMastLu, { "LastName", T::String, 50 }, { nullptr, 20 });
    EmpMastLuStatus = declareField(*EmpMastLu, { "Status", T::String, 1 });
    EmpMastLuMiddleInitial
        = declareField(*EmpMastLu, { "MiddleInitial", T::String, 1 }, kHiddenField);
    EmpMastLuPhoneNo = declareField(*EmpMastLu, { "PhoneNo", T::String, 13 });

    // SiteMaster is designed on the index " 0 - SitId"; that name differs from kFirstIndex, so
    // lookUp switches it to "0" before each search.
    SitMastLu = readOnlyTable(this, QStringLiteral("SitMastLu"), QStringLiteral("SiteMaster"),
        QStringLiteral(" 0 - SitId"));
    SitMastLuSitId = declareField(*SitMastLu, { "SitId", T::Integer });
    SitMastLuSiteCode = declareField(*SitMastLu, { "SiteCode", T::String, 10 });
    SitMastLuName = declareField(*SitMastLu, { "Name", T::String, 50 });
    SitMastLuStatus = declareField(*SitMastLu, { "Status", T::String, 1 });
    SitMastLuSector = declareField(*SitMastLu, { "Sector", T::String, 15 });
    SitMastLuClnID = declareField(*SitMastLu, { "ClnID", T::Integer });

    ClnMastLu = readOnlyTable(this, QStringLiteral("ClnMastLu"), QStringLiteral("ClientMaster"));
    ClnMastLuClnID = declareField(*ClnMastLu, { "ClnID", T::Integer });
    ClnMastLuName = declareField(*ClnMastLu, { "Name", T::String, 50 });
}

void TGlobalForm::FormCreate()
{
    Application& app = Application::instance();
    // The form stays for the program's life; should it go first, messages go straight to the
    // handler it replaced instead of to a deleted form.
    QPointer<TGlobalForm> self(this);
    // Saved before replacing it and captured by value, so messages still reach the old handler
    // after this form is gone.
    PrevHandleAppMessage = app.messageHandler();
    app.setMessageHandler(
        [self, previous = PrevHandleAppMessage](AppMessage& message, bool& handled) {
            if (self)
                self->AppMessageHandler(message, handled);
            else if (previous)
                previous(message, handled);
        });
    ConnectToDatabase();
}

void TGlobalForm::ConnectToDatabase()
{
    // Disconnecting first lets a repeated call move the database to a new data folder.
    VYX->disconnect();
    // The data folder itself is the alias.
    const QString dataPath = ProjectVar ? ProjectVar->DataPath : QString();
    VYX->setAliasName(dataPath);
    // Only std::exception failures are caught; they are reported and the program carries on.
    try {
        VYX->connect();
    } catch (const std::exception&) {
        PromptService::current().showMessage(
            QStringLiteral("Unable to open VYX database at location :") + dataPath);
    }
}

void TGlobalForm::AppMessageHandler(AppMessage& Msg, bool& Handled)
{
    // Only the low 16 bits name the message: an id of 0x1C0A5 compares as 0xC0A5.
    const unsigned id = Msg.id & 0xFFFF;
    Application& app = Application::instance();
    if (id == ShowWndMsg) {
        // Restoring before bringing to front brings a minimised program back into view.
        app.restore();
        app.bringToFront();
    } else if (id == ReleaseResourceMsg) {
        // The suite's menu program keeps running; every other module ends.
        if (!SameProgramName(ModuleContext().programFile, QStringLiteral("VyxV7.EXE"))) {
            HideAllForms();
            app.terminate();
        }
    } else if (id == SysCloseMsg) {
        // Unlike the release message, a system close also closes every dataset before ending the
        // program.
        HideAllForms();
        CloseAllDataSets();
        app.terminate();
    } else if (id == CloseDataMsg || id == OpenDataMsg) {
        // Announcements of this program's own dataset steps: nothing further.
    } else if (PrevHandleAppMessage) {
        // Handled goes through untouched; this handler never sets it itself.
        PrevHandleAppMessage(Msg, Handled);
    }
}

template <typename Copy> bool TGlobalForm::lookUp(Table& table, const QString& id, Copy copy)
{
    struct CloseAtEnd {
        Table& table;
        // The guard's destructor closes the table on every way out, including a failed search or
        // an error raised by open or findKey.
        ~CloseAtEnd() { table.close(); }
    } closeAtEnd{ table };
    // An already open table is refreshed so the search sees current records.
    if (table.active())
        table.refresh();
    else
        table.open();
    if (table.indexName() != kFirstIndex)
        table.setIndexName(kFirstIndex);
    // The id is handed over as text; any conversion to the key's type happens inside findKey.
    if (!table.findKey({ id }))
        return false;
    copy();
    return true;
}

bool TGlobalForm::FindClientName(QString& ClientName, const QString& ClnId)
{
    return lookUp(*ClnMastLu, ClnId,
        [&] { ClientName = ClnMastLu->fieldByName(QStringLiteral("Name"))->asString(); });
}

bool TGlobalForm::FindEmployeeName(QString& LName, QString& FName, const QString& Emid)
{
    return lookUp(*EmpMastLu, Emid, [&] {
        LName = EmpMastLu->fieldByName(QStringLiteral("LastName"))->asString();
        FName = EmpMastLu->fieldByName(QStringLiteral("FirstName"))->asString();
    });
}

bool TGlobalForm::FindSiteName(QString& SiteName, int& ClnId, const QString& SiteId)
{
    return lookUp(*SitMastLu, SiteId, [&] {
        SiteName = SitMastLu->fieldByName(QStringLiteral("Name"))->asString();
        ClnId = SitMastLu->fieldByName(QStringLiteral("Clnid"))->asInteger();
    });
}
