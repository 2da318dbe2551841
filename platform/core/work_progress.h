#pragma once

#include <QtGlobal>

#include <functional>

// The phases of a report's long work, in the order a run may pass them.
enum class WorkPhase {
    Generating, // the report's pages are laid out
    Printing, // pages painted on the printer
    Writing, // pages written to a PDF or HTML file
    Columns, // the table exports find the columns over every page
    Rows, // the table exports write each page's rows
    Compressing, // the spreadsheet library packs the workbook
    Saving, // the finished file is copied under the user's name
};

// Every phase, in that order.
inline constexpr WorkPhase kWorkPhases[]
    = { WorkPhase::Generating, WorkPhase::Printing, WorkPhase::Writing, WorkPhase::Columns,
          WorkPhase::Rows, WorkPhase::Compressing, WorkPhase::Saving };

// Told after each step of long work: its phase, the steps done and the steps in all (0 when not
// known). The one who waits shows it and lets the windows' events run; to stop the work it
// raises an exception, which passes through the work (a file being written is then left out).
using WorkProgress = std::function<void(WorkPhase phase, qint64 done, qint64 total)>;
