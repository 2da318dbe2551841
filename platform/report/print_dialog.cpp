#include "platform/report/print_dialog.h"

#include <QLineEdit>
#include <QPageRanges>
#include <QPrinter>
#include <QRadioButton>

#include <algorithm>

ReportPrintDialog::ReportPrintDialog(QPrinter* printer, int pageCount, QWidget* parent)
    : QPrintDialog(printer, parent)
{
    // Told the report's pages, the dialog takes a range such as "from 2 to 3".
    setMinMax(1, std::max(1, pageCount));
    setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
        | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
}

void ReportPrintDialog::accept()
{
    // The controls of Qt's dialog, found by the names Qt gives them.
    auto* pages = findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
    auto* pageList = findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
    auto* allPages = findChild<QRadioButton*>(QStringLiteral("printAll"));
    if (!pages || !pageList || !allPages || !pages->isEnabled() || !pages->isChecked()) {
        QPrintDialog::accept();
        return;
    }
    QString text = pageList->text();
    text.remove(QLatin1Char(' '));
    const QPageRanges ranges = QPageRanges::fromString(text);
    if (ranges.isEmpty()) {
        QPrintDialog::accept(); // Qt's message for a list that is not one
        return;
    }
    // Qt sets up everything else for all pages; the pages chosen are then the printer's range.
    allPages->setChecked(true);
    QPrintDialog::accept();
    if (result() == QDialog::Accepted) {
        printer()->setPrintRange(QPrinter::PageRange);
        printer()->setPageRanges(ranges);
    } else {
        pages->setChecked(true); // the dialog stays open as the user left it
    }
}
