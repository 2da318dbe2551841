/*
 * Runs the sales report's selection window. The constructor wires each control to a handler, and
 * most handlers end in UpdateSelection, which enables the range editors and refreshes the client,
 * site, zone and branch choices and the ids kept from them. On first activation ConnectedReport
 * installs the selection as InvMast's record filter and binds a SalesReport to ReportSystem1.
 * Print and Export both run through guard_: a SalesRun is built, SelectRun copies the form into
 * selection_.Criteria and sets up the report, run.Start builds the run, and the report borrows the
 * run only while the report system executes.
 */
#include "programs/sales_report/corlith_form.h"

#include "foundation/date_dialog/sel_date_dlg.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/date_routines.h"
#include "platform/core/currency.h"
#include "platform/datetime/calendar.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "platform/text/number_format.h"
#include "programs/sales_report/corlith_dm.h"
#include "programs/sales_report/sales_report.h"
#include "programs/sales_report/sales_run.h"
#include "report_engine/report_program/criteria_groups.h"
#include "report_engine/report_program/report_export.h"
#include "report_engine/report_program/report_messages.h"
#include "report_engine/report_program/report_system_settings.h"
#include "ui_corlith_form.h"

#include <QDate>

TCorlithForm* CorlithForm = nullptr;
TCorlith_Dm* Corlith_Dm = nullptr;

namespace {

// Tax rates are shown with two decimals.
const QString kRateFormat = QStringLiteral("0.00");

double dateOf(const DatePictureField& field)
{
    const QDate date = field.date();
    // A date that is not valid becomes NullDateValue, so the criteria carry an empty bound rather
    // than a date.
    return date.isValid() ? fromQDate(date) : NullDateValue();
}

// The report lends the run for one execution of the report system, also when it fails.
struct LendRun {
    SalesReport& report;
    LendRun(SalesReport& r, SalesRun& run)
        : report(r)
    {
        report.Run = &run;
    }
    ~LendRun() { report.Run = nullptr; }
};

} // namespace

TCorlithForm::TCorlithForm(const tProjectVar& projectVar, QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::TCorlithForm>())
    , projectVar_(projectVar)
    , guard_(*this)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("CorlithForm"));
    setPosition(Position::ScreenCenter);
    // The program's only window: fixed in size, it can be minimised but not maximised.
    setBorderStyle(BorderStyle::Dialog);
    setMinMaxButtons(true, false);
    Ui::TCorlithForm& ui = *m_ui;
    // Each button is tied to its editor; SetAttachedBtnDate is handed the button, not the editor.
    ui.XEd_StartDateBtn->setAttachedControl(ui.XEd_StartDate);
    ui.XEd_EndDateBtn->setAttachedControl(ui.XEd_EndDate);
    ui.XEd_FromIdBtn->setAttachedControl(ui.XEd_FromId);
    ui.XEd_ToIdBtn->setAttachedControl(ui.XEd_ToId);
    // The description is read, not edited; no button is drawn as a default Enter would not press.
    ui.RptDescMemo->setFocusPolicy(Qt::ClickFocus);
    setDefaultButton(nullptr);

    // The defaults come first so the landscape page and shadow depth set next override them.
    SetReportProgramDefaults(ReportSystem1);
    ReportSystem1.Page.orientation = PageOrientation::Landscape;
    ReportSystem1.Preview.shadowDepth = 5;

    OnCreate = [this] { FormCreate(); };
    OnActivate = [this] { FormActivate(); };
    // Whether the window may close is decided by guard_, the same object that runs Print and
    // Export.
    OnCloseQuery = [this](bool& canClose) { guard_.CloseQuery(canClose); };
    OnClose = [this] { FormClose(); };
    ui.ExitBtn->OnClick = [this] { close(); };
    ui.XEd_StartDateBtn->OnClick = [this] {
        SelDateDlg->SetAttachedBtnDate(m_ui->XEd_StartDateBtn, QStringLiteral("Invoice Date"));
    };
    ui.XEd_EndDateBtn->OnClick = [this] {
        SelDateDlg->SetAttachedBtnDate(m_ui->XEd_EndDateBtn, QStringLiteral("Invoice Date"));
    };
    ui.XEd_FromIdBtn->OnClick = [this] { InvoiceBtnClick(true); };
    ui.XEd_ToIdBtn->OnClick = [this] { InvoiceBtnClick(false); };
    // These nine boxes only change what UpdateSelection shows; SelAllClnCb has its own handler
    // because it also forces all sites.
    for (CheckBox* box : { ui.InvDtFromBof, ui.InvIdFromBof, ui.InvDtToEof, ui.InvIdToEof,
             ui.SelAllTxrCb, ui.SortByJurisCb, ui.SelAllSitCb, ui.SelAllZonCb, ui.SelAllBrnCb })
        box->OnClick = [this] { UpdateSelection(); };
    ui.XEd_TaxJurisdiction1->OnChange = [this] { XEd_TaxJurisdiction1Change(); };
    ui.SelAllClnCb->OnClick = [this] { SelAllClnCbClick(); };
    ui.SelClnBtn->OnClick = [this] { SelClnBtnClick(); };
    ui.SelSitBtn->OnClick = [this] { SelSitBtnClick(); };
    ui.SelZonBtn->OnClick = [this] { SelZonBtnClick(); };
    ui.SelBrnBtn->OnClick = [this] { SelBrnBtnClick(); };
    ui.PrintBtn->OnClick = [this] { PrintBtnClick(); };
    ui.ExportBtn->OnClick = [this] { ExportBtnClick(); };
    created();
}

