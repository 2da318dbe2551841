#pragma once

#include "report_engine/report_program/report_criteria_dialogs.h"

// Answers a report program's selection dialogs with fixed choices: client 5 "Five Ltd" with its
// site 51 "Office", zone "EAST", branch 2 "Uptown"; or, with `accept` false, cancels them all and
// leaves the choice as it was.
class ScriptedCriteriaDialogs : public ReportCriteriaDialogs {
public:
    Site site{ 5, QStringLiteral("Five Ltd"), QStringLiteral("51"), QStringLiteral("Office") };
    Zone zone{ QStringLiteral("EAST"), QStringLiteral("East side") };
    Branch branch{ 2, QStringLiteral("Uptown") };
    bool accept = true;

    bool SelectSite(Site& c) override { return answer(c, site); }
    bool SelectZone(Zone& c) override { return answer(c, zone); }
    bool SelectBranch(Branch& c) override { return answer(c, branch); }

private:
    template <typename T> bool answer(T& choice, const T& scripted)
    {
        if (accept)
            choice = scripted;
        return accept;
    }
};
