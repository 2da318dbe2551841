#pragma once

#include <QString>

class DataSet;
class Field;
class TzTempDbIndex;

// The zone criterion of the report programs, which no index or filter covers: moves forward from
// the current record while there is one and its site's sector (`sector`, a field of the walked
// table) is not the chosen zone code, compared trimmed and with a-z equal to A-Z. Stands on the
// first record of the zone, or at the end.
void SkipToZone(TzTempDbIndex& index, const Field& sector, const QString& zoneCode);
void SkipToZone(DataSet& table, const Field& sector, const QString& zoneCode);
