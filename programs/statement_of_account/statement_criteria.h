#pragma once

#include <QString>

#include <cstdint>

// What the user chose on the main form for one run. The form fills it from its controls: the
// zone code and the branch number are those its labels show.
struct StatementCriteria {
    double DueCalcDt = 0; // the statement date, whole days
    bool AllClients = true;
    std::int32_t ClientID = 0;
    bool AllSites = true;
    std::int32_t SiteID = -1;
    bool AllZones = true;
    QString ZoneCode;
    bool AllBranches = true;
    std::int32_t BranchId = 0;
    bool PrintBySite = false;
    bool UnapplDpsEnabled = false;
};
