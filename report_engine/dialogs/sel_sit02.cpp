/*
 * Runs the site picker in three modes chosen by radio buttons: client and site, where SiteMaster
 * follows the current client; a site alone; or a client alone. The Sel... flags, set by the
 * caller, shape the dialog on its first activation and turn on the active-only filters, whose
 * record filters read this form's check boxes. OK copies the current client or site row into the
 * public choice fields, and Execute puts them back when the dialog ends any other way. A second
 * ClientMaster table supplies the client name shown beside each site.
 */
#include "report_engine/dialogs/sel_sit02.h"

#include "foundation/database/vyx_tables.h"
#include "platform/forms/master_pick_form.h"
#include "platform/table/table.h"
#include "platform/widgets/data/db_grid.h"
#include "ui_sel_sit02.h"

#include <tuple>
#include <vector>

TSelSit02Form* SelSit02Form = nullptr;

namespace {

// The Status value of an active client or site; the active-only filters keep only these rows.
const QString kActive = QStringLiteral("A");

} // namespace

TSelSit02Form::TSelSit02Form(QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::TSelSit02Form>())
{
    m_ui->setupUi(this);
    setPosition(Position::ScreenCenter);
    setBorderStyle(BorderStyle::Dialog);
    // Cancel closes with mrCancel by itself, while OK goes through OKBtnClick, which fills the
    // choice first.
    m_ui->CancelBtn->setModalResult(mrCancel);
    setDefaultButton(m_ui->OKBtn);
    setCancelButton(m_ui->CancelBtn);
    declareTables();

    m_ui->ClnMastGrid->setDataSource(ClnMastSrc);
    m_ui->ClnMastGrid->setColumns({ { QStringLiteral("Status"), 5, {} },
        { QStringLiteral("ClnID"), 7, {} }, { QStringLiteral("Name"), 40, {} } });
    m_ui->SitMastGrid->setDataSource(SitMastSrc);
    m_ui->ClnMastSortBy->setPrimaryKeyName(QStringLiteral("PrimaryKey"));
    m_ui->ClnMastSortBy->setShowAllIndexes(false);

    OnActivate = [this] { FormActivate(); };
    m_ui->OKBtn->OnClick = [this] { OKBtnClick(); };
    m_ui->SitMastGrid->OnDblClick = [this] { OKBtnClick(); };
    m_ui->ClnMastGrid->OnDblClick = [this] { ClnMastGridDblClick(); };
    // Both active-only boxes share one handler, which refreshes both tables.
    m_ui->CbShowOnlyActiveClns->OnClick = [this] { CbShowOnlyActiveSitesClick(); };
    m_ui->CbShowOnlyActiveSites->OnClick = [this] { CbShowOnlyActiveSitesClick(); };
    // The three mode buttons share one handler, which reads whichever button is checked.
    for (RadioButton* button : { m_ui->SelByClnSiteCb, m_ui->SelBySiteCb, m_ui->SelClnOnlyCb })
        button->OnClick = [this] { SelByClnSiteCbClick(); };
    // The mode of the button checked in the description.
    SelByClnSiteCbClick();
    created();
}

TSelSit02Form::~TSelSit02Form()
{
    // The record filters read this form's check boxes.
    closeOwnedDataSets(this);
}

