#include "programs/statement_of_account/varnsey_form.h"

#include "foundation/language/translation.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/file_routines.h"
#include "foundation/date_dialog/sel_date_dlg.h"
#include "platform/datetime/calendar.h"
#include "platform/text/number_format.h"
#include "programs/statement_of_account/statement_report.h"
#include "programs/statement_of_account/statement_run.h"
#include "programs/statement_of_account/varnsey_dm.h"
#include "report_engine/dialogs/sel_rpt_exp_file_dlg.h"
#include "report_engine/export/rp_exprt.h"
#include "ui_varnsey_form.h"

#include <QDate>

#include <cmath>

TVarnseyForm* VarnseyForm = nullptr;
TVarnsey_Dm* Varnsey_Dm = nullptr;

namespace {

const QString kAll = QStringLiteral("All");
const QString kAgingReport = QStringLiteral("AgingReport");
const QString kUnappliedDeposits = QStringLiteral("UnappliedDeposits");

} // namespace

TVarnseyForm::TVarnseyForm(const tProjectVar& projectVar, QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::TVarnseyForm>())
    , projectVar_(projectVar)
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

    ReportSystem1.SetupTitle = QStringLiteral("Report Setup");
    ReportSystem1.StatusTitle = QStringLiteral("Report Status");
    ReportSystem1.PreviewTitle = QStringLiteral("Report Preview");
    ReportSystem1.StatusGenerating = QStringLiteral("Generating page %p");
    ReportSystem1.StatusPrinting = QStringLiteral("Printing page %p");
    ReportSystem1.Page.marginLeft = ReportSystem1.Page.marginTop = 0.5;
    ReportSystem1.Page.marginRight = ReportSystem1.Page.marginBottom = 0.5;
    ReportSystem1.Preview.zoomPercent = 100;
    ReportSystem1.Preview.marginPercent = 2.5;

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
    if (!projectVar_.BranchesEnabled) {
        // Measured before the group is hidden: the form's size hint leaves hidden groups out.
        const int height = sizeHint().height() - m_ui->BranchGrpBx->sizeHint().height();
        m_ui->BranchGrpBx->hide();
        setFixedHeight(std::max(0, height));
    } else if (projectVar_.LoginBrnId != 0) {
        m_ui->SelAllBrnCb->setChecked(false);
        m_ui->SelAllBrnCb->setEnabled(false);
        m_ui->SelBrnBtn->setEnabled(false);
    }
    UpdateSelection();
}

void TVarnseyForm::FormActivate()
{
    if (firstActivation())
        FirstActivate();
}

void TVarnseyForm::FirstActivate()
{
    Varnsey_Dm->setInvoiceFilter([this](Table& invMast) { return selection_.Accepts(invMast); });
    Varnsey_Dm->OpenAll();
    if (!report_)
        report_ = std::make_unique<StatementReport>(*Varnsey_Dm, selection_);
    report_->BindTo(ReportSystem1);
    m_ui->Xe_StatementDate->setDate(QDate::currentDate());
    UnapplDpsEnabled = IniReadFlag(SysVarsIniFileName, kAgingReport, kUnappliedDeposits);
    m_ui->UnapplDpsCb->setChecked(UnapplDpsEnabled);
    IsDirty = false;
    UpdateSelection();
}

void TVarnseyForm::FormCloseQuery(bool& canClose)
{
    // A close during a run waits until the run has unwound.
    if (running_) {
        canClose = false;
        closePending_ = true;
    }
}

void TVarnseyForm::FormClose()
{
    if (Varnsey_Dm)
        Varnsey_Dm->CloseAll();
    if (IsDirty)
        IniWriteFlag(SysVarsIniFileName, kAgingReport, kUnappliedDeposits, UnapplDpsEnabled);
}

