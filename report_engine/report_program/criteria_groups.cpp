/*
 * Sets up the branch group from the system settings when the form is made, and fills each group's
 * id and name labels from a choice. While the group's "All" box is checked, the labels show "All"
 * and the group's all-text instead. Each public show function hands its texts to showChoice, which
 * only chooses between the two pairs. Client and branch ids are numbers and are turned into text
 * first.
 */
#include "report_engine/report_program/criteria_groups.h"

#include "foundation/project_vars/project_var.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

void show(const ChoiceLabels& labels, const QString& id, const QString& name)
{
    labels.id->setText(id);
    labels.name->setText(name);
}

// "All" and the group's all-text while its "All" box is checked, else the choice.
void showChoice(const ChoiceLabels& labels, bool all, const QString& allText, const QString& id,
    const QString& name)
{
    if (all)
        show(labels, QStringLiteral("All"), allText);
    else
        show(labels, id, name);
}

} // namespace

void ApplyBranchSettings(QWidget& form, QWidget& branchGroup, QAbstractButton& allBranches,
    QAbstractButton& selectBranch, const tProjectVar& vars)
{
    if (!vars.BranchesEnabled) {
        // Measured before the group is hidden: the form's size hint leaves hidden groups out.
        const int height = form.sizeHint().height() - branchGroup.sizeHint().height();
        branchGroup.hide();
        form.setFixedHeight(std::max(0, height));
    } else if (vars.LoginBrnId != 0) {
        allBranches.setChecked(false);
        allBranches.setEnabled(false);
        selectBranch.setEnabled(false);
    }
}

void ShowClientChoice(const ChoiceLabels& labels, bool all, const ReportCriteriaDialogs::Site& site,
    const QString& allText)
{
    showChoice(labels, all, allText, QString::number(site.ClnId), site.ClnName);
}

void ShowSiteChoice(const ChoiceLabels& labels, bool all, const ReportCriteriaDialogs::Site& site,
    const QString& allText)
{
    showChoice(labels, all, allText, site.SitId, site.Name);
}

void ShowZoneChoice(const ChoiceLabels& labels, bool all, const ReportCriteriaDialogs::Zone& zone,
    const QString& allText)
{
    showChoice(labels, all, allText, zone.ZonCode, zone.ZonDesc);
}

std::int32_t ShowBranchChoice(const ChoiceLabels& labels, bool all,
    const ReportCriteriaDialogs::Branch& branch, const tProjectVar& vars, const QString& allText)
{
    // With "All" checked the id is 0 even under a login branch. Otherwise the login branch takes
    // precedence over the chosen one, so the returned id always matches the labels.
    const bool login = vars.LoginBrnId != 0;
    const std::int32_t id = all ? 0 : login ? vars.LoginBrnId : branch.BrnId;
    showChoice(
        labels, all, allText, QString::number(id), login ? vars.LoginBrnName : branch.BrnName);
    return id;
}
