#pragma once
// A string grid and a scroll bar with the event timing of the class library's ones, which forms
// that edit numbers in a grid through a scroll bar rely on.
//
// | Control    | Event        | Runs when                                                      |
// |------------|--------------|----------------------------------------------------------------|
// | StringGrid | OnSelectCell | a cell becomes the current one, by the user or by code        |
// | ScrollBar  | OnChange     | its position changes, by the user or by code (setValue,       |
// |            |              | or a new range that moves it)                                 |
//
// The grid's columns and rows count from 0 and leave out its headings.
#include "platform/forms/event.h"

#include <QScrollBar>
#include <QTableWidget>

class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);

    // (column, row) of the cell selected.
    Event<int, int> OnSelectCell;

    // The text of a cell; setting it creates the cell's item when needed.
    QString cellText(int column, int row) const;
    void setCellText(int column, int row, const QString& text);
    // Makes the grid as high as its column titles and its rows: every row shows, and no empty
    // space below the last one looks like a row more. For a grid without a horizontal scroll bar.
    void fitHeightToRows();
};

class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(QWidget* parent = nullptr);

    Event<> OnChange;
};
