#pragma once

#include <QPageRanges>
#include <QPrintDialog>

// The system's print dialog for a report. Qt's own dialog passes a page list typed under "Pages"
// ("2", "2-3", "1,4-5") to the print system and, with the Qt of this platform, then refuses every
// list as "Invalid Pages Definition". This one takes a valid list itself: the printer is told the
// pages (QPrinter::PageRange and pageRanges()), which the report's printing honours, whatever the
// printer. A list that is not valid still gets Qt's message.
//
// A print to file leaves the open database's files alone: its output file is completed from the
// folder's names and chosen in the system's own file dialog, and a name the file system refuses
// is refused, with the file system's message, before Qt's own checks try the file.
class ReportPrintDialog : public QPrintDialog {
    Q_OBJECT
public:
    // Offers the pages 1 to `pageCount`, print to file, copies and collation.
    ReportPrintDialog(QPrinter* printer, int pageCount, QWidget* parent = nullptr);

    void accept() override;

private:
    void chooseOutputFileInOwnDialog();
    // Neither the output file's completion nor Qt's check of the chosen file opens, makes or
    // deletes a file of the open database.
    void keepOffTheDatabasesFiles();
};

enum class PageParity { Odd, Even };

// The pages of `ranges` whose numbers are odd or even. A page set chosen with a page list is
// applied to the report's page numbers here: the print system would count the pages of the job.
QPageRanges pagesOfParity(const QPageRanges& ranges, PageParity parity);
