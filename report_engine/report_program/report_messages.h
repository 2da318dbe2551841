#pragma once

#include <QDate>
#include <QString>

// The messages of the report programs' main forms.

// An information box with an OK button, titled with the application's title.
void ShowReportInfo(const QString& text);

// The export's success message: "Export File: " + the file's name without its folder + a line
// break + "created successfully.", both texts translated.
void ShowExportCreated(const QString& fileName);

// A date criterion that must be given: false, after "Please enter the " + the field's name, when
// the date field is blank (or holds no valid date). Checked before any work of a run.
bool DateEntered(const QDate& date, const QString& fieldName);
