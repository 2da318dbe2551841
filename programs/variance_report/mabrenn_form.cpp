/*
 * Runs the variance report's main window. The form reads the criteria controls into a
 * VarianceSelection, ties that selection to the data module's record filter and to a
 * VarianceReport, and drives the print and export runs. The first activation builds the report and
 * opens every table. Each later run calls ReadyReport to check that the tables are open, and then
 * ReadForm copies the controls into the selection before the run's sorts. Every control change
 * goes through UpdateSelection, which keeps the enabled dates, the date captions and the client,
 * site, zone and branch captions in step.
 */
#include "programs/variance_report/mabrenn_form.h"

#include "foundation/date_dialog/sel_date_dlg.h"
#include "foundation/language/translation.h"
#include "foundation/project_vars/project_var.h"
#include "platform/datetime/calendar.h"
#include "platform/datetime/date_time_format.h"
#include "platform/text/number_format.h"
#include "programs/variance_report/mabrenn_dm.h"
#include "programs/variance_report/variance_report.h"
#include "programs/variance_report/variance_run.h"
#include "report_engine/report_program/criteria_groups.h"
#include "report_engine/report_program/report_export.h"
#include "report_engine/report_program/report_messages.h"
#include "report_engine/report_program/report_system_settings.h"
#include "ui_mabrenn_form.h"

// The single main form and data module, set when the program body creates them; the form reaches
// its tables only through Mabrenn_Dm.
TMabrennForm* MabrennForm = nullptr;
TMabrenn_Dm* Mabrenn_Dm = nullptr;

namespace {

const QString kAll = QStringLiteral("All");

// An invalid date gives an empty string instead of a formatted one.
QString dateText(const QDate& date)
{
    return date.isValid() ? formatDateTime(QStringLiteral("ddmmmyyyy"), fromQDate(date))
                          : QString();
}

} // namespace

TMabrennForm::TMabrennForm(const tProjectVar& projectVar, QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::TMabrennForm>())
    , projectVar_(projectVar)
    , guard_(*this)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("MabrennForm"));
    setPosition(Position::ScreenCenter);
    // The program's only window: a fixed dialog that can be minimised.
    setBorderStyle(BorderStyle::Dialog);
    setMinMaxButtons(true, false);
    m_ui->XEd_StartDateBtn->setAttachedControl(m_ui->XEd_StartDate);
    m_ui->XEd_EndDateBtn->setAttachedControl(m_ui->Xed_EndDate);
    m_ui->RptDescMemo->setFocusPolicy(Qt::ClickFocus);
    setDefaultButton(nullptr);

    // Program defaults for the report system's title and its three window captions; ReadForm later
    // retitles the windows with the form's title.
    ReportSystem1.Title = QStringLiteral("ReportPrinter Report");
    SetReportProgramDefaults(ReportSystem1,
        { QStringLiteral("Output Options"), QStringLiteral("Report Status"),
            QStringLiteral("Report Preview") });

    OnCreate = [this] { FormCreate(); };
    OnActivate = [this] { FormActivate(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this] { FormClose(); };
    m_ui->ExitBtn->OnClick = [this] { close(); };
    // Both calendar buttons share one handler, which is told which button was clicked.
    for (AttachedButton* button : { m_ui->XEd_StartDateBtn, m_ui->XEd_EndDateBtn })
        button->OnClick = [this, button] { XEd_StartDateBtnClick(button); };
    // These boxes only change what UpdateSelection shows and enables.
    for (CheckBox* box :
        { m_ui->BOFCb, m_ui->EOFCb, m_ui->AllCln, m_ui->SelAllZonCb, m_ui->SelAllBrnCb })
        box->OnClick = [this] { UpdateSelection(); };
    m_ui->AllSite->OnClick = [this] { AllSiteClick(); };
    m_ui->SelClnBtn->OnClick = [this] { SelClnBtnClick(); };
    m_ui->SelSiteBtn->OnClick = [this] { SelSiteBtnClick(); };
    m_ui->SelZonBtn->OnClick = [this] { SelZonBtnClick(); };
    m_ui->SelBrnBtn->OnClick = [this] { SelBrnBtnClick(); };
    m_ui->DebugCb->OnClick = [this] { DebugCbClick(); };
    m_ui->PrintBtn->OnClick = [this] { PrintBtnClick(); };
    m_ui->ExportBtn->OnClick = [this] { ExportBtnClick(); };
    created();
}

TMabrennForm::~TMabrennForm() = default;

void TMabrennForm::FormCreate()
{
    // The branch controls are set from the project variables before the first UpdateSelection
    // shows the branch choice.
    ApplyBranchSettings(
        *this, *m_ui->BranchGrpBx, *m_ui->SelAllBrnCb, *m_ui->SelBrnBtn, projectVar_);
    UpdateSelection();
}

