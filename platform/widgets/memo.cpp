/*
 * Shows plain text as a list of lines and fires OnChange on every textChanged, typed or set
 * through setLines; the alignment is kept in a member so that setLines can put it back.
 */
#include "platform/widgets/memo.h"

#include <QTextOption>

Memo::Memo(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    connect(this, &QTextEdit::textChanged, this, [this] { OnChange.fire(); });
}

QStringList Memo::lines() const
{
    const QString text = toPlainText();
    // Splitting an empty text would give one empty line.
    if (text.isEmpty())
        return {};
    return text.split(u'\n');
}

void Memo::setLines(const QStringList& lines)
{
    setPlainText(lines.join(u'\n'));
    // setPlainText resets the document's options.
    setLineAlignment(m_alignment);
}

void Memo::setLineAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
}