TCorlithForm::~TCorlithForm() = default;

void TCorlithForm::FormCreate()
{
    // Branch settings are applied before the first UpdateSelection so the branch choice is shown
    // in its final state.
    ApplyBranchSettings(
        *this, *m_ui->BranchGrpBx, *m_ui->SelAllBrnCb, *m_ui->SelBrnBtn, projectVar_);
    UpdateSelection();
}

void TCorlithForm::FormActivate()
{
    // A run's windows closing activate the form again: the run's index and range stay.
    if (Corlith_Dm && !guard_.Running())
        Corlith_Dm->InvMast->setIndexFieldNames(QStringLiteral("InvDate"));
    // FirstActivate uses Corlith_Dm directly and runs once.
    if (firstActivation())
        FirstActivate();
}

void TCorlithForm::FirstActivate()
{
    // Called for its effect: the record filter is installed and the report bound before any run.
    ConnectedReport();
    const QDate today = toQDate(currentDateTime());
    m_ui->XEd_StartDate->setDate(today);
    m_ui->XEd_EndDate->setDate(today);
    // The rate stays 0 until a jurisdiction is found in TaxRateMaster.
    TaxRate1 = 0;
    if (!Corlith_Dm->TxrMast->active())
        Corlith_Dm->TxrMast->open();
    m_ui->XEd_TaxJurisdiction1->setLookupField(QStringLiteral("State"));
    m_ui->XEd_TaxJurisdiction1->setLookupTable(Corlith_Dm->TxrMast);
    UpdateSelection();
}

SalesReport& TCorlithForm::ConnectedReport()
{
    // The report is made once; the filter reads selection_ at filter time, so criteria written
    // later by SelectRun apply without installing it again.
    if (!report_) {
        Corlith_Dm->setInvoiceFilter([this](const Table& inv) { return selection_.Accepts(inv); });
        report_ = std::make_unique<SalesReport>(*Corlith_Dm, selection_);
        report_->BindTo(ReportSystem1);
    }
    return *report_;
}

void TCorlithForm::FormClose()
{
    if (Corlith_Dm)
        Corlith_Dm->CloseAll();
}

