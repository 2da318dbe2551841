/*
 * Runs the statement of account's criteria window. Control clicks update the site, zone and branch
 * choices, and UpdateSelection re-derives the enabled controls, the labels and the
 * InvoiceSelection criteria after each change. The first activation connects the report, opens
 * every table, sets today's date and loads the unapplied-deposits flag from the INI file. Print
 * and Export each run inside the run guard. Each makes a StatementRun, prepares it through
 * PrepareRun, and then executes the report system or hands it to the export routine. Closing the
 * form closes the tables and writes the unapplied-deposits flag back when the checkbox was
 * changed.
 */
#include "programs/statement_of_account/varnsey_form.h"

#include "foundation/date_dialog/sel_date_dlg.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/file_routines.h"
#include "platform/datetime/calendar.h"
#include "platform/text/number_format.h"
#include "programs/statement_of_account/statement_report.h"
#include "programs/statement_of_account/statement_run.h"
#include "programs/statement_of_account/varnsey_dm.h"
#include "report_engine/dialogs/sel_rpt_exp_file_dlg.h"
#include "report_engine/report_program/criteria_groups.h"
#include "report_engine/report_program/report_export.h"
#include "report_engine/report_program/report_messages.h"
#include "report_engine/report_program/report_system_settings.h"
#include "ui_varnsey_form.h"

#include <QDate>

#include <cmath>

// These are defined here and assigned outside this file. FormClose checks Varnsey_Dm for null,
// while the run paths dereference it.
TVarnseyForm* VarnseyForm = nullptr;
TVarnsey_Dm* Varnsey_Dm = nullptr;

namespace {

// The INI section and key under which the unapplied-deposits choice is stored.
const QString kAgingReport = QStringLiteral("AgingReport");
const QString kUnappliedDeposits = QStringLiteral("UnappliedDeposits");

} // namespace

TVarnseyForm::TVarnseyForm(const tProjectVar& projectVar, QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::TVarnseyForm>())
    , projectVar_(projectVar)
    , runGuard_(*this)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("VarnseyForm"));
    setPosition(Position::ScreenCenter);
    setBorderStyle(BorderStyle::Dialog);
    m_ui->Xe_StatementDateAttachedButton->setAttachedControl(m_ui->Xe_StatementDate);
    // The description is read, not edited: Tab passes it by and the keyboard starts at the
    // criteria. No button is drawn as the default, as Enter presses only the focused one.
    m_ui->ReportDescMemo->setFocusPolicy(Qt::ClickFocus);
    setDefaultButton(nullptr);

    SetReportProgramDefaults(ReportSystem1);

    // Every handler is a lambda capturing this, so it forwards to the form's own method.
    OnCreate = [this] { FormCreate(); };
    OnActivate = [this] { FormActivate(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this] { FormClose(); };
    m_ui->ExitBtn->OnClick = [this] { close(); };
    m_ui->Xe_StatementDateAttachedButton->OnClick
        = [this] { Xe_StatementDateAttachedButtonClick(); };
    m_ui->SelAllClnCb->OnClick = [this] { SelAllClnCbClick(); };
    m_ui->SelClnBtn->OnClick = [this] { SelClnBtnClick(); };
    m_ui->SelSitBtn->OnClick = [this] { SelSitBtnClick(); };
    m_ui->SelZonBtn->OnClick = [this] { SelZonBtnClick(); };
    m_ui->SelBrnBtn->OnClick = [this] { SelBrnBtnClick(); };
    // These three boxes only refresh the selection. The all-clients box has its own handler
    // because it also forces all sites.
    for (CheckBox* box : { m_ui->SelAllSitCb, m_ui->SelAllZonCb, m_ui->SelAllBrnCb })
        box->OnClick = [this] { UpdateSelection(); };
    m_ui->UnapplDpsCb->OnClick = [this] { UnapplDpsCbClick(); };
    m_ui->PrintBtn->OnClick = [this] { PrintBtnClick(); };
    m_ui->ExportBtn->OnClick = [this] { ExportBtnClick(); };
    created();
}

TVarnseyForm::~TVarnseyForm() = default;

void TVarnseyForm::FormCreate()
{
    ApplyBranchSettings(
        *this, *m_ui->BranchGrpBx, *m_ui->SelAllBrnCb, *m_ui->SelBrnBtn, projectVar_);
    UpdateSelection();
}

void TVarnseyForm::FormActivate()
{
    // The form's one-time setup runs only on its first activation, not on later refocusing.
    if (firstActivation())
        FirstActivate();
}

