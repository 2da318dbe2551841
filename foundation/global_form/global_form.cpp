#include "foundation/global_form/global_form.h"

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

const QString kDatabaseName = QStringLiteral("VYX");
// The lookups search on the table's first index, chosen by number.
const QString kFirstIndex = QStringLiteral("0");

Table* lookupTable(QObject* owner, const char* name, const char* tableName)
{
    auto* table = new Table(owner);
    table->setObjectName(QLatin1String(name));
    table->setDatabaseName(kDatabaseName);
    table->setTableName(QLatin1String(tableName));
    table->setReadOnly(true);
    // Filtered, with no filter condition attached: every record passes.
    table->setFiltered(true);
    return table;
}

Field* declare(Table* table, const char* name, FieldType type, int size = 0, int width = -1)
{
    Field* field = table->addField(QLatin1String(name), type, size);
    if (width >= 0)
        field->setDisplayWidth(width);
    return field;
}

} // namespace

TGlobalForm::TGlobalForm(QWidget* parent)
    : FormBase(parent)
    , ui_(std::make_unique<Ui::TGlobalForm>())
{
    ui_->setupUi(this);
    declareComponents();
    OnCreate = [this] { FormCreate(); };
    created();
}

TGlobalForm::~TGlobalForm()
{
    if (GlobalForm == this)
        GlobalForm = nullptr;
}

void TGlobalForm::declareComponents()
{
    VYX = new TableDatabase(this);
    VYX->setObjectName(kDatabaseName);
    VYX->setDatabaseName(kDatabaseName);
    VYX->setFileName(QStringLiteral("VYX.db"));

    EmpMastLu = lookupTable(this, "EmpMastLu", "EmployeeMaster");
    EmpMastLu->setIndexFieldNames(QStringLiteral("EmpID"));
    EmpMastLuEmpID = declare(EmpMastLu, "EmpID", FieldType::Integer, 0, 10);
    EmpMastLuFirstName = declare(EmpMastLu, "FirstName", FieldType::String, 50, 15);
    EmpMastLuLastName = declare(EmpMastLu, "LastName", FieldType::String, 50, 20);
    EmpMastLuStatus = declare(EmpMastLu, "Status", FieldType::String, 1);
    EmpMastLuMiddleInitial = declare(EmpMastLu, "MiddleInitial", FieldType::String, 1);
    EmpMastLuMiddleInitial->setVisible(false);
    EmpMastLuPhoneNo = declare(EmpMastLu, "PhoneNo", FieldType::String, 13);

    SitMastLu = lookupTable(this, "SitMastLu", "SiteMaster");
    SitMastLu->setIndexName(QStringLiteral(" 0 - SitId"));
    SitMastLuSitId = declare(SitMastLu, "SitId", FieldType::Integer);
    SitMastLuSiteCode = declare(SitMastLu, "SiteCode", FieldType::String, 10);
    SitMastLuName = declare(SitMastLu, "Name", FieldType::String, 50);
    SitMastLuStatus = declare(SitMastLu, "Status", FieldType::String, 1);
    SitMastLuSector = declare(SitMastLu, "Sector", FieldType::String, 15);
    SitMastLuClnID = declare(SitMastLu, "ClnID", FieldType::Integer);

    ClnMastLu = lookupTable(this, "ClnMastLu", "ClientMaster");
    ClnMastLuClnID = declare(ClnMastLu, "ClnID", FieldType::Integer);
    ClnMastLuName = declare(ClnMastLu, "Name", FieldType::String, 50);
}

void TGlobalForm::FormCreate()
{
    Application& app = Application::instance();
    // The form stays for the program's life; should it go first, messages go straight to the
    // handler it replaced instead of to a deleted form.
    QPointer<TGlobalForm> self(this);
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
    VYX->disconnect();
    // The data folder itself is the alias.
    const QString dataPath = ProjectVar ? ProjectVar->DataPath : QString();
    VYX->setAliasName(dataPath);
    try {
        VYX->connect();
    } catch (const std::exception&) {
        PromptService::current().showMessage(
            QStringLiteral("Unable to open VYX database at location :") + dataPath);
    }
}

void TGlobalForm::AppMessageHandler(AppMessage& Msg, bool& Handled)
{
    const unsigned id = Msg.id & 0xFFFF;
    Application& app = Application::instance();
    if (id == ShowWndMsg) {
        app.restore();
        app.bringToFront();
    } else if (id == ReleaseResourceMsg) {
        // The suite's menu program keeps running; every other module ends.
        if (!SameProgramName(ModuleContext().programFile, QStringLiteral("VyxV7.EXE"))) {
            HideAllForms();
            app.terminate();
        }
    } else if (id == SysCloseMsg) {
        HideAllForms();
        CloseAllDataSets();
        app.terminate();
    } else if (id == CloseDataMsg || id == OpenDataMsg) {
        // Announcements of this program's own dataset steps: nothing further.
    } else if (PrevHandleAppMessage) {
        PrevHandleAppMessage(Msg, Handled);
    }
}

template <typename Copy> bool TGlobalForm::lookUp(Table& table, const QString& id, Copy copy)
{
    struct CloseAtEnd {
        Table& table;
        ~CloseAtEnd() { table.close(); }
    } closeAtEnd{ table };
    if (table.active())
        table.refresh();
    else
        table.open();
    if (table.indexName() != kFirstIndex)
        table.setIndexName(kFirstIndex);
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
