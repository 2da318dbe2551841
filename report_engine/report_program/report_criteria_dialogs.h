#pragma once

#include <QString>

#include <cstdint>

// What a report program's main form asks of its selection dialogs ("Select Site", "Select
// Zone/Sector", "Select Branch"). Each call shows its dialog and is true when it was closed with
// OK, leaving a copy of the choice in its argument; on Cancel the argument stays as it was. The
// forms read their criteria from these copies, never from the dialogs' public fields. The program
// body hands its form the real dialogs (ProgramCriteriaDialogs); tests answer from a script.
class ReportCriteriaDialogs {
public:
    struct Site {
        std::int32_t ClnId = 0;
        QString ClnName;
        QString SitId; // as the dialog shows it
        QString Name;
    };
    struct Zone {
        QString ZonCode;
        QString ZonDesc;
    };
    struct Branch {
        std::int32_t BrnId = 0;
        QString BrnName;
    };

    virtual ~ReportCriteriaDialogs() = default;
    virtual bool SelectSite(Site& choice) = 0;
    virtual bool SelectZone(Zone& choice) = 0;
    virtual bool SelectBranch(Branch& choice) = 0;
};

// The selection dialogs the program body created once (SelSit02Form, SelZon01Form,
// SelBrn01Form).
class ProgramCriteriaDialogs final : public ReportCriteriaDialogs {
public:
    bool SelectSite(Site& choice) override;
    bool SelectZone(Zone& choice) override;
    bool SelectBranch(Branch& choice) override;
};
