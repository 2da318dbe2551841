#pragma once

#include "tools/demo_data/demo_catalog.h"
#include "tools/demo_data/demo_random.h"
#include "tools/demo_data/demo_sqlite.h"

#include <cstdint>
#include <string>
#include <vector>

// The standing data of the demo company: branches and zones, clients with their sites and the
// posts (guarded positions) of each site, and the employees who staff the posts. The weekly
// activity (invoices, billing, payroll, payments) is drawn from it.

struct DemoPost {
    int number = 0; // within the site, from 1
    int id = 0; // over the company, for the payroll's post and coverage ids
    int weeklyHours = 0;
    int startMinute = 0;
    int endMinute = 0;
    std::int64_t billRateCents = 0;
    std::int64_t payRateCents = 0;
    std::vector<int> crew; // employee indexes; each works at most 40 hours a week on the post
};

struct DemoSite {
    int id = 0;
    int client = 0; // index
    int branch = 0; // index
    int zone = 0; // index into the branch's zones
    std::string code;
    std::string name;
    std::string contractNo;
    std::vector<DemoPost> posts;
    std::vector<int> weeks; // schedule weeks served, in order, counted from the period's first week
    bool active = false;
};

// How a client pays its invoices.
struct DemoPayHabit {
    int delayDays = 30; // usual days from invoice to payment
    int cycleDays = 14; // the client pays in one check every cycle
    int cycleOffset = 0;
};

struct DemoClient {
    int id = 0;
    int branch = 0; // index of the home branch
    std::string name;
    std::string shortName;
    std::string sitePrefix;
    std::string address1;
    std::string address2;
    std::string city;
    std::string zip;
    std::string contactName;
    std::string contactPhone;
    std::vector<int> sites; // indexes
    DemoPayHabit habit;
    bool taxExempt = false; // buys without sales tax: no jurisdiction, no tax on its invoices
};

struct DemoEmployee {
    int id = 0;
    int branch = 0; // index
    bool active = true;
    int hiredJulian = 0;
    std::string firstName;
    std::string middleInitial;
    std::string lastName;
    std::string address1;
    std::string zip;
    std::string phone;
    std::string ssn;
    std::string otherId;
};

struct DemoWorld {
    int firstMondayJulian = 0; // schedule date of week 0
    int weekCount = 0;
    std::vector<DemoClient> clients;
    std::vector<DemoSite> sites;
    std::vector<DemoEmployee> employees;
    std::vector<std::vector<int>> reliefPool; // per branch: employees who stand in for the crews

    const DemoBranch& branchOf(const DemoSite& site) const;
};

// Draws the company for `invoiceCount` weekly invoices over `weekCount` weeks: one invoice per
// site and week served.
DemoWorld makeDemoWorld(std::uint64_t seed, int invoiceCount, int firstMondayJulian, int weekCount);

// Writes branches, zones, tax rates, clients, sites and employees.
void writeDemoMasters(DemoDatabase& db, const DemoWorld& world);
