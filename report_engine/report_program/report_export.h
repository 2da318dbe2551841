#pragma once

#include <QString>

#include <functional>

class ReportSystem;

// The Export of a report program: makes the exporter (its files go to Reports/ under
// `programFolder`), runs the caller's `prepare` (selection, sort, titles; false stops), asks for
// the export type and file, runs the caller's `build` when given (work that takes long, such as
// the sorts, done once the user has chosen; false stops), and exports: xlsx and csv at once, a
// PDF by a run of the report system. Returns the exported file's name, empty on every early exit
// and when no file was made. The report system is reset to its defaults in every case, also when an
// exception passes. What `prepare` makes for the run belongs to the caller and must outlive this
// call.
QString ExportReport(ReportSystem& reportSystem, const QString& programFolder,
    const std::function<bool()>& prepare, const std::function<bool()>& build = {});
