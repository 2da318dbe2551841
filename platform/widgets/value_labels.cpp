#include "platform/widgets/value_labels.h"

#include <QLabel>
#include <QLayout>
#include <QPixmap>

void keepValueLabelsAtTheirWidth(QWidget* form)
{
    if (QLayout* layout = form->layout())
        layout->activate(); // the labels' widths as designed
    for (QLabel* label : form->findChildren<QLabel*>()) {
        // Pictures, wrapped text and labels laid out to grow or to be sized by their layout
        // alone follow their layout as before.
        const int horizontal = label->sizePolicy().horizontalPolicy();
        if (label->frameShape() == QFrame::NoFrame || label->wordWrap()
            || label->hasScaledContents() || !label->pixmap().isNull()
            || (horizontal & (QSizePolicy::ExpandFlag | QSizePolicy::IgnoreFlag)) != 0)
            continue;
        label->setFixedWidth(label->width());
    }
}
