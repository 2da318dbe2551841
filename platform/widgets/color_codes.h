#pragma once
// Colours as the layout files store them: one signed 32-bit number. A plain colour is
// red + 256 * green + 65536 * blue; a system colour is 0x80000000 plus the index of the desktop
// colour it follows (window text, index 8, is -2147483640). System colours map to the roles of
// the application's palette, so they follow the desktop's colour scheme.
#include <QColor>
#include <QPalette>

#include <optional>

using ColorCode = qint32;

namespace color_codes {
// A few codes the forms name.
constexpr ColorCode kBlack = 0x000000;
constexpr ColorCode kWhite = 0xFFFFFF;
constexpr ColorCode kSystemFlag = ColorCode(0x80000000u);
constexpr ColorCode kWindowText = kSystemFlag + 8; // -2147483640
constexpr ColorCode kWindow = kSystemFlag + 5;
constexpr ColorCode kButtonFace = kSystemFlag + 15;
constexpr ColorCode kButtonText = kSystemFlag + 18;
} // namespace color_codes

// True for a code of a system colour.
bool isSystemColorCode(ColorCode code);
// The palette role a system colour code follows (the nearest one where the palette has no exact
// equivalent); nothing for a plain colour or an unknown system index.
std::optional<QPalette::ColorRole> paletteRoleOfCode(ColorCode code);
// The colour a code stands for: plain codes by their bytes, system colours from `palette`
// (unknown system indexes give black).
QColor colorFromCode(ColorCode code, const QPalette& palette);
// The same with the application's palette.
QColor colorFromCode(ColorCode code);
// The plain code of a colour (alpha is dropped).
ColorCode codeFromColor(const QColor& color);
