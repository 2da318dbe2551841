#pragma once
// The client, site, zone and branch groups of the report programs' main forms: the branch
// settings of the system, and what the value labels show for each choice. Each program keeps its
// own rules for which boxes and buttons are enabled.
#include "report_engine/report_program/report_criteria_dialogs.h"

#include <QString>

#include <cstdint>

class QAbstractButton;
class QLabel;
class QWidget;
class tProjectVar;

// The branch group as the system's settings allow it, when the form is created: with branches
// switched off (BranchesEnabled) the group is hidden and the form made shorter by the group's
// height; with a login branch (LoginBrnId not 0) "All Branches" is unchecked and it and "Select
// Branch" are disabled, holding the user to that branch.
void ApplyBranchSettings(QWidget& form, QWidget& branchGroup, QAbstractButton& allBranches,
    QAbstractButton& selectBranch, const tProjectVar& vars);

// The two labels of a group: the chosen id or code, and its name or description.
struct ChoiceLabels {
    QLabel* id = nullptr;
    QLabel* name = nullptr;
};

// "All" and `allText` while the group's "All" box is checked; otherwise the client's number and
// name.
void ShowClientChoice(const ChoiceLabels& labels, bool all, const ReportCriteriaDialogs::Site& site,
    const QString& allText = QStringLiteral("All Clients"));
// "All" and `allText`; otherwise the site's id text and name.
void ShowSiteChoice(const ChoiceLabels& labels, bool all, const ReportCriteriaDialogs::Site& site,
    const QString& allText = QStringLiteral("All Sites"));
// "All" and `allText`; otherwise the zone's code and description.
void ShowZoneChoice(const ChoiceLabels& labels, bool all, const ReportCriteriaDialogs::Zone& zone,
    const QString& allText = QStringLiteral("All Zones"));
// "All" and `allText`; otherwise the login branch's number and name when there is one, else the
// chosen branch's. Returns the branch the labels name (0 for all branches).
std::int32_t ShowBranchChoice(const ChoiceLabels& labels, bool all,
    const ReportCriteriaDialogs::Branch& branch, const tProjectVar& vars,
    const QString& allText = QStringLiteral("All Branches"));
