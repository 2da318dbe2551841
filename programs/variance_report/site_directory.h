#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

class Table;

// The clients and sites of the masters as the variance report's records read them through their
// lookup fields (client name, site name, sector), each text cut to its lookup field's size, with
// each name's place among all names of its kind in the order the sort gives texts (CompareText).
//
// Ordering records by these places and the ids gives the order of the names themselves; the sort
// keys then hold numbers instead of two names, and the merge reads the names from here instead of
// putting the table on every record.
class SiteDirectory {
public:
    struct Entry {
        QString Name;
        QString Sector; // sites only
        std::int32_t NameRank = 0;
    };
    struct LookupSizes {
        int ClientName = 0;
        int SiteName = 0;
        int Sector = 0;
    };

    // Reads every record of `clients` (ClnID, Name) and of `sites` (SitId, Name, Sector).
    void Load(Table& clients, Table& sites, const LookupSizes& sizes);

    // An id the masters do not have reads as its lookup does: an empty name and sector.
    const Entry& Client(std::int32_t clnId) const;
    const Entry& Site(std::int32_t sitId) const;

private:
    QHash<std::int32_t, Entry> clients_;
    QHash<std::int32_t, Entry> sites_;
    Entry missingClient_;
    Entry missingSite_;
};
