#pragma once
// The pictures program's resources: its string table (the navigator's captions, hints and
// delete question, by id) and the navigator's glyph bitmaps (by name).
#include <QPixmap>
#include <QString>

// Ids of the string table.
inline constexpr int kNavCaptionFirstId = 30101; // "&Top" ... "&Rget": 30101 to 30110
inline constexpr int kNavDeleteQuestionId = 30200; // "Delete current Record?"
inline constexpr int kNavHintFirstId = 30301; // "First Record" ... "Refresh Record": 30301 to 30310

// The string of `id`; the empty text for an id the table does not hold.
QString LoadStr(int id);

// A glyph bitmap by its resource name, matched without regard to case ("zdbnav2_FIRST"): 32 x 16
// pixels holding the normal and the disabled 16 x 16 image side by side. A null pixmap for a
// name there is none of.
QPixmap LoadGlyphResource(const QString& name);