void TMabrennForm::FormActivate()
{
    // Only the first activation does any work; later activations change nothing.
    if (!firstActivation())
        return;
    FirstActivate();
    UpdateSelection();
}

void TMabrennForm::FirstActivate()
{
    // The report is connected before the tables open, so the record filter is already in place
    // when they do.
    ConnectReport();
    Mabrenn_Dm->OpenAll();
    // Both dates start at today, so an untouched range covers a single day.
    const QDate today = toQDate(currentDateTime());
    m_ui->XEd_StartDate->setDate(today);
    m_ui->Xed_EndDate->setDate(today);
    // Reads the debug box as it stands, since its click handler only sees later changes.
    IsDebug = m_ui->DebugCb->isChecked();
}

void TMabrennForm::ConnectReport()
{
    // The report is made only once; later calls, from the first activation or from ReadyReport,
    // return at once.
    if (report_)
        return;
    // The filter reads the form's own selection_, so whatever ReadForm copies into it applies to
    // the next scan of the tables.
    Mabrenn_Dm->setRecordFilter([this](const Table& record) { return selection_.Accepts(record); },
        VarianceSelection::AcceptsFields());
    report_ = std::make_unique<VarianceReport>(*Mabrenn_Dm, selection_);
    report_->BindTo(ReportSystem1);
}

VarianceReport& TMabrennForm::ReadyReport()
{
    // Checked first, so a run with a closed table stops on the error before the report or its
    // filter are made.
    Mabrenn_Dm->CheckOpen();
    ConnectReport();
    return *report_;
}

void TMabrennForm::FormCloseQuery(bool& canClose)
{
    guard_.CloseQuery(canClose);
}

void TMabrennForm::FormClose()
{
    // Skips the close when no data module was ever created.
    if (Mabrenn_Dm)
        Mabrenn_Dm->CloseAll();
}

void TMabrennForm::UpdateSelection()
{
    Ui::TMabrennForm& ui = *m_ui;
    ShowZoneChoice({ ui.ZonCodeLb, ui.ZonDescLb }, ui.SelAllZonCb->isChecked(), zone_);
    ShowBranchChoice(
        { ui.BrnIdLb, ui.BrnNameLb }, ui.SelAllBrnCb->isChecked(), branch_, projectVar_);
    const bool fromStart = ui.BOFCb->isChecked();
    const bool toEnd = ui.EOFCb->isChecked();
    ui.XEd_StartDate->setEnabled(!fromStart);
    ui.XEd_StartDateBtn->setEnabled(!fromStart);
    ui.Xed_EndDate->setEnabled(!toEnd);
    ui.XEd_EndDateBtn->setEnabled(!toEnd);
    // A ticked box puts its own caption in place of the date; for example, with BOFCb ticked,
    // StartDateStr becomes the BOFCb text.
    StartDateStr = fromStart ? ui.BOFCb->text() : dateText(ui.XEd_StartDate->date());
    EndDateStr = toEnd ? ui.EOFCb->text() : dateText(ui.Xed_EndDate->date());

    // Ticking all clients forces all sites on; AllSiteClick handles the opposite direction.
    if (ui.AllCln->isChecked())
        ui.AllSite->setChecked(true);
    // Both the client and the site captions come from site_, the one choice made in the site
    // dialog.
    ShowClientChoice(
        { ui.ClnIdLb, ui.ClnNameLb }, ui.AllCln->isChecked(), site_, QStringLiteral("All Client"));
    ShowSiteChoice(
        { ui.SitIdLb, ui.NameLb }, ui.AllSite->isChecked(), site_, QStringLiteral("All Site"));
}

VarianceCriteria TMabrennForm::ReadCriteria() const
{
    const Ui::TMabrennForm& ui = *m_ui;
    VarianceCriteria c;
    // When an open-end box is ticked, that date keeps its default value in the criteria.
    if (!ui.BOFCb->isChecked())
        c.StartDate = fromQDate(ui.XEd_StartDate->date());
    if (!ui.EOFCb->isChecked())
        c.EndDate = fromQDate(ui.Xed_EndDate->date());
    c.StartDateStr = StartDateStr;
    c.EndDateStr = EndDateStr;
    c.AllClients = ui.AllCln->isChecked();
    c.ClnId = site_.ClnId;
    c.AllSites = ui.AllSite->isChecked();
    c.SitId = parseInteger(site_.SitId).value_or(0);
    c.AllZones = ui.SelAllZonCb->isChecked();
    c.AllBranches = ui.SelAllBrnCb->isChecked();
    // The branch id is read back from its caption; any text that is not a number gives 0.
    c.BrnId = parseInteger(ui.BrnIdLb->text()).value_or(0);
    c.BranchesEnabled = projectVar_.BranchesEnabled;
    c.ClnIdLb = ui.ClnIdLb->text();
    c.ClnNameLb = ui.ClnNameLb->text();
    c.SitIdLb = ui.SitIdLb->text();
    c.NameLb = ui.NameLb->text();
    c.ZonCodeLb = ui.ZonCodeLb->text();
    c.ZonDescLb = ui.ZonDescLb->text();
    c.BrnIdLb = ui.BrnIdLb->text();
    c.BrnNameLb = ui.BrnNameLb->text();
    c.IsDebug = IsDebug;
    return c;
}

