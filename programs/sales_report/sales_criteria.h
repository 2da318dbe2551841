#pragma once

#include <QString>

#include <cstdint>

enum class InvoiceStatus { Open, Closed, All };

// What the main form shows when a run starts: one snapshot per run, which the filter, the zone
// skips, the page heading and the adjustments section read instead of the controls. Dates are
// whole days (NullDateValue() when the field is blank); the labels are the texts the form shows.
struct SalesCriteria {
    bool FromDtBof = true;
    double StartDate = 0;
    bool ToDtEof = true;
    double EndDate = 0;
    bool FromIdBof = true;
    std::int32_t FromId = 0;
    bool ToIdEof = true;
    std::int32_t ToId = 0;
    InvoiceStatus Status = InvoiceStatus::All;
    bool AllJurisdictions = true;
    QString Jurisdiction; // the jurisdiction combo's text
    bool SortByJurisdiction = false;
    bool AllClients = true;
    std::int32_t ClientID = -1;
    QString ClientLabel, ClientNameLabel;
    bool AllSites = true;
    std::int32_t SiteID = 0;
    QString SiteLabel, SiteNameLabel;
    bool AllZones = true;
    QString ZoneCode, ZoneDesc; // the zone labels
    bool AllBranches = true;
    std::int32_t BranchID = 0;
    QString BranchLabel, BranchNameLabel;

    bool DateRestricted() const { return !FromDtBof || !ToDtEof; }
    bool NumberRestricted() const { return !FromIdBof || !ToIdEof; }
    bool StatusChosen() const { return Status != InvoiceStatus::All; }
};
