#include "platform/widgets/value_labels.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>

namespace {

// The tool tip a label got from here, so that one the program set is never replaced.
constexpr char kElidedToolTip[] = "vyxElidedToolTip";

// Where the label draws its text: inside the frame and margin, less the indent a framed label
// keeps on the side of its alignment.
QRect textRect(const QLabel* label)
{
    const int margin = label->margin();
    QRect rect = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        const Qt::Alignment horizontal = QStyle::visualAlignment(
            label->layoutDirection(), label->alignment() & Qt::AlignHorizontal_Mask);
        if (horizontal & Qt::AlignLeft)
            rect.setLeft(rect.left() + indent);
        else if (horizontal & Qt::AlignRight)
            rect.setRight(rect.right() - indent);
    }
    return rect;
}

bool isPlainText(const QLabel* label)
{
    return label->textFormat() == Qt::PlainText
        || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

// Paints a value label whose text does not fit as QLabel would, but with the text elided, and
// keeps its tool tip on the whole text.
class ValueLabelElider final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* label = static_cast<QLabel*>(watched);
        const QString shown = shownValueText(label);
        updateToolTip(*label, shown != label->text());
        if (shown == label->text())
            return false;
        QPainter painter(label);
        QStyleOptionFrame frame;
        frame.initFrom(label);
        frame.rect = label->frameRect();
        frame.frameShape = QFrame::Shape(label->frameShape());
        frame.lineWidth = label->lineWidth();
        frame.midLineWidth = label->midLineWidth();
        if (label->frameShadow() == QFrame::Sunken)
            frame.state |= QStyle::State_Sunken;
        else if (label->frameShadow() == QFrame::Raised)
            frame.state |= QStyle::State_Raised;
        label->style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, label);
        label->style()->drawItemText(&painter, textRect(label),
            int(QStyle::visualAlignment(label->layoutDirection(), label->alignment()))
                | Qt::TextSingleLine,
            label->palette(), label->isEnabled(), shown, label->foregroundRole());
        return true;
    }

private:
    static void updateToolTip(QLabel& label, bool elided)
    {
        const QString ours = label.property(kElidedToolTip).toString();
        if (!label.toolTip().isEmpty() && label.toolTip() != ours)
            return; // the program's own tool tip
        const QString wanted = elided ? label.text() : QString();
        label.setProperty(kElidedToolTip, wanted);
        if (label.toolTip() != wanted)
            label.setToolTip(wanted);
    }
};

} // namespace

bool isValueLabel(const QLabel* label)
{
    // Pictures, wrapped text and labels laid out to grow or to be sized by their layout alone
    // follow their layout.
    const int horizontal = label->sizePolicy().horizontalPolicy();
    return label->frameShape() != QFrame::NoFrame && !label->wordWrap()
        && !label->hasScaledContents() && label->pixmap().isNull()
        && (horizontal & (QSizePolicy::ExpandFlag | QSizePolicy::IgnoreFlag)) == 0;
}

QString shownValueText(const QLabel* label)
{
    const QString text = label->text();
    if (!isPlainText(label) || text.contains(QLatin1Char('\n')))
        return text;
    const int width = textRect(label).width();
    if (label->fontMetrics().horizontalAdvance(text) <= width)
        return text;
    return label->fontMetrics().elidedText(text, Qt::ElideRight, width);
}

void keepValueLabelsAtTheirWidth(QWidget* form)
{
    if (QLayout* layout = form->layout())
        layout->activate(); // the labels' widths as designed
    auto* elider = new ValueLabelElider(form);
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (!isValueLabel(label))
            continue;
        label->setFixedWidth(label->width());
        label->installEventFilter(elider);
    }
}

namespace {
// Lets the text wrap after a separator without showing anything there.
const QChar kBreakAfterSeparator(0x200B);
} // namespace

void showWholePath(QLabel* label, const QString& path)
{
    label->setWordWrap(true);
    QString shown;
    shown.reserve(path.size() * 2);
    for (const QChar c : path) {
        shown += c;
        if (c == u'/' || c == u'\\')
            shown += kBreakAfterSeparator;
    }
    label->setText(shown);
    label->setToolTip(path);
}

QString shownPath(const QLabel* label)
{
    return QString(label->text()).remove(kBreakAfterSeparator);
}