void TVarnseyForm::FirstActivate()
{
    // The report and invoice filter are connected before OpenAll, so the filter is already set
    // when the remaining tables open.
    ConnectReport();
    Varnsey_Dm->OpenAll();
    // trunc drops the time of day, leaving today's date.
    m_ui->Xe_StatementDate->setDate(toQDate(std::trunc(currentDateTime())));
    UnapplDpsEnabled = IniReadFlag(SysVarsIniFileName, kAgingReport, kUnappliedDeposits);
    m_ui->UnapplDpsCb->setChecked(UnapplDpsEnabled);
    // Dirty is reset after the stored value is loaded into the checkbox, so only a later user
    // click gets written back on close.
    IsDirty = false;
    UpdateSelection();
}

void TVarnseyForm::ConnectReport()
{
    // After the first call this returns at once, so the report and filter are made only once.
    if (report_)
        return;
    Varnsey_Dm->setInvoiceFilter([this](Table& invMast) { return selection_.Accepts(invMast); });
    report_ = std::make_unique<StatementReport>(*Varnsey_Dm, selection_);
    report_->BindTo(ReportSystem1);
}

StatementReport& TVarnseyForm::ReadyReport()
{
    // CheckOpen runs first, so a closed table raises its error before the report or filter is
    // made.
    Varnsey_Dm->CheckOpen();
    ConnectReport();
    return *report_;
}

void TVarnseyForm::FormCloseQuery(bool& canClose)
{
    runGuard_.CloseQuery(canClose);
}

void TVarnseyForm::FormClose()
{
    if (Varnsey_Dm)
        Varnsey_Dm->CloseAll();
    // The INI file is written only when the checkbox was clicked since the first activation.
    if (IsDirty)
        IniWriteFlag(SysVarsIniFileName, kAgingReport, kUnappliedDeposits, UnapplDpsEnabled);
}

void TVarnseyForm::UpdateSelection()
{
    Ui::TVarnseyForm& ui = *m_ui;
    // Site controls work only with a single client. By-site printing additionally needs all of
    // that client's sites. For example, with all clients off and all sites on, by-site printing is
    // enabled; turning either condition off disables and unchecks it.
    const bool allClients = ui.SelAllClnCb->isChecked();
    ui.SelAllSitCb->setEnabled(!allClients);
    ui.SelSitBtn->setEnabled(!allClients);
    const bool bySiteAllowed = !allClients && ui.SelAllSitCb->isChecked();
    ui.StmtPrnBySitCb->setEnabled(bySiteAllowed);
    if (!bySiteAllowed)
        ui.StmtPrnBySitCb->setChecked(false);

    // With all clients checked, ClientID keeps its last value.
    if (!allClients)
        ClientID = site_.ClnId;
    ShowClientChoice({ ui.ClnIdLb, ui.ClnNameLb }, allClients, site_);
    const bool allSites = ui.SelAllSitCb->isChecked();
    // A SiteID of -1 means all sites. Site text that does not parse as an integer gives 0.
    SiteID = allSites ? -1 : parseInteger(site_.SitId).value_or(0);
    ShowSiteChoice({ ui.SitIdLb, ui.SitNameLb }, allSites, site_);
    ShowZoneChoice({ ui.ZonCodeLb, ui.ZonDescLb }, ui.SelAllZonCb->isChecked(), zone_);
    ShowBranchChoice(
        { ui.BrnIdLb, ui.BrnNameLb }, ui.SelAllBrnCb->isChecked(), branch_, projectVar_);

    // ReadCriteria builds fresh criteria without the statement date, so the date set by the last
    // run is saved and put back.
    const double statementDate = selection_.Criteria.DueCalcDt;
    selection_.Criteria = ReadCriteria();
    selection_.Criteria.DueCalcDt = statementDate;
}

StatementCriteria TVarnseyForm::ReadCriteria() const
{
    const Ui::TVarnseyForm& ui = *m_ui;
    StatementCriteria c;
    c.AllClients = ui.SelAllClnCb->isChecked();
    c.ClientID = ClientID;
    c.AllSites = ui.SelAllSitCb->isChecked();
    c.SiteID = SiteID;
    c.AllZones = ui.SelAllZonCb->isChecked();
    c.ZoneCode = ui.ZonCodeLb->text();
    // With branches switched off the group is gone and no branch filter applies.
    c.AllBranches = ui.SelAllBrnCb->isChecked() || !projectVar_.BranchesEnabled;
    // An empty or non-numeric branch label gives 0.
    c.BranchId = parseInteger(ui.BrnIdLb->text()).value_or(0);
    c.PrintBySite = ui.StmtPrnBySitCb->isChecked();
    c.UnapplDpsEnabled = UnapplDpsEnabled;
    return c;
}

