#pragma once

#include "platform/core/exceptions.h"

// A failure of the database or of a table: a connection that cannot be made, a table or field
// that does not exist, a write that the database refuses (a unique key already taken), an
// operation not allowed in the dataset's state. Distinct from EConvertError, which a value that
// cannot be read as the wanted type raises.
VYX_DECLARE_EXCEPTION(EDatabaseError, Exception);
