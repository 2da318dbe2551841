/*
 * Advances a temp index or a table to the first record whose sector matches a zone code. Both
 * overloads share one loop and pass in their own end test and step.
 */
#include "report_engine/report_program/zone_skip.h"

#include "foundation/routines/string_routines.h"
#include "platform/table/data_set.h"
#include "platform/table/field.h"
#include "report_engine/sorting/temp_db_index.h"

namespace {

template <typename AtEnd, typename Next>
void skipTo(AtEnd atEnd, Next next, const Field& sector, const QString& zoneCode)
{
    // The field is read again after every step. A current record that already matches does not
    // move.
    while (!atEnd() && !SameTrimmed(sector.asString(), zoneCode))
        next();
}

} // namespace

void SkipToZone(TzTempDbIndex& index, const Field& sector, const QString& zoneCode)
{
    skipTo([&] { return index.Eof(); }, [&] { index.Next(); }, sector, zoneCode);
}

void SkipToZone(DataSet& table, const Field& sector, const QString& zoneCode)
{
    skipTo([&] { return table.eof(); }, [&] { table.next(); }, sector, zoneCode);
}