void TVarnseyForm::SelAllClnCbClick()
{
    // Choosing all clients also selects all sites.
    if (m_ui->SelAllClnCb->isChecked())
        m_ui->SelAllSitCb->setChecked(true);
    UpdateSelection();
}

void TVarnseyForm::SelClnBtnClick()
{
    // With no dialogs set, or when the dialog is cancelled, nothing changes. A chosen site also
    // fixes the client, so all-clients is cleared.
    if (!Dialogs || !Dialogs->SelectSite(site_))
        return;
    m_ui->SelAllClnCb->setChecked(false);
    UpdateSelection();
}

void TVarnseyForm::SelSitBtnClick()
{
    // Unlike the client button, this also clears all-sites, so the run is limited to the chosen
    // site.
    if (!Dialogs || !Dialogs->SelectSite(site_))
        return;
    m_ui->SelAllClnCb->setChecked(false);
    m_ui->SelAllSitCb->setChecked(false);
    UpdateSelection();
}

void TVarnseyForm::SelZonBtnClick()
{
    if (!Dialogs || !Dialogs->SelectZone(zone_))
        return;
    m_ui->SelAllZonCb->setChecked(false);
    UpdateSelection();
}

void TVarnseyForm::SelBrnBtnClick()
{
    if (!Dialogs || !Dialogs->SelectBranch(branch_))
        return;
    m_ui->SelAllBrnCb->setChecked(false);
    UpdateSelection();
}

void TVarnseyForm::UnapplDpsCbClick()
{
    UnapplDpsEnabled = m_ui->UnapplDpsCb->isChecked();
    IsDirty = true;
    // The flag is written straight into the current criteria without a full UpdateSelection.
    selection_.Criteria.UnapplDpsEnabled = UnapplDpsEnabled;
}

void TVarnseyForm::Xe_StatementDateAttachedButtonClick()
{
    SelDateDlg->SetAttachedBtnDate(
        m_ui->Xe_StatementDateAttachedButton, QStringLiteral("Statement Date"));
}

bool TVarnseyForm::PrepareRun(StatementRun& run)
{
    const QDate date = m_ui->Xe_StatementDate->date();
    if (!DateEntered(date, QStringLiteral("Statement Date")))
        return false;
    // The criteria are refreshed from the controls before Prepare reads them.
    UpdateSelection();
    if (!run.Prepare(fromQDate(date), TempPath))
        return false;
    // The title and company heading are set only after the invoices were found.
    ReportName = QStringLiteral("Aging Report");
    SetReportWindowTitles(ReportSystem1, ReportName);
    report_->Company = StatementCompany::fromProjectVar(projectVar_);
    // Normal output previews natively with setup allowed. Any other choice goes to a PDF or HTML
    // file.
    if (m_ui->OutTypNormal->isChecked()) {
        ReportSystem1.DefaultDest = ReportDestination::Preview;
        ReportSystem1.NativeOutput = true;
        ReportSystem1.AllowSetup = true;
        return true;
    }
    return ChooseOutputFile();
}

void TVarnseyForm::PrintBtnClick()
{
    runGuard_.Run([this] {
        // The run is local to this lambda. It outlives Execute and then clears the report's index
        // pointer.
        StatementRun run(*Varnsey_Dm, selection_, ReadyReport());
        if (PrepareRun(run))
            ReportSystem1.Execute();
    });
}

bool TVarnseyForm::ChooseOutputFile()
{
    const bool pdf = m_ui->OutTypPdf->isChecked();
    ReportSystem1.DefaultDest = ReportDestination::File;
    ReportSystem1.NativeOutput = false;
    ReportSystem1.AllowSetup = false;
    ReportSystem1.Render = pdf ? RenderFormat::Pdf : RenderFormat::Html;
    SelRptExpFileDlg->UnitName = QStringLiteral("Varnsey");
    SelRptExpFileDlg->OutTypIdx = pdf ? 1 : 2;
    const bool chosen = SelRptExpFileDlg->Execute();
    // The file name is copied even when the dialog was cancelled. The return value alone says
    // whether to go on.
    ReportSystem1.OutputFileName = SelRptExpFileDlg->OutFileName;
    return chosen;
}

QString TVarnseyForm::BuildAndExport()
{
    StatementRun run(*Varnsey_Dm, selection_, ReadyReport());
    // PrepareRun is called from inside the export routine, while run stays alive on this frame.
    return ExportReport(ReportSystem1, projectVar_.ExePath, [&] { return PrepareRun(run); });
}

void TVarnseyForm::ExportBtnClick()
{
    runGuard_.Run([this] {
        const QString fileName = BuildAndExport();
        // An empty name means no file was made, and nothing is shown.
        if (!fileName.isEmpty())
            ShowExportCreated(fileName);
    });
}
