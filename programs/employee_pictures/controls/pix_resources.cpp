/*
 * Holds the program's string table and draws the navigator's glyphs at run time instead of loading
 * bitmaps. The strings live in a static hash that is built on the first call. Each glyph name maps
 * to a drawing function. LoadGlyphResource paints that shape twice into one 32 x 16 pixmap: on the
 * left in a colour chosen by the kind of button, and on the right as an embossed grey copy for the
 * disabled look.
 */
#include "programs/employee_pictures/controls/pix_resources.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <functional>

QString LoadStr(int id)
{
    // Built once, on the first call; value() yields an empty QString for an id the table lacks.
    static const QHash<int, QString> table{
        { 30101, QStringLiteral("&Top") },
        { 30102, QStringLiteral("&Prev") },
        { 30103, QStringLiteral("&Next") },
        { 30104, QStringLiteral("&Btm") },
        { 30105, QStringLiteral("&Add") },
        { 30106, QStringLiteral("&Del") },
        { 30107, QStringLiteral("&Edit") },
        { 30108, QStringLiteral("&Save") },
        { 30109, QStringLiteral("&Canc") },
        { 30110, QStringLiteral("&Rget") },
        { 30200, QStringLiteral("Delete current Record?") },
        { 30301, QStringLiteral("First Record") },
        { 30302, QStringLiteral("Previous Record") },
        { 30303, QStringLiteral("Next Record") },
        { 30304, QStringLiteral("Last Record") },
        { 30305, QStringLiteral("Insert Record") },
        { 30306, QStringLiteral("Delete Record") },
        { 30307, QStringLiteral("Edit Record") },
        { 30308, QStringLiteral("Save Changes") },
        { 30309, QStringLiteral("Cancel Changes") },
        { 30310, QStringLiteral("Refresh Record") },
    };
    return table.value(id);
}

namespace {

using DrawGlyph = std::function<void(QPainter&)>;

QPolygon triangle(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return QPolygon({ QPoint(x1, y1), QPoint(x2, y2), QPoint(x3, y3) });
}

void leftTriangle(QPainter& p, int x)
{
    // Points left: its upright edge is at x + 5 from rows 3 to 12, and its tip is at x, row 8.
    p.drawPolygon(triangle(x + 5, 3, x + 5, 12, x, 8));
}

void rightTriangle(QPainter& p, int x)
{
    p.drawPolygon(triangle(x, 3, x, 12, x + 5, 8));
}

// The shape of each button, drawn in the current pen and brush within 16 x 16 pixels.
const QHash<QString, DrawGlyph>& glyphShapes()
{
    // The keys are upper case because LoadGlyphResource upper-cases the name before the lookup; a
    // key with a lower-case letter would never match.
    static const QHash<QString, DrawGlyph> shapes{
        { QStringLiteral("ZDBNAV2_FIRST"),
            [](QPainter& p) {
                p.drawRect(3, 3, 1, 9);
                leftTriangle(p, 6);
            } },
        { QStringLiteral("ZDBNAV2_PRIOR"), [](QPainter& p) { leftTriangle(p, 5); } },
        { QStringLiteral("ZDBNAV2_NEXT"), [](QPainter& p) { rightTriangle(p, 6); } },
        { QStringLiteral("ZDBNAV2_LAST"),
            [](QPainter& p) {
                // The triangle spans x 4 to 9, so the bar at 11 stands clear to its right.
                rightTriangle(p, 4);
                p.drawRect(11, 3, 1, 9);
            } },
        { QStringLiteral("ZDBNAV2_INSERT"),
            [](QPainter& p) {
                p.drawRect(7, 3, 1, 9);
                p.drawRect(3, 7, 9, 1);
            } },
        { QStringLiteral("ZDBNAV2_DELETE"), [](QPainter& p) { p.drawRect(3, 7, 9, 1); } },
        { QStringLiteral("ZDBNAV2_EDIT"),
            [](QPainter& p) { p.drawPolygon(triangle(3, 11, 12, 11, 7, 4)); } },
        { QStringLiteral("ZDBNAV2_POST"),
            [](QPainter& p) {
                p.drawPolyline(QPolygon({ QPoint(3, 8), QPoint(6, 11), QPoint(12, 4) }));
                p.drawPolyline(QPolygon({ QPoint(3, 9), QPoint(6, 12), QPoint(12, 5) }));
            } },
        { QStringLiteral("ZDBNAV2_CANCEL"),
            [](QPainter& p) {
                p.drawLine(4, 4, 11, 11);
                p.drawLine(5, 4, 12, 11);
                p.drawLine(11, 4, 4, 11);
                p.drawLine(12, 4, 5, 11);
            } },
        { QStringLiteral("ZDBNAV2_REFRESH"),
            [](QPainter& p) {
                p.setBrush(Qt::NoBrush);
                // Angles are in sixteenths of a degree: the arc starts at the top and sweeps 270
                // degrees counter-clockwise, leaving the top-right quarter open for the arrowhead.
                p.drawArc(3, 3, 9, 9, 90 * 16, 270 * 16);
                // The brush is given back for the arrowhead polygon, which must be filled.
                p.setBrush(p.pen().color());
                p.drawPolygon(triangle(7, 1, 7, 6, 10, 3));
            } },
    };
    return shapes;
}

void drawShape(QPainter& p, const DrawGlyph& draw, const QColor& color, int x, int y)
{
    // Save and restore keep the translation, pen and brush of one drawing out of the next, since
    // the refresh shape changes the brush.
    p.save();
    p.translate(x, y);
    p.setPen(color);
    p.setBrush(color);
    draw(p);
    p.restore();
}

} // namespace

QPixmap LoadGlyphResource(const QString& name)
{
    // Example: "zdbnav2_first" becomes "ZDBNAV2_FIRST" and finds its shape.
    const QString key = name.toUpper();
    const auto shape = glyphShapes().find(key);
    if (shape == glyphShapes().end())
        return QPixmap();
    QPixmap glyph(32, 16);
    // Filled transparent so that only the shape shows on the button.
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    const bool edits
        = key.endsWith(QLatin1String("_DELETE")) || key.endsWith(QLatin1String("_CANCEL"));
    const bool adds
        = key.endsWith(QLatin1String("_INSERT")) || key.endsWith(QLatin1String("_POST"));
    // Dark red is for delete and cancel, dark green for insert and post, and dark blue for the
    // moves, edit and refresh.
    const QColor normal = edits ? QColor(0x80, 0, 0)
        : adds                  ? QColor(0, 0x80, 0)
                                : QColor(0, 0, 0x80);
    drawShape(p, *shape, normal, 0, 0);
    // The disabled look: the shape embossed in grey, as the class library greys its glyphs.
    drawShape(p, *shape, Qt::white, 17, 1);
    drawShape(p, *shape, QColor(0x80, 0x80, 0x80), 16, 0);
    return glyph;
}
