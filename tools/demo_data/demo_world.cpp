/*
 * Generates the demo world from one seed and writes its master tables. WorldBuilder first draws
 * how many weeks each site is served and which weeks. It then groups consecutive sites under
 * generated clients, gives each site its posts, and hires a crew for every post plus a relief pool
 * per branch. Each phase draws from its own random stream, so a change in one phase leaves the
 * others' draws as they were. makeDemoWorld then marks tax-exempt clients, and writeDemoMasters
 * writes branches, zones, tax rates, clients, sites and employees from the finished world and the
 * catalog.
 */
#include "tools/demo_data/demo_world.h"

#include "foundation/routines/string_routines.h"
#include "tools/demo_data/demo_tax_exempt.h"

#include <QDate>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// Ids are these bases plus the position in the world's vectors, so the first client is 1001 and
// the fifth site is 5005.
constexpr int kFirstClientId = 1001;
constexpr int kFirstSiteId = 5001;
constexpr int kFirstEmployeeId = 10001;

// Streams of the generator, one per part of the world.
enum WorldStream : std::uint64_t { SiteStream = 1, ClientStream, EmployeeStream };

// Decimal digits are drawn one by one; a count of 0 gives an empty string.
std::string digits(DemoRandom& random, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + random.between(0, 9));
    return text;
}

