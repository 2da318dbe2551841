#pragma once

#include <QString>

class QLabel;
class QWidget;

// Labels with a frame (a sunken panel, a box) show values the user chose, such as a client's
// name or a zone code. Their width must not follow their text: a long value would widen its
// column and push the rest of a fixed-size form aside. Once the form is laid out, each keeps the
// width it was given; a text that does not fit shows its start with an ellipsis ("HOUSTON N…")
// and the whole text in the label's tool tip, so that no value looks whole while it is cut.
// Labels that show a picture, wrap their text or are laid out to grow are left to their layout.
void keepValueLabelsAtTheirWidth(QWidget* form);

// True for the labels that keepValueLabelsAtTheirWidth keeps at their width.
bool isValueLabel(const QLabel* label);
// What a value label shows of its text: the whole text when it fits, else its start and "…".
QString shownValueText(const QLabel* label);

// A label that shows a file or folder path in full, however long: it wraps after the path's
// separators, over as many lines as the path needs, instead of cutting it. The tool tip holds
// the path too. Such a label is no value label: it follows its layout.
void showWholePath(QLabel* label, const QString& path);
// The path a label shows through showWholePath.
QString shownPath(const QLabel* label);
