#pragma once

#include <QString>

// The SQL text that creates every table of the database VYX and its numbered indexes in an empty
// database: CREATE TABLE statements first, then CREATE INDEX statements.
QString vyxSchemaSql();
