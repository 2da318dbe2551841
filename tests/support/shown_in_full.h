#pragma once
// What the user sees of a data grid's columns and of a form's value labels, measured with the
// widgets' fonts and the style's margins, for tests that check nothing is cut while there is room.
#include <QString>
#include <QStringList>

class DbGrid;
class QWidget;

// The cells and titles of the grid's screen that do not fit their column, as
// "<title>: <text>"; empty when every one is shown in full.
QStringList cutGridTexts(const DbGrid& grid);
// The pixels of the grid's width that no column needs for its content: the columns' widths beyond
// their content's, and the width no column takes.
int spareGridWidth(const DbGrid& grid);
// Failures of the rule "no text of the grid is cut while the grid has room to spare", and of the
// columns keeping `titles` in their order; empty when the grid keeps both.
QStringList gridFitFaults(const DbGrid& grid, const QStringList& titles);

// gridFitFaults on each screen of the grid from its first record on, paging down as a user
// does, for at most `screens` screens; each failure names the screen. A grid without rows is a
// failure too (nothing was checked).
QStringList gridFitFaultsOnEveryScreen(DbGrid& grid, const QStringList& titles, int screens = 1000);

// Failures of the rule "every value label of the form shows its whole text, or its start with
// an ellipsis and the whole text in its tool tip"; each names the label. The labels are painted
// first, as they are on screen.
QStringList valueLabelFaults(QWidget& form);

// valueLabelFaults with every value label of the form showing each of `texts` in turn (the
// labels' own texts are put back after); each failure names the text. Texts short and long, for
// the property over a form's labels: kValueLabelTexts.
QStringList valueLabelFaultsForTexts(QWidget& form, const QStringList& texts);
extern const QStringList kValueLabelTexts;