void TSelSit02Form::declareTables()
{
    using T = FieldType;
    ClnMast = readOnlyTable(this, QStringLiteral("ClnMast"), QStringLiteral("ClientMaster"),
        QStringLiteral(" 1 - Name"));
    ClnMastStatus = declareField(*ClnMast, { "Status", T::String, 1 });
    ClnMastClnID = declareField(*ClnMast, { "ClnID", T::Integer }, { " ID" });
    ClnMastName = declareField(*ClnMast, { "Name", T::String, 50 });
    ClnMastSiteCodePrefix
        = declareField(*ClnMast, { "SiteCodePrefix", T::String, 7 }, kHiddenField);
    ClnMastLastSiteNo = declareField(*ClnMast, { "LastSiteNo", T::SmallInt }, kHiddenField);
    // The filter reads the active-only check box of this form on each call.
    ClnMast->setOnFilterRecord(
        [this](DataSet& dataSet, bool& accept) { ClnMastFilterRecord(dataSet, accept); });
    ClnMastSrc = new DataSource(this);
    ClnMastSrc->setDataSet(ClnMast);

    // No filter is set on this copy, so a site's client name is looked up in a table the
    // active-only filter does not narrow.
    ClnMastLu = readOnlyTable(this, QStringLiteral("ClnMastLu"), QStringLiteral("ClientMaster"));
    addFields(*ClnMastLu, { { "ClnID", T::Integer }, { "Name", T::String, 50 } });

    SitMast = readOnlyTable(this, QStringLiteral("SitMast"), QStringLiteral("SiteMaster"),
        QStringLiteral(" 2 - ClnID+SitId"));
    SitMastStatus = declareField(*SitMast, { "Status", T::String, 1 });
    SitMastSitId = declareField(*SitMast, { "SitId", T::Integer }, { "Site Id" });
    SitMastName = declareField(*SitMast, { "Name", T::String, 50 }, { "Site Name" });
    SitMastClnID = declareField(*SitMast, { "ClnID", T::Integer });
    // ClnName takes Name from the ClnMastLu row whose ClnID equals the site's ClnID.
    SitMastClnName = SitMast->addLookupField(QStringLiteral("ClnName"), FieldType::String, 50,
        QStringLiteral("ClnID"), ClnMastLu, QStringLiteral("ClnID"), QStringLiteral("Name"));
    SitMastLastPostNo = declareField(*SitMast, { "LastPostNo", T::SmallInt }, kHiddenField);
    SitMast->setOnFilterRecord(
        [this](DataSet& dataSet, bool& accept) { SitMastFilterRecord(dataSet, accept); });
    SitMastSrc = new DataSource(this);
    SitMastSrc->setDataSet(SitMast);
}

TSelSit02Form::Mode TSelSit02Form::mode() const
{
    // With none of the three buttons checked, the mode falls back to SiteOnly.
    if (m_ui->SelByClnSiteCb->isChecked())
        return Mode::ClientAndSite;
    if (m_ui->SelClnOnlyCb->isChecked())
        return Mode::ClientOnly;
    return Mode::SiteOnly;
}

void TSelSit02Form::clearChoice()
{
    // ClnName is cleared here as well, unlike in OKBtnClick.
    ClnId = 0;
    SitId.clear();
    Name.clear();
    ClnName.clear();
    LastPostNo = 0;
}

void TSelSit02Form::checkActiveOnlyWhenAsked()
{
    // Only turns the boxes on; a false flag leaves them as they were last set.
    if (!SelActiveOnly)
        return;
    m_ui->CbShowOnlyActiveClns->setChecked(true);
    m_ui->CbShowOnlyActiveSites->setChecked(true);
}

bool TSelSit02Form::Execute()
{
    checkActiveOnlyWhenAsked();
    // A copy of every choice field, put back below when exec ends with anything but OK.
    const auto before = std::tuple(ClnId, ClnName, SitId, Name, LastPostNo);
    if (exec() == mrOk)
        return true;
    // The callers read the fields again later: a cancelled choice leaves them as they were,
    // rather than a cleared site that turns a client criterion into client 0.
    std::tie(ClnId, ClnName, SitId, Name, LastPostNo) = before;
    return false;
}

void TSelSit02Form::FormActivate()
{
    // The clearing and mode setup below run only when firstActivation() holds.
    if (!firstActivation())
        return;
    clearChoice();
    // ClnMastLu is opened as well, so the site grid's client-name lookup has rows to read.
    for (Table* table : { ClnMast, SitMast, ClnMastLu })
        openOrRefresh(*table);
    checkActiveOnlyWhenAsked();
    // SelClnOnly wins over SelSiteOnly when both are set.
    if (SelClnOnly) {
        m_ui->SelClnOnlyCb->setChecked(true);
        // Client alone: the site modes and the site filter are hidden, leaving no way to pick a
        // site.
        m_ui->SelBySiteCb->setVisible(false);
        m_ui->SelByClnSiteCb->setVisible(false);
        m_ui->CbShowOnlyActiveSites->setVisible(false);
    } else if (SelSiteOnly) {
        // SelSiteOnly checks client and site and hides client alone; site alone is still offered.
        m_ui->SelClnOnlyCb->setVisible(false);
        m_ui->SelByClnSiteCb->setChecked(true);
    }
}

