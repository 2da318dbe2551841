#pragma once
// Lets a control read records away from the current one: runs `visit` with the table's controls
// disabled, then puts the cursor back on the record it was on, also when `visit` fails.
#include "platform/table/table.h"

template <typename Visit> void readAwayFromCursor(Table& table, Visit visit)
{
    struct Restore {
        Table& table;
        TableBookmark home;
        bool done = false;
        ~Restore()
        {
            if (!done)
                table.enableControls();
        }
    } restore{ table, {} };
    table.disableControls();
    restore.home = table.bookmark();
    visit();
    table.gotoBookmark(restore.home);
    restore.done = true;
    table.enableControls();
}
