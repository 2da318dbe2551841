#pragma once

#include "foundation/routines/date_routines.h"

#include <QString>

#include <cstdint>

// What the user chose on the main form, taken once when a run starts: the record filter, the key
// ranges, the zone skip and the first page's criteria lines all read this one copy. The label
// texts are those the form shows.
struct VarianceCriteria {
    double StartDate = 0; // day 0 with "Beginning of File"
    double EndDate = MaxDate(); // 31 Dec 9999 with "End of File"
    QString StartDateStr; // "Beginning of File" or the start date as "ddmmmyyyy"
    QString EndDateStr;

    bool AllClients = true;
    std::int32_t ClnId = 0; // the site dialog's client
    bool AllSites = true;
    std::int32_t SitId = 0; // the site dialog's site id as a number, 0 when it is none
    bool AllZones = true;
    bool AllBranches = true;
    std::int32_t BrnId = 0; // the branch label as a number, 0 when it is none
    bool BranchesEnabled = false;

    // The label texts: client id and name, site id and name, zone code and description, branch
    // id and name.
    QString ClnIdLb, ClnNameLb, SitIdLb, NameLb, ZonCodeLb, ZonDescLb, BrnIdLb, BrnNameLb;

    bool IsDebug = false;
};
