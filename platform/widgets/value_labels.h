#pragma once

class QWidget;

// Labels with a frame (a sunken panel, a box) show values the user chose, such as a client's
// name or a zone code. Their width must not follow their text: a long value would widen its
// column and push the rest of a fixed-size form aside. Once the form is laid out, each keeps the
// width it was given, and a text that does not fit is cut at the label's edge. Labels that show a
// picture, wrap their text or are laid out to grow are left to their layout.
void keepValueLabelsAtTheirWidth(QWidget* form);
