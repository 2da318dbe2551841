#pragma once
// A font as the layout files and the font dialog give it: face name, size in points, style and
// colour code. The face is kept as written ("Arial", "MS Sans Serif"); qtFontOf maps it to an
// installed family.
#include "platform/widgets/color_codes.h"

#include <QFont>
#include <QString>

struct FontDescription {
    QString name = QStringLiteral("Arial");
    int points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    ColorCode color = color_codes::kWindowText;

    bool operator==(const FontDescription&) const = default;
};

// The Qt font of the description (family through substituteFontFamily, size in points, the styles);
// the colour is not part of a QFont: see colorFromCode.
QFont qtFontOf(const FontDescription& font);

// A short readable form, e.g. "Arial 10pt bold italic color=-2147483640", for transcripts and logs.
QString describeFont(const FontDescription& font);
