#include "platform/widgets/color_codes.h"

#include <QGuiApplication>

#include <array>

namespace {

// The desktop colour indexes 0 to 30 and the palette role each one follows.
constexpr int kNoRole = -1;
constexpr std::array<int, 31> kRoleOfIndex = {
    QPalette::Button, // 0 scroll bar
    QPalette::Dark, // 1 desktop background
    QPalette::Highlight, // 2 active caption
    QPalette::Mid, // 3 inactive caption
    QPalette::Window, // 4 menu
    QPalette::Base, // 5 window
    QPalette::Shadow, // 6 window frame
    QPalette::WindowText, // 7 menu text
    QPalette::WindowText, // 8 window text
    QPalette::HighlightedText, // 9 caption text
    QPalette::Window, // 10 active border
    QPalette::Window, // 11 inactive border
    QPalette::Mid, // 12 application work space
    QPalette::Highlight, // 13 highlight
    QPalette::HighlightedText, // 14 highlighted text
    QPalette::Button, // 15 button face
    QPalette::Dark, // 16 button shadow
    QPalette::PlaceholderText, // 17 grey text
    QPalette::ButtonText, // 18 button text
    QPalette::Text, // 19 inactive caption text
    QPalette::Light, // 20 button highlight
    QPalette::Shadow, // 21 dark 3D shadow
    QPalette::Midlight, // 22 3D light
    QPalette::ToolTipText, // 23 tool-tip text
    QPalette::ToolTipBase, // 24 tool-tip background
    kNoRole, // 25 not used
    QPalette::Link, // 26 hot light
    QPalette::Highlight, // 27 gradient of the active caption
    QPalette::Mid, // 28 gradient of the inactive caption
    QPalette::Highlight, // 29 menu highlight
    QPalette::Window, // 30 menu bar
};

} // namespace

bool isSystemColorCode(ColorCode code)
{
    return (quint32(code) & 0xFF000000u) == 0x80000000u;
}

std::optional<QPalette::ColorRole> paletteRoleOfCode(ColorCode code)
{
    if (!isSystemColorCode(code))
        return std::nullopt;
    const quint32 index = quint32(code) & 0x00FFFFFFu;
    if (index >= kRoleOfIndex.size() || kRoleOfIndex[index] == kNoRole)
        return std::nullopt;
    return QPalette::ColorRole(kRoleOfIndex[index]);
}

QColor colorFromCode(ColorCode code, const QPalette& palette)
{
    if (isSystemColorCode(code)) {
        const auto role = paletteRoleOfCode(code);
        return role ? palette.color(QPalette::Active, *role) : QColor(Qt::black);
    }
    const quint32 bits = quint32(code);
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

QColor colorFromCode(ColorCode code)
{
    return colorFromCode(code, QGuiApplication::palette());
}

ColorCode codeFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return ColorCode(rgb.red() + 256 * rgb.green() + 65536 * rgb.blue());
}