// Truncates to size characters, then drops any trailing spaces the cut leaves; for example,
// cutting "Bay Guard Services" to 10 gives "Bay Guard".
std::string cut(std::string text, std::size_t size)
{
    if (text.size() > size)
        text.resize(size);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string streetAddress(DemoRandom& random)
{
    return std::to_string(random.between(1, 2800)) + " " + random.pick(demo_catalog::streetNames())
        + " " + random.pick(demo_catalog::streetSuffixes());
}

std::string phoneNumber(DemoRandom& random, const DemoBranch& branch, bool spaced)
{
    // spaced chooses between "(xxx) 555-" and "(xxx)555-"; the 555 exchange is the same for every
    // number.
    return std::string("(") + random.pick(branch.areaCodes) + (spaced ? ") " : ")") + "555-"
        + digits(random, 4);
}

// How many invoices (weeks served) each site has: every site at least one and at most
// `weekCount`, together exactly `invoiceCount`. Small data sets get more sites with fewer weeks
// so that tests see several clients and sites.
std::vector<int> weeksPerSite(DemoRandom& random, int invoiceCount, int weekCount)
{
    // There is at least one site per 70 invoices, and smaller sets get up to 24 sites at one per 6
    // invoices. Then there must be enough sites for weekCount weeks each to hold every invoice.
    // Example: 100 invoices over 52 weeks give max(2, 17) = 17, and max(17, 2) stays 17.
    int siteCount = std::max((invoiceCount + 69) / 70, std::min(24, (invoiceCount + 5) / 6));
    siteCount = std::max(siteCount, (invoiceCount + weekCount - 1) / weekCount);
    std::vector<int> weeks;
    int remaining = invoiceCount;
    for (int site = 0; site < siteCount; ++site) {
        const int left = siteCount - site - 1;
        // low and high keep the rest feasible: each later site still gets at least one week and at
        // most weekCount. So the last site takes exactly the remainder, and the total equals
        // invoiceCount. Example: the first of 17 sites for 100 invoices has average 100 / 17 = 5,
        // draws 3 to 7, and is clamped to 1 to 52.
        const int low = std::max(1, remaining - left * weekCount);
        const int high = std::min(weekCount, remaining - left);
        const int average = remaining / (left + 1);
        const int drawn = average + random.between(-average / 2, average / 2);
        weeks.push_back(std::clamp(drawn, low, high));
        remaining -= weeks.back();
    }
    return weeks;
}

int sitesForNextClient(DemoRandom& random)
{
    // Gives 1 site 40% of the time, 2 at 25%, 3 at 15%, 4 to 6 at 15% and 7 to 12 at 5%.
    const int draw = random.between(1, 100);
    if (draw <= 40)
        return 1;
    if (draw <= 65)
        return 2;
    if (draw <= 80)
        return 3;
    if (draw <= 95)
        return random.between(4, 6);
    return random.between(7, 12);
}

struct Shift {
    int weeklyHours;
    int startMinute;
    int endMinute;
};

// Each shift has its weekly hours and its daily start and end in minutes. An end at or before the
// start crosses midnight, and 0 to 0 runs round the clock.
constexpr Shift kShifts[] = { { 40, 8 * 60, 16 * 60 }, { 40, 9 * 60, 17 * 60 },
    { 48, 7 * 60, 15 * 60 }, { 56, 6 * 60, 14 * 60 }, { 56, 14 * 60, 22 * 60 },
    { 60, 18 * 60, 6 * 60 }, { 84, 19 * 60, 7 * 60 }, { 84, 7 * 60, 19 * 60 },
    { 112, 6 * 60, 22 * 60 }, { 168, 0, 0 } };

// Hourly bill rate of an unarmed officer by branch, in cents.
constexpr std::int64_t kBaseRateCents[] = { 3250, 2900, 2650, 2800, 2450, 3000 };

class WorldBuilder {
public:
    WorldBuilder(std::uint64_t seed, int firstMondayJulian, int weekCount)
        : seed_(seed)
    {
        world_.firstMondayJulian = firstMondayJulian;
        world_.weekCount = weekCount;
        // One relief pool per catalog branch, indexed like the branches.
        world_.reliefPool.resize(demo_catalog::branches().size());
    }

    DemoWorld build(int invoiceCount)
    {
        // Sites come first because clients and crews are both built from them.
        DemoRandom siteRandom(seed_, SiteStream);
        for (int weeks : weeksPerSite(siteRandom, invoiceCount, world_.weekCount))
            addSite(siteRandom, weeks);
        assignClients();
        staffPosts();
        return std::move(world_);
    }

private:
    void addSite(DemoRandom& random, int weeks)
    {
        DemoSite site;
        // Site ids follow the order of the list from weeksPerSite.
        site.id = kFirstSiteId + static_cast<int>(world_.sites.size());
        // A site has a standing contract, served every week of a stretch, or is served on call
        // (events, peak seasons) in some weeks of a longer stretch. Most stretches run to the end
        // of the period; the others ended earlier.
        const int span
            = random.chance(0.6) ? weeks : std::min(world_.weekCount, weeks * random.between(2, 5));
        // span is the stretch the weeks are spread over: exactly `weeks` weeks in a row 60% of the
        // time, otherwise 2 to 5 times as many, capped at the period. The stretch ends in the last
        // week 75% of the time; otherwise last is drawn no earlier than span - 1, so first never
        // falls below week 0.
        const int last = random.chance(0.75) ? world_.weekCount - 1
                                             : random.between(span - 1, world_.weekCount - 1);
        const int first = last - span + 1;
        int needed = weeks;
        // With k weeks left in the stretch, a week is taken when a draw from 1 to k is at most
        // needed; for example, needed 2 with 5 weeks left is a 2 in 5 chance. Once k equals
        // needed, every remaining week is taken, so exactly `weeks` weeks are chosen, in ascending
        // order.
        for (int week = first; week <= last; ++week) {
            // Selection sampling: each week is taken with the chance that leaves `needed` for the
            // rest.
            if (random.between(1, last - week + 1) <= needed) {
                site.weeks.push_back(week);
                --needed;
            }
        }
        // A site counts as active when its last served week is one of the final four, such as week
        // 48 or later of 52. weeks is never empty, since every site has at least one.
        site.active = site.weeks.back() >= world_.weekCount - 4;
        world_.sites.push_back(std::move(site));
    }

    void assignClients()
    {
        DemoRandom random(seed_, ClientStream);
        const auto branches = demo_catalog::branches();
        // next walks the sites in order, and each client takes the following run of them.
        std::size_t next = 0;
        while (next < world_.sites.size()) {
            DemoClient client;
            client.id = kFirstClientId + static_cast<int>(world_.clients.size());
            client.branch = random.between(0, static_cast<int>(branches.size()) - 1);
            nameClient(random, client);
            const DemoBranch& home = branches[static_cast<std::size_t>(client.branch)];
            client.address1 = streetAddress(random);
            if (random.chance(0.35))
                client.address2 = random.chance(0.6)
                    ? "Suite " + std::to_string(random.between(100, 2400))
                    : "Floor " + std::to_string(random.between(2, 40));
            const DemoCity& city = random.pick(home.cities);
            client.city = city.name;
            client.zip = city.zipPrefix + digits(random, 2);
            client.contactName = std::string(random.pick(demo_catalog::firstNames())) + " "
                + random.pick(demo_catalog::lastNames());
            client.contactPhone = phoneNumber(random, home, true);
            if (random.chance(0.3))
                client.contactPhone += " x" + digits(random, 3);
            client.habit = payHabit(random);

            const int clientIndex = static_cast<int>(world_.clients.size());
            // The run is cut short at the last site, so the final client may get fewer sites than
            // drawn.
            const std::size_t end = std::min(
                world_.sites.size(), next + static_cast<std::size_t>(sitesForNextClient(random)));
            std::vector<const char*> locations(
                demo_catalog::siteLocations().begin(), demo_catalog::siteLocations().end());
            // A Fisher-Yates shuffle of the location names for this client, so its sites get
            // different locations until the list runs out and the names repeat.
            for (std::size_t i = 0; i < locations.size(); ++i)
                std::swap(locations[i],
                    locations[static_cast<std::size_t>(random.between(
                        static_cast<int>(i), static_cast<int>(locations.size()) - 1))]);
            for (; next < end; ++next) {
                DemoSite& site = world_.sites[next];
                site.client = clientIndex;
                // 85% of sites belong to the client's own branch; the zone is then drawn from the
                // site's branch.
                site.branch = random.chance(0.85)
                    ? client.branch
                    : random.between(0, static_cast<int>(branches.size()) - 1);
                site.zone
                    = random.between(0, static_cast<int>(world_.branchOf(site).zones.size()) - 1);
                // Site codes are the client's prefix plus a three-digit count; for example, prefix
                // HARBORP and the second site give HARBORP002.
                const int siteNo = static_cast<int>(client.sites.size()) + 1;
                char code[16];
                std::snprintf(code, sizeof code, "%s%03d", client.sitePrefix.c_str(), siteNo);
                site.code = code;
                // The last argument is true only when this client gets exactly one site, which
                // then takes the client's name.
                site.name = siteName(client, locations[client.sites.size() % locations.size()],
                    end - next == 1 && client.sites.empty());
                char contract[16];
                // The contract number combines the last two digits of the year of the site's first
                // served week with the site id padded to five digits.
                std::snprintf(contract, sizeof contract, "SC%02d-%05d",
                    QDate::fromJulianDay(world_.firstMondayJulian + 7 * site.weeks.front()).year()
                        % 100,
                    site.id);
                site.contractNo = contract;
                addPosts(random, site);
                client.sites.push_back(static_cast<int>(next));
            }
            world_.clients.push_back(std::move(client));
        }
    }

    void nameClient(DemoRandom& random, DemoClient& client)
    {
        bool unique = false;
        // Makes up to eight draws for a full name no earlier client used. usedNames_ holds names
        // as drawn, before any numbering or small first letter.
        for (int attempt = 0; attempt < 8 && !unique; ++attempt) {
            if (random.chance(0.7)) {
                client.shortName = random.pick(demo_catalog::clientPlaces());
                client.name
                    = client.shortName + " " + random.pick(demo_catalog::clientBusinesses());
            } else {
                client.shortName = random.pick(demo_catalog::lastNames());
                client.name = client.shortName + " " + random.pick(demo_catalog::clientFirms());
            }
            unique = usedNames_.insert(client.name).second;
        }
        // Cutting to 42 leaves room within 50 characters for a space and the id; for example, 42
        // characters, a space and 1007 make 47.
        if (!unique) // every draw was taken: number the name, as a second firm of that name would
                     // be
            client.name = cut(client.name, 42) + " " + std::to_string(client.id);
        smallLetterBrand(client);
        // The letters a to z and A to Z only, whatever the locale: the C library's letters and
        // capitals follow it (a Turkish locale keeps "i" small), and the same seed must give the
        // same codes everywhere.
        std::string prefix;
        // Example: "Harbor Point Logistics" gives HARBORP, the first seven letters in capitals.
        // Spaces, digits and punctuation are skipped, and a small-letter brand's added "e" becomes
        // a leading E.
        for (char c : client.name) {
            const QChar letter = UpperCaseAsciiChar(QLatin1Char(c));
            if (letter >= u'A' && letter <= u'Z' && prefix.size() < 7)
                prefix += letter.toLatin1();
        }
        client.sitePrefix = prefix;
    }

    // Every eighth client, from the third, writes its brand with a small first letter
    // ("eNorthgate Medical Center"). Sorted without regard to case it stands among the others; by
    // character code it would come after every capital, which the variance report must not do.
    static void smallLetterBrand(DemoClient& client)
    {
        // Counting from the first client, positions 2, 10, 18 and so on qualify, so 1003 is the
        // first such client. The cut keeps the name at most 50 characters.
        if ((client.id - kFirstClientId) % 8 != 2)
            return;
        client.name = cut("e" + client.name, 50);
    }

    static std::string siteName(const DemoClient& client, const char* location, bool onlySite)
    {
        // A sole site carries the client's name. Otherwise the site is named with the client's
        // name and the location, falling back to the short name when the full form would exceed 50
        // characters.
        if (onlySite)
            return client.name;
        const std::string full = client.name + " - " + location;
        return full.size() <= 50 ? full : client.shortName + " - " + location;
    }

    static DemoPayHabit payHabit(DemoRandom& random)
    {
        DemoPayHabit habit;
        // 15% of clients are slow payers at 50 to 110 days and the rest pay after 18 to 45. Cycles
        // of 14 days are twice as likely as 7 or 30, and the offset falls within one cycle.
        habit.delayDays = random.chance(0.15) ? random.between(50, 110) : random.between(18, 45);
        constexpr int cycles[] = { 7, 14, 14, 30 };
        habit.cycleDays = random.pick(std::span<const int>(cycles));
        habit.cycleOffset = random.between(0, habit.cycleDays - 1);
        return habit;
    }

    void addPosts(DemoRandom& random, DemoSite& site)
    {
        const int draw = random.between(1, 100);
        // Gives 1 post 55% of the time, 2 at 30%, 3 at 10% and 4 at 5%.
        const int postCount = draw <= 55 ? 1 : draw <= 85 ? 2 : draw <= 95 ? 3 : 4;
        // The branch's base rate, moved by up to 150 cents either way for this site.
        const std::int64_t base
            = kBaseRateCents[static_cast<std::size_t>(site.branch)] + random.between(-150, 150);
        for (int number = 1; number <= postCount; ++number) {
            DemoPost post;
            post.number = number;
            // Post ids run across all sites, not per site.
            post.id = ++lastPostId_;
            const Shift& shift = random.pick(std::span<const Shift>(kShifts));
            post.weeklyHours = shift.weeklyHours;
            post.startMinute = shift.startMinute;
            post.endMinute = shift.endMinute;
            const int kind = random.between(1, 100); // unarmed, concierge or armed officer
            // 65% of posts get the plain rate, 15% get 15% more and 20% get 30% more.
            const std::int64_t rate = kind <= 65 ? base
                : kind <= 80                     ? base * 115 / 100
                                                 : base * 130 / 100;
            // Rounds to the nearest 25 cents; for example, 3261 gives (3261 + 12) / 25 * 25 =
            // 3250.
            post.billRateCents = (rate + 12) / 25 * 25;
            // Pay is 60 to 70% of the bill rate, rounded to the nearest 5 cents; for example, 3250
            // at 65% gives 2112, then (2112 + 2) / 5 * 5 = 2110.
            post.payRateCents = (post.billRateCents * random.between(60, 70) / 100 + 2) / 5 * 5;
            site.posts.push_back(std::move(post));
        }
    }

    void staffPosts()
    {
        DemoRandom random(seed_, EmployeeStream);
        std::vector<int> crewsPerBranch(world_.reliefPool.size(), 0);
        for (DemoSite& site : world_.sites) {
            const int firstDay = world_.firstMondayJulian + 7 * site.weeks.front();
            for (DemoPost& post : site.posts) {
                // One employee is hired per started 40 hours: 40 hours give one, 48 or 60 give
                // two, 84 or 112 give three, and 168 give five. Staff of inactive sites are still
                // active 30% of the time.
                for (int hours = post.weeklyHours; hours > 0; hours -= 40) {
                    post.crew.push_back(addEmployee(
                        random, site.branch, firstDay, site.active || random.chance(0.3)));
                    ++crewsPerBranch[static_cast<std::size_t>(site.branch)];
                }
            }
        }
        for (std::size_t branch = 0; branch < crewsPerBranch.size(); ++branch) {
            // Each branch keeps a tenth of its crew count, at least two, as relief staff who are
            // always active.
            const int relief = std::max(2, crewsPerBranch[branch] / 10);
            for (int i = 0; i < relief; ++i)
                world_.reliefPool[branch].push_back(
                    addEmployee(random, static_cast<int>(branch), world_.firstMondayJulian, true));
        }
    }

    // Returns the new employee's index in world_.employees, which is what crews and relief pools
    // store; the id is 10001 plus that index.
    int addEmployee(DemoRandom& random, int branchIndex, int firstWorkJulian, bool active)
    {
        const DemoBranch& branch = demo_catalog::branches()[static_cast<std::size_t>(branchIndex)];
        DemoEmployee employee;
        employee.id = kFirstEmployeeId + static_cast<int>(world_.employees.size());
        employee.branch = branchIndex;
        employee.active = active;
        // Hired 7 to 1500 days before the first day worked.
        employee.hiredJulian = firstWorkJulian - random.between(7, 1500);
        employee.firstName = random.pick(demo_catalog::firstNames());
        if (random.chance(0.75))
            employee.middleInitial = std::string(1, static_cast<char>('A' + random.between(0, 25)));
        employee.lastName = random.pick(demo_catalog::lastNames());
        employee.address1 = streetAddress(random);
        if (random.chance(0.3))
            employee.address1 += " Apt " + std::to_string(random.between(1, 30))
                + static_cast<char>('A' + random.between(0, 5));
        employee.zip = random.pick(branch.cities).zipPrefix + digits(random, 2);
        employee.phone = phoneNumber(random, branch, false);
        // Area numbers from 900 are never issued, so no real number is reproduced.
        employee.ssn = "9" + digits(random, 2) + "-" + digits(random, 2) + "-" + digits(random, 4);
        // The branch's state code followed by seven digits.
        employee.otherId = std::string(branch.stateCode) + digits(random, 7);
        world_.employees.push_back(std::move(employee));
        return static_cast<int>(world_.employees.size()) - 1;
    }

    std::uint64_t seed_;
    DemoWorld world_;
    std::set<std::string> usedNames_;
    int lastPostId_ = 0;
};

} // namespace

