#pragma once
// "Select Site": picks a client and one of its sites, a site alone, or a client alone, from
// ClientMaster and SiteMaster of the database VYX. One instance per program (SelSit02Form),
// created hidden by the program body; it keeps its public fields between uses.
#include "platform/forms/form_base.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class DataSet;
class DataSource;
class Field;
class Table;

namespace Ui {
class TSelSit02Form;
}

class TSelSit02Form : public FormBase {
    Q_OBJECT
public:
    explicit TSelSit02Form(QWidget* parent = nullptr);
    ~TSelSit02Form() override;

    // The choice.
    qint32 ClnId = 0; // 0 when none
    QString ClnName;
    QString SitId; // the site id as decimal text; empty when none
    QString Name; // the site's name
    qint32 LastPostNo = 0;
    // Set by the caller before Execute.
    bool SelActiveOnly = false; // both active-only filters on
    bool SelClnOnly = false; // only a client can be chosen
    bool SelSiteOnly = false; // the client-only choice is not offered

    // Shows the dialog modally; true when it closed with OK. Cancel gives the choice back as it
    // was before the showing.
    bool Execute();

    // ClientMaster by " 1 - Name"; only active clients when asked.
    Table* ClnMast = nullptr;
    Field* ClnMastStatus = nullptr;
    Field* ClnMastClnID = nullptr;
    Field* ClnMastName = nullptr;
    Field* ClnMastSiteCodePrefix = nullptr;
    Field* ClnMastLastSiteNo = nullptr;
    DataSource* ClnMastSrc = nullptr;
    // SiteMaster by " 2 - ClnID+SitId", the sites of the current client in "Client and Site".
    Table* SitMast = nullptr;
    Field* SitMastStatus = nullptr;
    Field* SitMastSitId = nullptr;
    Field* SitMastName = nullptr;
    Field* SitMastClnID = nullptr;
    Field* SitMastClnName = nullptr; // lookup of the client's name in ClnMastLu
    Field* SitMastLastPostNo = nullptr;
    DataSource* SitMastSrc = nullptr;
    // ClientMaster for the ClnName lookup.
    Table* ClnMastLu = nullptr;

    Ui::TSelSit02Form* ui() const { return m_ui.get(); }

private:
    enum class Mode { ClientAndSite, ClientOnly, SiteOnly };
    Mode mode() const;

    void FormActivate();
    void OKBtnClick();
    void ClnMastGridDblClick();
    void CbShowOnlyActiveSitesClick();
    void SelByClnSiteCbClick();
    void ClnMastFilterRecord(DataSet& dataSet, bool& accept);
    void SitMastFilterRecord(DataSet& dataSet, bool& accept);

    void declareTables();
    void clearChoice();
    // Checks both active-only boxes (their click handler runs) when SelActiveOnly is set.
    void checkActiveOnlyWhenAsked();

    std::unique_ptr<Ui::TSelSit02Form> m_ui;
};

extern TSelSit02Form* SelSit02Form;
