#include "platform/report/print_dialog.h"

#include "platform/app/event_guard.h"
#include "platform/app/prompt_service.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

ReportPrintDialog::ReportPrintDialog(QPrinter* printer, int pageCount, QWidget* parent)
    : QPrintDialog(printer, parent)
{
    // Told the report's pages, the dialog takes a range such as "from 2 to 3".
    setMinMax(1, std::max(1, pageCount));
    setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
        | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    chooseOutputFileInOwnDialog();
}

void ReportPrintDialog::chooseOutputFileInOwnDialog()
{
    // Qt's "..." button of a print to file opens Qt's file dialog as it comes: with icons that
    // read a file to tell its type, which drops SQLite's locks on a database's files in the
    // folder, and with a list whose Delete key deletes. The system's own file dialog is used
    // instead, as Qt's button uses its dialog: the name chosen selects the print to file.
    auto* browse = findChild<QToolButton*>(QStringLiteral("fileBrowser"));
    auto* fileName = findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* printers = findChild<QComboBox*>(QStringLiteral("printers"));
    if (!browse || !fileName || !printers)
        return;
    disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    connect(browse, &QAbstractButton::clicked, this, guarded([fileName, printers](bool) {
        FileDialogRequest request;
        request.mode = FileDialogRequest::Mode::Save;
        request.caption = QStringLiteral("Print To File ...");
        request.confirmOverwrite = false;
        const QFileInfo current(fileName->text());
        request.folder = current.isDir() ? current.absoluteFilePath() : current.absolutePath();
        request.fileName = current.isDir() ? QString() : current.fileName();
        if (const std::optional<QString> chosen = PromptService::current().chooseFile(request)) {
            fileName->setText(*chosen);
            printers->setCurrentIndex(printers->count() - 1);
        }
    }));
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
    QPageRanges ranges = QPageRanges::fromString(text);
    if (ranges.isEmpty()) {
        QPrintDialog::accept(); // Qt's message for a list that is not one
        return;
    }
    // "Odd Pages" or "Even Pages" (Qt's print system page set: all, odd, even) with the list.
    auto* pageSet = findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
    const int pageSetChosen = pageSet ? pageSet->currentIndex() : 0;
    if (pageSet && pageSet->isEnabled() && pageSet->count() == 3
        && QByteArrayView(pageSet->currentData().typeName()) == "QCUPSSupport::PageSet"
        && pageSetChosen > 0) {
        ranges = pagesOfParity(ranges, pageSetChosen == 1 ? PageParity::Odd : PageParity::Even);
        pageSet->setCurrentIndex(0);
    }
    // Qt sets up everything else for all pages; the pages chosen are then the printer's range.
    allPages->setChecked(true);
    QPrintDialog::accept();
    if (result() == QDialog::Accepted) {
        printer()->setPrintRange(QPrinter::PageRange);
        printer()->setPageRanges(ranges);
    } else {
        // The dialog stays open as the user left it.
        pages->setChecked(true);
        if (pageSet)
            pageSet->setCurrentIndex(pageSetChosen);
    }
}

QPageRanges pagesOfParity(const QPageRanges& ranges, PageParity parity)
{
    const int remainder = parity == PageParity::Odd ? 1 : 0;
    QPageRanges chosen;
    for (const QPageRanges::Range& range : ranges.toRangeList())
        for (int page = range.from; page <= range.to; ++page)
            if (page % 2 == remainder)
                chosen.addPage(page);
    return chosen;
}