void TCorlithForm::UpdateSelection()
{
    Ui::TCorlithForm& ui = *m_ui;
    // A checked Bof or Eof box leaves that end of the range open, so its editor and button are
    // disabled.
    const bool dateFrom = !ui.InvDtFromBof->isChecked();
    ui.XEd_StartDate->setEnabled(dateFrom);
    ui.XEd_StartDateBtn->setEnabled(dateFrom);
    const bool dateTo = !ui.InvDtToEof->isChecked();
    ui.XEd_EndDate->setEnabled(dateTo);
    ui.XEd_EndDateBtn->setEnabled(dateTo);
    const bool idFrom = !ui.InvIdFromBof->isChecked();
    ui.XEd_FromId->setEnabled(idFrom);
    ui.XEd_FromIdBtn->setEnabled(idFrom);
    const bool idTo = !ui.InvIdToEof->isChecked();
    ui.XEd_ToId->setEnabled(idTo);
    ui.XEd_ToIdBtn->setEnabled(idTo);

    // The breakdown by jurisdiction is offered only over all jurisdictions.
    const bool allJurisdictions = ui.SelAllTxrCb->isChecked();
    // A single jurisdiction shows its rate and turns off the breakdown, which is then disabled.
    if (allJurisdictions) {
        ui.XLb_TaxRate1->clear();
    } else {
        ui.XLb_TaxRate1->setText(formatFloat(kRateFormat, TaxRate1));
        ui.SortByJurisCb->setChecked(false);
    }
    ui.SortByJurisCb->setEnabled(allJurisdictions);

    const bool allClients = ui.SelAllClnCb->isChecked();
    ui.SelAllSitCb->setEnabled(!allClients);
    ui.SelSitBtn->setEnabled(!allClients);
    ShowClientChoice({ ui.ClnIdLb, ui.ClnNameLb }, allClients, site_);
    // -1 stands for all clients; otherwise the client of the chosen site_ is used.
    ClientID = allClients ? -1 : site_.ClnId;
    const bool allSites = ui.SelAllSitCb->isChecked();
    ShowSiteChoice({ ui.SitIdLb, ui.SitNameLb }, allSites, site_);
    // With all sites checked SiteID keeps its last value; a site id that does not parse gives 0.
    if (!allSites)
        SiteID = parseInteger(site_.SitId).value_or(0);
    ShowZoneChoice({ ui.ZonCodeLb, ui.ZonDescLb }, ui.SelAllZonCb->isChecked(), zone_);
    const std::int32_t branch = ShowBranchChoice(
        { ui.BrnIdLb, ui.BrnNameLb }, ui.SelAllBrnCb->isChecked(), branch_, projectVar_);
    // BranchID likewise keeps its last value while all branches are checked.
    if (!ui.SelAllBrnCb->isChecked())
        BranchID = branch;
}

SalesCriteria TCorlithForm::ReadCriteria() const
{
    const Ui::TCorlithForm& ui = *m_ui;
    SalesCriteria c;
    c.FromDtBof = ui.InvDtFromBof->isChecked();
    c.StartDate = dateOf(*ui.XEd_StartDate);
    c.ToDtEof = ui.InvDtToEof->isChecked();
    c.EndDate = dateOf(*ui.XEd_EndDate);
    c.FromIdBof = ui.InvIdFromBof->isChecked();
    c.FromId = ui.XEd_FromId->value();
    c.ToIdEof = ui.InvIdToEof->isChecked();
    c.ToId = ui.XEd_ToId->value();
    // Open wins over Closed; with neither option checked all statuses are taken.
    c.Status = ui.OptSelectByOpen->isChecked() ? InvoiceStatus::Open
        : ui.OptSelectByClosed->isChecked()    ? InvoiceStatus::Closed
                                               : InvoiceStatus::All;
    c.AllJurisdictions = ui.SelAllTxrCb->isChecked();
    c.Jurisdiction = ui.XEd_TaxJurisdiction1->currentText();
    c.SortByJurisdiction = ui.SortByJurisCb->isChecked();
    c.AllClients = ui.SelAllClnCb->isChecked();
    c.ClientID = ClientID;
    c.ClientLabel = ui.ClnIdLb->text();
    c.ClientNameLabel = ui.ClnNameLb->text();
    c.AllSites = ui.SelAllSitCb->isChecked();
    c.SiteID = SiteID;
    c.SiteLabel = ui.SitIdLb->text();
    c.SiteNameLabel = ui.SitNameLb->text();
    c.AllZones = ui.SelAllZonCb->isChecked();
    c.ZoneCode = ui.ZonCodeLb->text();
    c.ZoneDesc = ui.ZonDescLb->text();
    // With branches switched off the group is gone and no branch filter applies.
    c.AllBranches = ui.SelAllBrnCb->isChecked() || !projectVar_.BranchesEnabled;
    c.BranchID = BranchID;
    c.BranchLabel = ui.BrnIdLb->text();
    c.BranchNameLabel = ui.BrnNameLb->text();
    return c;
}

