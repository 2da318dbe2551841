#pragma once
// A multi-line plain-text box seen as a list of lines, with the event timing of the class
// library's memo: OnChange runs on every change of its text, typed or set by code.
//
// Lines are the pieces between line breaks; an empty text has no lines, and a text ending in a
// line break has an empty last line. The alignment applies to every line.
#include "platform/forms/event.h"

#include <QStringList>
#include <QTextEdit>

class Memo : public QTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent = nullptr);

    Event<> OnChange;

    QStringList lines() const;
    void setLines(const QStringList& lines);
    void setLineAlignment(Qt::Alignment alignment);
    Qt::Alignment lineAlignment() const { return m_alignment; }

private:
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
