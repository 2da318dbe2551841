/*
 * Wraps a table as a sort source that adds two calculated integer fields, ClnNameRank and
 * SitNameRank. Each one takes the table's ClnId or SitId value and asks the directory for that
 * id's NameRank. findField offers the rank fields before the table's own fields. walk hands the
 * table the id fields in place of the ranks, so the table reads only real fields and a rank is
 * worked out only when visit reads it. The lambdas hold the directory by reference, so it must
 * outlive this source.
 */
#include "programs/variance_report/site_rank_sort_source.h"

#include "programs/variance_report/site_directory.h"

#include <functional>

// Stores nothing of its own: each read takes the id field's current value and passes it through
// rank_. asString and asFloat both go through asInteger.
class SiteRankSortSource::RankField final : public SortTableField {
public:
    using Rank = std::function<std::int32_t(std::int32_t id)>;
    RankField(QString name, SortTableField& id, Rank rank)
        : name_(std::move(name))
        , id_(id)
        , rank_(std::move(rank))
    {
    }
    QString fieldName() const override { return name_; }
    SortFieldType dataType() const override { return SortFieldType::Integer; }
    SortFieldKind fieldKind() const override { return SortFieldKind::Calculated; }
    qint32 dataSize() const override { return 4; }
    QString asString() const override { return QString::number(asInteger()); }
    qint32 asInteger() const override { return rank_(id_.asInteger()); }
    double asFloat() const override { return asInteger(); }
    // The table's field the rank is found by.
    SortTableField& id() const { return id_; }

private:
    QString name_;
    SortTableField& id_;
    Rank rank_;
};

// A table without ClnId or SitId leaves that rank null. findField then skips it and passes the
// name on to the table.
SiteRankSortSource::SiteRankSortSource(Table& table, const SiteDirectory& directory)
    : table_(table)
{
    // The table needs the id fields; without them there are no ranks to sort by.
    if (SortTableField* clnId = table_.findField(QStringLiteral("ClnId")))
        clientRank_ = std::make_unique<RankField>(QStringLiteral("ClnNameRank"), *clnId,
            [&directory](std::int32_t id) { return directory.Client(id).NameRank; });
    if (SortTableField* sitId = table_.findField(QStringLiteral("SitId")))
        siteRank_ = std::make_unique<RankField>(QStringLiteral("SitNameRank"), *sitId,
            [&directory](std::int32_t id) { return directory.Site(id).NameRank; });
}

SiteRankSortSource::~SiteRankSortSource() = default;

SortTableField* SiteRankSortSource::findField(const QString& name)
{
    // Rank names are matched first and ignore case, so a table field with the same name is hidden.
    for (RankField* rank : { clientRank_.get(), siteRank_.get() })
        if (rank && name.compare(rank->fieldName(), Qt::CaseInsensitive) == 0)
            return rank;
    return table_.findField(name);
}

bool SiteRankSortSource::walk(
    const std::vector<SortTableField*>& fields, const std::function<bool()>& visit, bool anyOrder)
{
    // The table reads the id fields in place of the ranks made from them.
    std::vector<SortTableField*> read;
    read.reserve(fields.size());
    // For example, {ClnNameRank, Hours} is walked as {ClnId, Hours}. During visit, ClnNameRank
    // then reads its rank from ClnId's current value.
    for (SortTableField* field : fields)
        if (field == clientRank_.get() || field == siteRank_.get())
            read.push_back(&static_cast<RankField*>(field)->id());
        else
            read.push_back(field);
    return table_.walk(read, visit, anyOrder);
}