void TCorlithForm::XEd_TaxJurisdiction1Change()
{
    TaxRate1 = 0;
    m_ui->XLb_TaxRate1->clear();
    Table& rates = *Corlith_Dm->TxrMast;
    if (!rates.active())
        return;
    // The index is set first because findKey searches on the table's current index.
    rates.setIndexName(QStringLiteral(" 1 - State"));
    // When the state is not found, the rate stays 0, the label empty and the all-jurisdictions box
    // unchanged.
    if (!rates.findKey({ m_ui->XEd_TaxJurisdiction1->currentText() }))
        return;
    TaxRate1
        = Currency::fromRaw(rates.fieldByName(QStringLiteral("TaxRate"))->asCurrency()).toDouble();
    m_ui->XLb_TaxRate1->setText(formatFloat(kRateFormat, TaxRate1));
    // A found jurisdiction unchecks all jurisdictions; UpdateSelection then shows the rate and
    // clears and disables the breakdown.
    m_ui->SelAllTxrCb->setChecked(false);
    UpdateSelection();
}

void TCorlithForm::SelAllClnCbClick()
{
    // Checking all clients also checks all sites; unchecking it leaves the site box alone.
    if (m_ui->SelAllClnCb->isChecked())
        m_ui->SelAllSitCb->setChecked(true);
    UpdateSelection();
}

void TCorlithForm::SelClnBtnClick()
{
    // The client is picked through a site: site_ carries ClnId, and only the client box is
    // unchecked, so all sites can stay checked.
    if (!Dialogs || !Dialogs->SelectSite(site_))
        return;
    m_ui->SelAllClnCb->setChecked(false);
    UpdateSelection();
}

void TCorlithForm::SelSitBtnClick()
{
    if (!Dialogs || !Dialogs->SelectSite(site_))
        return;
    m_ui->SelAllClnCb->setChecked(false);
    m_ui->SelAllSitCb->setChecked(false);
    UpdateSelection();
}

void TCorlithForm::SelZonBtnClick()
{
    if (!Dialogs || !Dialogs->SelectZone(zone_))
        return;
    m_ui->SelAllZonCb->setChecked(false);
    UpdateSelection();
}

void TCorlithForm::SelBrnBtnClick()
{
    if (!Dialogs || !Dialogs->SelectBranch(branch_))
        return;
    m_ui->SelAllBrnCb->setChecked(false);
    UpdateSelection();
}

void TCorlithForm::InvoiceBtnClick(bool from)
{
    std::int32_t invId = 0;
    // Nothing changes when no invoice picker is set or the pick is cancelled.
    if (!SelectInvoice || !SelectInvoice(invId))
        return;
    (from ? m_ui->XEd_FromId : m_ui->XEd_ToId)->setValue(invId);
    UpdateSelection();
}

bool TCorlithForm::PrepareRun(SalesRun& run)
{
    // Start runs only when the selection succeeded.
    return SelectRun(run) && run.Start();
}

bool TCorlithForm::SelectRun(SalesRun& run)
{
    // UpdateSelection first brings ClientID, SiteID and BranchID up to date, which ReadCriteria
    // copies.
    UpdateSelection();
    selection_.Criteria = ReadCriteria();
    // A failed selection leaves the report name, window titles and settings as they were.
    if (!run.Select())
        return false;
    ReportName = QStringLiteral("Sales Report");
    SetReportWindowTitles(ReportSystem1, ReportName);
    SalesReport& report = ConnectedReport();
    report.ReportName = ReportName;
    report.Settings = SalesReportSettings::fromProjectVar(projectVar_);
    return true;
}

void TCorlithForm::RunReport(SalesRun& run)
{
    // The run is lent only for this execution and taken back when lend goes out of scope.
    LendRun lend(ConnectedReport(), run);
    ReportSystem1.Execute();
}

void TCorlithForm::PrintBtnClick()
{
    guard_.Run([this] {
        // The run lives only inside the guarded call and is destroyed when it ends.
        SalesRun run(*Corlith_Dm, selection_, TempPath);
        if (PrepareRun(run))
            RunReport(run);
    });
}

QString TCorlithForm::BuildAndExport()
{
    SalesRun run(*Corlith_Dm, selection_, TempPath);
    // The run and the loan cover the whole export, since ExportReport calls both callbacks while
    // they are alive.
    LendRun lend(ConnectedReport(), run);
    // The jurisdiction sort of a whole file takes long: it runs once the type and the file are
    // chosen.
    return ExportReport(
        ReportSystem1, projectVar_.ExePath, [&] { return SelectRun(run); },
        [&] { return run.Start(); });
}

void TCorlithForm::ExportBtnClick()
{
    guard_.Run([this] {
        const QString fileName = BuildAndExport();
        // A message is shown only for a nonempty file name.
        if (!fileName.isEmpty())
            ShowExportCreated(fileName);
    });
}
