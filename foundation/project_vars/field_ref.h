#pragma once

#include "foundation/project_vars/project_var.h"

#include <QString>

#include <variant>

// A field of tProjectVar of any of its kinds, for the tables that read and write them by name
// (the setup ini, the passed-variable block).
using ProjectVarField = std::variant<bool tProjectVar::*, SmallInt tProjectVar::*,
    qint32 tProjectVar::*, double tProjectVar::*, QString tProjectVar::*>;

// The field's value as the setup files write it: flags "1" or "0", whole numbers in plain
// decimal, decimals in the general format with up to 15 significant digits, texts as they are.
QString ProjectVarFieldText(const tProjectVar& vars, const ProjectVarField& field);