void TVarnseyForm::UpdateSelection()
{
    Ui::TVarnseyForm& ui = *m_ui;
    const bool allClients = ui.SelAllClnCb->isChecked();
    ui.SelAllSitCb->setEnabled(!allClients);
    ui.SelSitBtn->setEnabled(!allClients);
    const bool bySiteAllowed = !allClients && ui.SelAllSitCb->isChecked();
    ui.StmtPrnBySitCb->setEnabled(bySiteAllowed);
    if (!bySiteAllowed)
        ui.StmtPrnBySitCb->setChecked(false);

    if (allClients) {
        ui.ClnIdLb->setText(kAll);
        ui.ClnNameLb->setText(QStringLiteral("All Clients"));
    } else {
        ClientID = site_.ClnId;
        ui.ClnIdLb->setText(QString::number(site_.ClnId));
        ui.ClnNameLb->setText(site_.ClnName);
    }
    if (ui.SelAllSitCb->isChecked()) {
        SiteID = -1;
        ui.SitIdLb->setText(kAll);
        ui.SitNameLb->setText(QStringLiteral("All Sites"));
    } else {
        SiteID = parseInteger(site_.SitId).value_or(0);
        ui.SitIdLb->setText(site_.SitId);
        ui.SitNameLb->setText(site_.Name);
    }
    if (ui.SelAllZonCb->isChecked()) {
        ui.ZonCodeLb->setText(kAll);
        ui.ZonDescLb->setText(QStringLiteral("All Zones"));
    } else {
        ui.ZonCodeLb->setText(zone_.ZonCode);
        ui.ZonDescLb->setText(zone_.ZonDesc);
    }
    if (ui.SelAllBrnCb->isChecked()) {
        ui.BrnIdLb->setText(kAll);
        ui.BrnNameLb->setText(QStringLiteral("All Branches"));
    } else if (projectVar_.LoginBrnId != 0) {
        ui.BrnIdLb->setText(QString::number(projectVar_.LoginBrnId));
        ui.BrnNameLb->setText(projectVar_.LoginBrnName);
    } else {
        ui.BrnIdLb->setText(QString::number(branch_.BrnId));
        ui.BrnNameLb->setText(branch_.BrnName);
    }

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
    c.BranchId = parseInteger(ui.BrnIdLb->text()).value_or(0);
    c.PrintBySite = ui.StmtPrnBySitCb->isChecked();
    c.UnapplDpsEnabled = UnapplDpsEnabled;
    return c;
}

void TVarnseyForm::SelAllClnCbClick()
{
    if (m_ui->SelAllClnCb->isChecked())
        m_ui->SelAllSitCb->setChecked(true);
    UpdateSelection();
}

void TVarnseyForm::SelClnBtnClick()
{
    if (!Dialogs || !Dialogs->SelectSite(site_))
        return;
    m_ui->SelAllClnCb->setChecked(false);
    UpdateSelection();
}

void TVarnseyForm::SelSitBtnClick()
{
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
    selection_.Criteria.UnapplDpsEnabled = UnapplDpsEnabled;
}

void TVarnseyForm::Xe_StatementDateAttachedButtonClick()
{
    SelDateDlg->SetAttachedBtnDate(
        m_ui->Xe_StatementDateAttachedButton, QStringLiteral("Statement Date"));
}

void TVarnseyForm::RunLocked(const std::function<void()>& run)
{
    if (running_)
        return;
    running_ = true;
    setEnabled(false);
    struct Unlock {
        TVarnseyForm& form;
        ~Unlock()
        {
            form.running_ = false;
            form.setEnabled(true);
        }
    };
    {
        Unlock unlock{ *this };
        run();
    }
    if (closePending_) {
        closePending_ = false;
        close();
    }
}

bool TVarnseyForm::PrepareRun(StatementRun& run)
{
    const QDate date = m_ui->Xe_StatementDate->date();
    if (!date.isValid()) {
        ShowStatementInfo(QStringLiteral("Please enter the Statement Date"));
        return false;
    }
    UpdateSelection();
    if (!run.Prepare(fromQDate(date), TempPath))
        return false;
    ReportName = QStringLiteral("Aging Report");
    ReportSystem1.PreviewTitle = QStringLiteral("Preview: ") + ReportName;
    ReportSystem1.SetupTitle = QStringLiteral("Setup: ") + ReportName;
    ReportSystem1.StatusTitle = QStringLiteral("Status: ") + ReportName;
    report_->Company = StatementCompany::fromProjectVar(projectVar_);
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
    RunLocked([this] {
        StatementRun run(*Varnsey_Dm, selection_, *report_);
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
    ReportSystem1.OutputFileName = SelRptExpFileDlg->OutFileName;
    return chosen;
}

QString TVarnseyForm::BuildAndExport()
{
    StatementRun run(*Varnsey_Dm, selection_, *report_);
    TzRpExprt RPExport(projectVar_.ExePath);
    struct Reset {
        ReportSystem& system;
        ~Reset() { TzRpExprt::ResetReportSystemDefaults(system); }
    } reset{ ReportSystem1 };
    if (!PrepareRun(run))
        return QString();
    if (!RPExport.GetReportExportFileName({ eftAll }))
        return QString();
    // A PDF is written by the run of the report system; xlsx and csv by the exporter at once.
    // Either way the export counts only when its file was made.
    if (!RPExport.RunExport(ReportSystem1))
        return QString();
    return RPExport.GetExportFileName();
}

void TVarnseyForm::ExportBtnClick()
{
    RunLocked([this] {
        const QString fileName = BuildAndExport();
        if (fileName.isEmpty())
            return;
        ShowStatementInfo(Translate(QStringLiteral("Export File: "))
            + fileName.mid(fileName.lastIndexOf(u'/') + 1) + QStringLiteral("\r")
            + Translate(QStringLiteral("created successfully.")));
    });
}
