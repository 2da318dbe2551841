#pragma once

#include "platform/core/exceptions.h"

// A failure of the database or of a table: a connection that cannot be made, a table or field
// that does not exist, a write that the database refuses (a unique key already taken), an
// operation not allowed in the dataset's state. Distinct from EConvertError, which a value that
// cannot be read as the wanted type raises.
VYX_DECLARE_EXCEPTION(EDatabaseError, Exception);

// The database file could not be read or written: no space left on the disk, an I/O error, a
// file that has become read-only or damaged. Nothing about the data was wrong; the same write may
// work once the cause is gone.
VYX_DECLARE_EXCEPTION(EDatabaseStorageError, EDatabaseError);
