#include "programs/variance_report/site_directory.h"

#include "foundation/routines/string_routines.h"
#include "platform/table/field.h"
#include "platform/table/table.h"

#include <algorithm>
#include <vector>

namespace {

// A name as a sort key holds it: trailing U+0000 cannot be told from the key's padding.
QString keyText(const QString& name)
{
    qsizetype end = name.size();
    while (end > 0 && name[end - 1].unicode() == 0)
        --end;
    return name.left(end);
}

// Gives each entry's name its place among the distinct names of `entries` and the empty name (a
// record whose master is missing); names that CompareText finds equal share a place.
void rankNames(QHash<std::int32_t, SiteDirectory::Entry>& entries, SiteDirectory::Entry& missing)
{
    std::vector<QString> names;
    names.reserve(size_t(entries.size()) + 1);
    names.push_back(QString());
    for (const SiteDirectory::Entry& entry : std::as_const(entries))
        names.push_back(keyText(entry.Name));
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
    QHash<QString, std::int32_t> rankOf;
    std::int32_t rank = -1;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i == 0 || CompareText(names[i - 1], names[i]) != 0)
            ++rank;
        rankOf.insert(names[i], rank);
    }
    for (SiteDirectory::Entry& entry : entries)
        entry.NameRank = rankOf.value(keyText(entry.Name));
    missing.NameRank = rankOf.value(QString());
}

const Field& field(const Table& table, const char* name)
{
    return *table.fieldByName(QString::fromLatin1(name));
}

} // namespace

void SiteDirectory::Load(Table& clients, Table& sites, const LookupSizes& sizes)
{
    clients_.clear();
    sites_.clear();
    const Field& clnId = field(clients, "ClnID");
    const Field& clnName = field(clients, "Name");
    // The lookups read the first master record of an id; the masters' ids are unique anyway.
    for (clients.first(); !clients.eof(); clients.next())
        if (!clients_.contains(clnId.asInteger()))
            clients_.insert(clnId.asInteger(),
                Entry{ clnName.asString().left(sizes.ClientName), QString(), 0 });
    const Field& sitId = field(sites, "SitId");
    const Field& sitName = field(sites, "Name");
    const Field& sector = field(sites, "Sector");
    for (sites.first(); !sites.eof(); sites.next())
        if (!sites_.contains(sitId.asInteger()))
            sites_.insert(sitId.asInteger(),
                Entry{ sitName.asString().left(sizes.SiteName),
                    sector.asString().left(sizes.Sector), 0 });
    rankNames(clients_, missingClient_);
    rankNames(sites_, missingSite_);
}

const SiteDirectory::Entry& SiteDirectory::Client(std::int32_t clnId) const
{
    const auto found = clients_.constFind(clnId);
    return found == clients_.cend() ? missingClient_ : *found;
}

const SiteDirectory::Entry& SiteDirectory::Site(std::int32_t sitId) const
{
    const auto found = sites_.constFind(sitId);
    return found == sites_.cend() ? missingSite_ : *found;
}