void TSelSit02Form::ClnMastFilterRecord(DataSet&, bool& accept)
{
    // Every record passes while the box is unchecked; otherwise only Status "A" passes.
    accept = !m_ui->CbShowOnlyActiveClns->isChecked() || ClnMastStatus->asString() == kActive;
}

void TSelSit02Form::SitMastFilterRecord(DataSet&, bool& accept)
{
    accept = !m_ui->CbShowOnlyActiveSites->isChecked() || SitMastStatus->asString() == kActive;
}

void TSelSit02Form::CbShowOnlyActiveSitesClick()
{
    // Only open tables are refreshed, so a click before the first activation opens nothing.
    for (Table* table : { ClnMast, SitMast }) {
        if (table->active())
            table->refresh();
    }
}

void TSelSit02Form::SelByClnSiteCbClick()
{
    const Mode selected = mode();
    // The incremental search and sort selector work on the client list unless sites alone are
    // shown.
    DataSource* searched = ClnMastSrc;
    // Client and site: the sites follow the current client through ClnId on index "2"; the other
    // modes list all of SiteMaster by index "1".
    if (selected == Mode::ClientAndSite) {
        SitMast->setMasterSource(ClnMastSrc);
        SitMast->setMasterFields(QStringLiteral("ClnId"));
        SitMast->setIndexName(QStringLiteral("2"));
    } else {
        SitMast->setMasterSource(nullptr);
        SitMast->setMasterFields(QString());
        SitMast->setIndexName(QStringLiteral("1"));
        if (selected == Mode::SiteOnly)
            searched = SitMastSrc;
    }
    // Beside the client grid the sites are the current client's: its id and name would only
    // repeat it in every row, in the room the site names need.
    std::vector<DbGrid::Column> siteColumns{ { QStringLiteral("Status"), 5, {} },
        { QStringLiteral("SitId"), 8, {} }, { QStringLiteral("Name"), 34, {} } };
    if (selected == Mode::SiteOnly) {
        siteColumns.push_back({ QStringLiteral("ClnID"), 5, {} });
        siteColumns.push_back({ QStringLiteral("ClnName"), 30, {} });
    }
    m_ui->SitMastGrid->setColumns(std::move(siteColumns));
    // The client panel shows in both client modes and the site panel in both site modes, so client
    // and site shows both.
    m_ui->ClnPanel->setVisible(selected != Mode::SiteOnly);
    m_ui->SitePanel->setVisible(selected != Mode::ClientOnly);
    m_ui->ClnMastIncSearch->setDataSource(searched);
    m_ui->ClnMastSortBy->setDataSource(searched);
}

void TSelSit02Form::OKBtnClick()
{
    // Every site field and ClnId is reset first, so an empty or closed table gives ClnId 0 and no
    // site; ClnName keeps its earlier value then.
    SitId.clear();
    ClnId = 0;
    Name.clear();
    LastPostNo = 0;
    if (mode() == Mode::ClientOnly) {
        if (ClnMast->active() && !ClnMast->isEmpty()) {
            ClnId = ClnMastClnID->asInteger();
            ClnName = ClnMastName->asString();
        }
    } else if (SitMast->active() && !SitMast->isEmpty()) {
        // The site id becomes decimal text, so 1207 is stored as "1207".
        SitId = QString::number(SitMastSitId->asInteger());
        ClnId = SitMastClnID->asInteger();
        ClnName = SitMastClnName->asString();
        Name = SitMastName->asString();
        LastPostNo = SitMastLastPostNo->asInteger();
    }
    closeWithResult(mrOk);
}

void TSelSit02Form::ClnMastGridDblClick()
{
    // A double click on a client accepts only in client-only mode; in the other modes it does
    // nothing.
    if (mode() == Mode::ClientOnly)
        OKBtnClick();
}
