#pragma once

#include <span>

// The fixed vocabulary of the demo company, a security staffing firm with branches in six
// states: branches with their cities, zones and sales tax, and the word lists that names and
// addresses are drawn from.

struct DemoCity {
    const char* name;
    const char* zipPrefix; // first three digits of the city's ZIP codes
};

struct DemoZone {
    const char* code;
    const char* description;
};

struct DemoBranch {
    int id;
    const char* name;
    const char* stateCode; // as clients' addresses write the state
    const char* jurisdiction; // the sales tax jurisdiction of the branch's sites
    int taxRateMillis; // the jurisdiction's rate in thousandths of a per cent
    bool servicesTaxable; // whether guard services are taxable there
    const char* costCenter;
    std::span<const DemoCity> cities;
    std::span<const char* const> areaCodes;
    std::span<const DemoZone> zones;
};

struct DemoTaxRate {
    const char* jurisdiction;
    int rateMillis;
};

namespace demo_catalog {

std::span<const DemoBranch> branches();
// Every jurisdiction of the tax table: the branches' and a few neighbouring states.
std::span<const DemoTaxRate> taxRates();

std::span<const char* const> firstNames();
std::span<const char* const> lastNames();
std::span<const char* const> streetNames();
std::span<const char* const> streetSuffixes();
// Client names are "<place> <kind of business>" or "<surname> <firm>".
std::span<const char* const> clientPlaces();
std::span<const char* const> clientBusinesses();
std::span<const char* const> clientFirms();
// Parts of a client's premises that become its sites.
std::span<const char* const> siteLocations();

} // namespace demo_catalog