void TMabrennForm::XEd_StartDateBtnClick(AttachedButton* button)
{
    // The date dialog sets the date of the edit that is attached to `button`.
    SelDateDlg->SetAttachedBtnDate(button, QStringLiteral("Bill Date"));
    UpdateSelection();
}

void TMabrennForm::SelClnBtnClick()
{
    // If the dialog is cancelled, or no dialogs are set, the choice and the boxes stay unchanged.
    if (!Dialogs || !Dialogs->SelectSite(site_))
        return;
    m_ui->AllCln->setChecked(false);
    UpdateSelection();
}

void TMabrennForm::SelSiteBtnClick()
{
    if (!Dialogs || !Dialogs->SelectSite(site_))
        return;
    // Both boxes are cleared, because a ticked all-clients box would tick all sites again in
    // UpdateSelection.
    m_ui->AllSite->setChecked(false);
    m_ui->AllCln->setChecked(false);
    UpdateSelection();
}

void TMabrennForm::AllSiteClick()
{
    // Unticking all sites also unticks all clients, since UpdateSelection would otherwise tick it
    // back on.
    if (!m_ui->AllSite->isChecked())
        m_ui->AllCln->setChecked(false);
    UpdateSelection();
}

void TMabrennForm::SelZonBtnClick()
{
    if (!Dialogs || !Dialogs->SelectZone(zone_))
        return;
    m_ui->SelAllZonCb->setChecked(false);
    UpdateSelection();
}

void TMabrennForm::SelBrnBtnClick()
{
    if (!Dialogs || !Dialogs->SelectBranch(branch_))
        return;
    m_ui->SelAllBrnCb->setChecked(false);
    UpdateSelection();
}

void TMabrennForm::DebugCbClick()
{
    IsDebug = m_ui->DebugCb->isChecked();
}

bool TMabrennForm::ReadForm()
{
    const Ui::TMabrennForm& ui = *m_ui;
    // A date is validated only when its open-end box is not ticked; a failed check ends the read
    // before anything is copied.
    if ((!ui.BOFCb->isChecked() && !DateEntered(ui.XEd_StartDate->date(), ui.StartDateCap->text()))
        || (!ui.EOFCb->isChecked() && !DateEntered(ui.Xed_EndDate->date(), ui.EndDateCap->text())))
        return false;
    // Refreshes the date strings before ReadCriteria copies them.
    UpdateSelection();
    selection_.Criteria = ReadCriteria();
    ReportSystem1.Page.orientation
        = IsDebug ? PageOrientation::Landscape : PageOrientation::Portrait;
    ReportName = windowTitle();
    SetReportWindowTitles(ReportSystem1, ReportName);
    // report_ must already exist here, and ReadyReport makes sure of that before every run.
    report_->CompanyName1 = projectVar_.CompanyName1;
    report_->CompanyName2 = projectVar_.CompanyName2;
    report_->ReportName = ReportName;
    return true;
}

bool TMabrennForm::PrepareRun(VarianceRun& run)
{
    // The run's sorts start only after the form's entries have passed.
    return ReadForm() && run.Prepare(TempPath);
}

void TMabrennForm::PrintBtnClick()
{
    guard_.Run([this] {
        // ReadyReport is evaluated before the run is built, so a closed table stops the click
        // here.
        VarianceRun run(*Mabrenn_Dm, selection_, ReadyReport());
        if (PrepareRun(run))
            ReportSystem1.Execute();
    });
}

QString TMabrennForm::BuildAndExport()
{
    VarianceRun run(*Mabrenn_Dm, selection_, ReadyReport());
    // The sorts of a whole file take long: they run once the type and the file are chosen.
    return ExportReport(
        ReportSystem1, projectVar_.ExePath, [this] { return ReadForm(); },
        [&] { return run.Prepare(TempPath); });
}

void TMabrennForm::ExportBtnClick()
{
    guard_.Run([this] {
        const QString fileName = BuildAndExport();
        // An empty name means no file was made, so no message is shown.
        if (!fileName.isEmpty())
            ShowExportCreated(fileName);
    });
}
