/*
 * Wraps the program body's selection dialogs. Each call writes into the caller's choice only after
 * Execute returns true, copying the dialog's public fields at that moment.
 */
#include "report_engine/report_program/report_criteria_dialogs.h"

#include "report_engine/dialogs/sel_brn01.h"
#include "report_engine/dialogs/sel_sit02.h"
#include "report_engine/dialogs/sel_zon01.h"

bool ProgramCriteriaDialogs::SelectSite(Site& choice)
{
    if (!SelSit02Form->Execute())
        return false;
    // The fields follow Site's order: client id, client name, site id and site name.
    choice
        = { SelSit02Form->ClnId, SelSit02Form->ClnName, SelSit02Form->SitId, SelSit02Form->Name };
    return true;
}

bool ProgramCriteriaDialogs::SelectZone(Zone& choice)
{
    if (!SelZon01Form->Execute())
        return false;
    choice = { SelZon01Form->ZonCode, SelZon01Form->ZonDesc };
    return true;
}

bool ProgramCriteriaDialogs::SelectBranch(Branch& choice)
{
    if (!SelBrn01Form->Execute())
        return false;
    choice = { SelBrn01Form->BrnId, SelBrn01Form->BrnName };
    return true;
}
