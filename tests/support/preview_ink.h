#pragma once

#include "platform/report/page_model.h"

#include <QImage>
#include <QStringList>

#include <string>

// The rightmost pixel column in the rows of the cell (those it shares with no other line) that
// is darker than `below` (255: any ink), on an image of the page at `dpi`; -1 for none.
int inkRight(const QImage& image, const TabCell& cell, double dpi, int below);

// The texts cut at their cell that the preview, at `zoomPercent`, draws into the text beside them
// on their line, one line each ("page 3: \"eCedar Grove Medi\" into \"6,766.00\"").
// The page is drawn with its cut texts alone, one of each line at a time.
QStringList cutTextsDrawnIntoTheirNeighbours(const PageModel& pages, int zoomPercent);

// How many texts of the pages are cut at their cell.
int cutTextCount(const PageModel& pages);
// Expects that no cut text of the pages is drawn into its neighbour at the preview's opening zoom
// (100 %) and one step out and in; `run` names the pages in the message.
void expectCutTextsClearOfTheirNeighbours(const PageModel& pages, const std::string& run);
