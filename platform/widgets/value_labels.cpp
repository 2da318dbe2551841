#include "platform/widgets/value_labels.h"

#include <QLabel>
#include <QLayout>

void keepValueLabelsAtTheirWidth(QWidget* form)
{
    if (QLayout* layout = form->layout())
        layout->activate(); // the labels' widths as designed
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (label->frameShape() == QFrame::NoFrame || label->wordWrap())
            continue;
        label->setFixedWidth(label->width());
    }
}
