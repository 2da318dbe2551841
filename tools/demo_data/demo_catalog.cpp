/*
 * Holds the fixed lists the demo data is built from: six branches, each tied to its own city, area
 * and zone tables, a table of state rates, and pools of person names, street names, client name
 * parts and site locations. Every table is a constexpr array with internal linkage, and the
 * demo_catalog functions hand each one out as a std::span over that array. Callers read the
 * entries in place, and the strings and nested arrays stay valid for the whole run. Nothing here
 * changes at run time, so the same index always yields the same entry, and the length a caller
 * sees is the array's own.
 */
#include "tools/demo_data/demo_catalog.h"

namespace {

// Each city pairs a name with a three-digit string. The strings need not be unique: Conshohocken
// and King of Prussia below share "194", and Boston, Cambridge and Quincy share "021".
constexpr DemoCity kNewYorkCities[]
    = { { "New York", "100" }, { "Brooklyn", "112" }, { "Bronx", "104" },
          { "Long Island City", "111" }, { "Flushing", "113" }, { "Jamaica", "114" } };
// Kept as strings, not integers, so every entry stays three characters long and nothing is lost
// from its digits.
constexpr const char* kNewYorkAreas[] = { "212", "718", "646", "347" };
// Each zone pairs an upper-case code, which may contain spaces (as "CENTER CITY" and "HOUSTON
// NORTH" do), with a longer description.
constexpr DemoZone kNewYorkZones[] = { { "MANHATTAN", "Manhattan below 110th Street" },
    { "UPTOWN", "Upper Manhattan and the Bronx" }, { "BROOKLYN", "Brooklyn and Staten Island" },
    { "QUEENS", "Queens and the airports" } };

constexpr DemoCity kNewJerseyCities[] = { { "Newark", "071" }, { "Jersey City", "073" },
    { "Paterson", "075" }, { "Hackensack", "076" }, { "Elizabeth", "072" } };
constexpr const char* kNewJerseyAreas[] = { "201", "973", "862" };
constexpr DemoZone kNewJerseyZones[] = { { "ESSEX", "Newark and Essex County" },
    { "HUDSON", "Jersey City and the Hudson waterfront" },
    { "BERGEN", "Bergen and Passaic Counties" } };

constexpr DemoCity kPennsylvaniaCities[] = { { "Philadelphia", "191" },
    { "King of Prussia", "194" }, { "Conshohocken", "194" }, { "Bensalem", "190" } };
constexpr const char* kPennsylvaniaAreas[] = { "215", "267", "610" };
constexpr DemoZone kPennsylvaniaZones[] = { { "CENTER CITY", "Center City Philadelphia" },
    { "MAIN LINE", "Main Line and King of Prussia" },
    { "BUCKS", "Bucks County and the Northeast" } };

constexpr DemoCity kConnecticutCities[] = { { "Hartford", "061" }, { "New Haven", "065" },
    { "Stamford", "069" }, { "Bridgeport", "066" } };
constexpr const char* kConnecticutAreas[] = { "860", "203", "475" };
constexpr DemoZone kConnecticutZones[] = { { "HARTFORD", "Greater Hartford" },
    { "SHORELINE", "New Haven and the shoreline" }, { "FAIRFIELD", "Fairfield County" } };

constexpr DemoCity kTexasCities[] = { { "Houston", "770" }, { "Pasadena", "775" },
    { "Sugar Land", "774" }, { "The Woodlands", "773" } };
constexpr const char* kTexasAreas[] = { "713", "281", "832" };
constexpr DemoZone kTexasZones[] = { { "HOUSTON NORTH", "Houston north of I-10" },
    { "HOUSTON SOUTH", "Houston south of I-10 and the Ship Channel" },
    { "FORT BEND", "Sugar Land and Fort Bend County" } };

constexpr DemoCity kMassachusettsCities[]
    = { { "Boston", "021" }, { "Cambridge", "021" }, { "Quincy", "021" }, { "Worcester", "016" } };
constexpr const char* kMassachusettsAreas[] = { "617", "857", "508" };
constexpr DemoZone kMassachusettsZones[]
    = { { "BOSTON", "Boston and Cambridge" }, { "SOUTH SHORE", "Quincy and the South Shore" },
          { "CENTRAL MA", "Worcester and Central Massachusetts" } };

// Branch ids run from 1 to 6 without gaps. Each branch holds pointers to its state's city, area
// and zone arrays, which live in static storage, so the spans it carries never dangle. Each
// branch's number equals the kTaxRates value for the state it names: for example, New York is 8875
// in both tables, and Texas is 8250 in both. Changing one without the other makes the two tables
// disagree. The flag is false only for Philadelphia and Boston.
constexpr DemoBranch kBranches[] = {
    { 1, "New York City", "NY", "New York", 8875, true, "NYC", kNewYorkCities, kNewYorkAreas,
        kNewYorkZones },
    { 2, "Northern New Jersey", "NJ", "New Jersey", 6625, true, "NNJ", kNewJerseyCities,
        kNewJerseyAreas, kNewJerseyZones },
    { 3, "Philadelphia", "PA", "Pennsylvania", 8000, false, "PHL", kPennsylvaniaCities,
        kPennsylvaniaAreas, kPennsylvaniaZones },
    { 4, "Connecticut", "CT", "Connecticut", 6350, true, "CT", kConnecticutCities,
        kConnecticutAreas, kConnecticutZones },
    { 5, "Houston", "TX", "Texas", 8250, true, "HOU", kTexasCities, kTexasAreas, kTexasZones },
    { 6, "Boston", "MA", "Massachusetts", 6250, false, "BOS", kMassachusettsCities,
        kMassachusettsAreas, kMassachusettsZones },
};

// Lists nine states by full name, three of them (Delaware, Maryland and Rhode Island) with no
// branch above. Delaware's value is 0, so anything that divides by a rate or treats 0 as unset has
// to allow for it.
constexpr DemoTaxRate kTaxRates[] = { { "Connecticut", 6350 }, { "Delaware", 0 },
    { "Maryland", 6000 }, { "Massachusetts", 6250 }, { "New Jersey", 6625 }, { "New York", 8875 },
    { "Pennsylvania", 8000 }, { "Rhode Island", 7000 }, { "Texas", 8250 } };

// The name pools are not disjoint: "James" is a first name and a last name, and "Washington" and
// "Jefferson" appear as last names and as street names.
constexpr const char* kFirstNames[] = { "James", "Maria", "Robert", "Linda", "Michael", "Patricia",
    "William", "Jennifer", "David", "Elizabeth", "Richard", "Barbara", "Joseph", "Susan", "Thomas",
    "Jessica", "Charles", "Sarah", "Christopher", "Karen", "Daniel", "Nancy", "Matthew", "Lisa",
    "Anthony", "Betty", "Mark", "Margaret", "Donald", "Sandra", "Steven", "Ashley", "Paul",
    "Kimberly", "Andrew", "Emily", "Joshua", "Donna", "Kenneth", "Michelle", "Kevin", "Carol",
    "Brian", "Amanda", "George", "Melissa", "Edward", "Deborah", "Ronald", "Stephanie", "Luis",
    "Rebecca", "Jose", "Laura", "Carlos", "Sharon", "Juan", "Cynthia", "Jorge", "Kathleen",
    "Marcus", "Angela", "Andre", "Shirley", "Tyrone", "Yolanda", "Darnell", "Keisha", "Wei", "Mei",
    "Raj", "Priya", "Dmitri", "Olga", "Kwame", "Ama", "Hector", "Rosa", "Terrence", "Gloria" };

// "O'Brien" contains an apostrophe, so any text built from these names has to allow for a quote
// character.
constexpr const char* kLastNames[] = { "Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia",
    "Miller", "Davis", "Rodriguez", "Martinez", "Hernandez", "Lopez", "Gonzalez", "Wilson",
    "Anderson", "Thomas", "Taylor", "Moore", "Jackson", "Martin", "Lee", "Perez", "Thompson",
    "White", "Harris", "Sanchez", "Clark", "Ramirez", "Lewis", "Robinson", "Walker", "Young",
    "Allen", "King", "Wright", "Scott", "Torres", "Nguyen", "Hill", "Flores", "Green", "Adams",
    "Nelson", "Baker", "Hall", "Rivera", "Campbell", "Mitchell", "Carter", "Roberts", "Gomez",
    "Phillips", "Evans", "Turner", "Diaz", "Parker", "Cruz", "Edwards", "Collins", "Reyes",
    "Stewart", "Morris", "Morales", "Murphy", "Cook", "Rogers", "Gutierrez", "Ortiz", "Morgan",
    "Cooper", "Peterson", "Bailey", "Reed", "Kelly", "Howard", "Ramos", "Kim", "Cox", "Ward",
    "Richardson", "Watson", "Brooks", "Chavez", "Wood", "James", "Bennett", "Gray", "Mendoza",
    "Ruiz", "Hughes", "Price", "Alvarez", "Castillo", "Sanders", "Patel", "Myers", "Long", "Ross",
    "Foster", "Jimenez", "O'Brien", "McCarthy", "Kowalski", "Russo", "Esposito", "Okafor", "Mensah",
    "Chen", "Wang", "Singh", "Ivanov", "Murray", "Fitzgerald", "DeLuca", "Santiago", "Vasquez",
    "Washington", "Jefferson", "Coleman", "Jenkins" };

// "Highland" and "Summit" appear here and again among the client places below.
constexpr const char* kStreetNames[] = { "Main", "Oak", "Maple", "Cedar", "Elm", "Washington",
    "Lake", "Hill", "Park", "Pine", "Walnut", "Spring", "Church", "Market", "Broad", "Center",
    "Union", "Franklin", "Jefferson", "Madison", "Lincoln", "Chestnut", "River", "Highland",
    "Prospect", "Grand", "Mill", "Liberty", "Water", "Front", "Bridge", "Court", "Adams", "Jackson",
    "Monroe", "Summit", "Academy", "Harrison", "Clinton", "Cherry" };

constexpr const char* kStreetSuffixes[]
    = { "Street", "Avenue", "Road", "Boulevard", "Place", "Lane", "Drive", "Parkway" };

// The three client tables are separate pools: a place (40 entries), a business kind (20 entries)
// and a firm ending (10 entries). Some firm endings, such as "& Sons", carry punctuation of their
// own.
constexpr const char* kClientPlaces[]
    = { "Riverside", "Harbor Point", "Northgate", "Lakeview", "Parkside", "Summit", "Meadowbrook",
          "Oak Hill", "Cedar Grove", "Liberty", "Union Square", "Hudson", "Bayview", "Westfield",
          "Eastgate", "Pinecrest", "Fairview", "Stonebridge", "Highland", "Crescent", "Kingston",
          "Lexington", "Brookside", "Greenway", "Ironwood", "Silver Lake", "Clearwater",
          "Willow Creek", "Granite", "Beacon", "Sterling", "Heritage", "Commonwealth", "Metro",
          "Empire", "Gateway", "Midtown", "Bellmore", "Canal Street", "Ashford" };

constexpr const char* kClientBusinesses[] = { "Medical Center", "Shopping Plaza", "Apartments",
    "Office Park", "Distribution Center", "Hotel", "Community College", "Towers", "Business Center",
    "Mall", "Corporate Campus", "Condominiums", "Senior Living", "Hospital", "Self Storage",
    "Builders", "Data Center", "Lofts", "Manufacturing", "Cold Storage" };

constexpr const char* kClientFirms[] = { "Properties", "Realty", "Management Co.", "Holdings",
    "Industries", "Logistics", "Development Corp.", "Associates", "& Sons", "Partners" };

// Twenty place names within a site, each unique inside this table.
constexpr const char* kSiteLocations[] = { "Main Building", "Front Desk", "Loading Dock",
    "Parking Garage", "North Gate", "South Gate", "East Campus", "West Campus", "Warehouse 2",
    "Lobby", "Retail Level", "Construction Site", "Annex", "Receiving", "Garden Level", "Tower B",
    "Rear Yard", "Employee Entrance", "Emergency Entrance", "Visitor Center" };

} // namespace

namespace demo_catalog {

// Returns a view of the whole branch array; its size comes from the array itself, so adding a
// branch needs no change here.
std::span<const DemoBranch> branches()
{
    return kBranches;
}
// Same pattern for the rate table: a span straight over the array, with no copying.
std::span<const DemoTaxRate> taxRates()
{
    return kTaxRates;
}
// The string accessors return spans of const pointers to string literals. Callers must not free
// the pointers, and can hold them for as long as the program runs.
std::span<const char* const> firstNames()
{
    return kFirstNames;
}
std::span<const char* const> lastNames()
{
    return kLastNames;
}
std::span<const char* const> streetNames()
{
    return kStreetNames;
}
std::span<const char* const> streetSuffixes()
{
    return kStreetSuffixes;
}
std::span<const char* const> clientPlaces()
{
    return kClientPlaces;
}
std::span<const char* const> clientBusinesses()
{
    return kClientBusinesses;
}
std::span<const char* const> clientFirms()
{
    return kClientFirms;
}
std::span<const char* const> siteLocations()
{
    // Like every accessor above, it returns the whole array in its declared order, so an index
    // taken from one call still points to the same entry on the next.
    return kSiteLocations;
}

} // namespace demo_catalog
