#include "platform/report/print_dialog.h"

#include "platform/app/event_guard.h"
#include "platform/app/prompt_service.h"
#include "platform/core/exceptions.h"
#include "platform/files/file_system.h"
#include "platform/widgets/file_name_completer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace {

// Qt's slot that runs its own checks of the dialog's fields when Print is pressed, and then
// accepts the dialog.
constexpr char kQtChecks[] = "_q_checkFields";

// False, with the file system's refusal shown, when the file system would not write a print to
// `path`: a file of the open database, or a file this process may not write to.
bool outputFileAllowed(const QString& path)
{
    try {
        FileSystem::current().checkReplaceable(path);
    } catch (const EStreamError& e) {
        PromptService::current().showError(e.message());
        return false;
    }
    return true;
}

} // namespace

ReportPrintDialog::ReportPrintDialog(QPrinter* printer, int pageCount, QWidget* parent)
    : QPrintDialog(printer, parent)
{
    // Told the report's pages, the dialog takes a range such as "from 2 to 3".
    setMinMax(1, std::max(1, pageCount));
    setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
        | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    chooseOutputFileInOwnDialog();
    keepOffTheDatabasesFiles();
}

void ReportPrintDialog::keepOffTheDatabasesFiles()
{
    auto* fileName = findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!fileName)
        return;
    // Qt's completer of the output file reads the files it lists to find their types.
    new FileNameCompleter(fileName);
    // Print first has Qt try the output file: it opens it for appending, making a missing file
    // and deleting it again, and asks before an existing one is overwritten. A name the file
    // system refuses is refused before that, so that Qt never opens, makes or deletes a file of
    // the open database.
    auto* buttons = findChild<QDialogButtonBox*>();
    if (!buttons || metaObject()->indexOfMethod(QByteArray(kQtChecks) + "()") < 0)
        return;
    disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
    connect(buttons, &QDialogButtonBox::accepted, this, guarded([this, fileName] {
        // Qt's field is enabled only for a print to file.
        if (fileName->isEnabled() && !outputFileAllowed(fileName->text()))
            return;
        QMetaObject::invokeMethod(this, kQtChecks, Qt::DirectConnection);
    }));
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
        request.canClose = [](const ChosenFile& file) { return outputFileAllowed(file.path); };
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
