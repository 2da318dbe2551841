#pragma once

#include <QList>
#include <QTimer>

class QWidget;

// Answers the modal dialogs of a report program's run as a user would, once each is shown and
// active (its first-activation set-up, which opens its tables, has run): the output-file dialog
// picks its file (the file dialog answers from the prompt script) and closes with OK; "Select
// Site" takes the client `clientId`; the export-type form takes `exportType`. A failure fails the
// test and closes the dialog instead of unwinding through Qt.
class DialogDriver {
public:
    int exportType = 0; // 0 PDF, 1 Excel, 2 Csv
    int clientId = 0; // the client "Select Site" picks
    // The sorts alive (each with its "Sorting" window made) whenever the export-type form was
    // answered: an Export sorts only once the type and the file are chosen, so these are 0.
    QList<int> sortsAtTypeForm;

    DialogDriver();

private:
    void answer();
    void answer(QWidget* modal);

    QTimer timer_;
};