const DemoBranch& DemoWorld::branchOf(const DemoSite& site) const
{
    // site.branch is an index into the catalog's branches.
    return demo_catalog::branches()[static_cast<std::size_t>(site.branch)];
}

DemoWorld makeDemoWorld(std::uint64_t seed, int invoiceCount, int firstMondayJulian, int weekCount)
{
    DemoWorld world = WorldBuilder(seed, firstMondayJulian, weekCount).build(invoiceCount);
    // Runs after the build, so clients already have their ids and final order.
    markTaxExemptClients(world);
    return world;
}

void writeDemoMasters(DemoDatabase& db, const DemoWorld& world)
{
    DemoInsert branchRow(db, "BranchMaster", { "BrnId", "Name" });
    DemoInsert zoneRow(db, "ZoneMaster", { "ZonCode", "Description" });
    for (const DemoBranch& branch : demo_catalog::branches()) {
        branchRow.add(branch.id).add(branch.name).insert();
        for (const DemoZone& zone : branch.zones)
            zoneRow.add(zone.code).add(zone.description).insert();
    }

    DemoInsert taxRow(db, "TaxRateMaster", { "TxrID", "State", "TaxRate" });
    int taxId = 0;
    // Tax ids count from 1. The rate is stored in per cent, so 8250 thousandths becomes 8.25.
    for (const DemoTaxRate& rate : demo_catalog::taxRates())
        taxRow.add(++taxId).add(rate.jurisdiction).add(rate.rateMillis / 1000.0).insert();

    DemoInsert clientRow(db, "ClientMaster",
        { "ClnID", "Name", "Status", "SiteCodePrefix", "LastSiteNo", "Address1", "Address2", "City",
            "State", "Zip", "ContactName", "ContactPhone" });
    for (const DemoClient& client : world.clients) {
        // A client is active if any of its sites is.
        const bool active = std::any_of(client.sites.begin(), client.sites.end(),
            [&](int site) { return world.sites[static_cast<std::size_t>(site)].active; });
        // LastSiteNo is the count of the client's sites, which matches the highest number in its
        // site codes. The state comes from the client's home branch.
        clientRow.add(client.id)
            .add(client.name)
            .add(active ? "A" : "I")
            .add(client.sitePrefix)
            .add(static_cast<int>(client.sites.size()))
            .add(client.address1)
            .add(client.address2)
            .add(client.city)
            .add(demo_catalog::branches()[static_cast<std::size_t>(client.branch)].stateCode)
            .add(client.zip)
            .add(client.contactName)
            .add(client.contactPhone)
            .insert();
    }

    DemoInsert siteRow(db, "SiteMaster",
        { "SitId", "SiteCode", "Name", "Status", "Sector", "ClnID", "LastPostNo" });
    // Sector holds the code of the site's zone within its branch, and ClnID takes the client's id,
    // not its index.
    for (const DemoSite& site : world.sites)
        siteRow.add(site.id)
            .add(site.code)
            .add(site.name)
            .add(site.active ? "A" : "I")
            .add(world.branchOf(site).zones[static_cast<std::size_t>(site.zone)].code)
            .add(world.clients[static_cast<std::size_t>(site.client)].id)
            .add(static_cast<int>(site.posts.size()))
            .insert();

    DemoInsert employeeRow(db, "EmployeeMaster",
        { "EmpID", "Status", "FirstName", "MiddleInitial", "LastName", "Address1", "Zip", "PhoneNo",
            "SSN", "OtherEmpId", "BrnId", "DateHired" });
    // The branch column takes the catalog branch id, not the index stored on the employee.
    for (const DemoEmployee& employee : world.employees)
        employeeRow.add(employee.id)
            .add(employee.active ? "A" : "I")
            .add(employee.firstName)
            .add(employee.middleInitial)
            .add(employee.lastName)
            .add(employee.address1)
            .add(employee.zip)
            .add(employee.phone)
            .add(employee.ssn)
            .add(employee.otherId)
            .add(demo_catalog::branches()[static_cast<std::size_t>(employee.branch)].id)
            .add(DemoDay{ employee.hiredJulian })
            .insert();
}
