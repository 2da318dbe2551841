/*
 * Polls every 10 ms for the active modal dialog and answers it according to its type. The
 * constructor starts the timer, so the driver keeps answering for as long as it lives. An
 * Exception thrown while answering is turned into a test failure, and the dialog is closed.
 */
#include "support/report_programs/dialog_driver.h"

#include "platform/core/exceptions.h"
#include "platform/table/table.h"
#include "platform/widgets/controls.h"
#include "report_engine/dialogs/sel_rpt_exp_file_dlg.h"
#include "report_engine/dialogs/sel_sit02.h"
#include "report_engine/export/rp_exprt_form.h"
#include "report_engine/sorting/tdb_idx_form.h"
#include "ui_rp_exprt_form.h"
#include "ui_sel_rpt_exp_file_dlg.h"
#include "ui_sel_sit02.h"

#include <QApplication>

#include <gtest/gtest.h>

DialogDriver::DialogDriver()
{
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start();
}

void DialogDriver::answer()
{
    QWidget* modal = QApplication::activeModalWidget();
    // A dialog that is not yet visible and active is left for a later tick, so its
    // first-activation set-up has already run when it is answered.
    if (!modal || !modal->isVisible() || !modal->isActiveWindow())
        return;
    try {
        answer(modal);
    } catch (const Exception& e) {
        ADD_FAILURE() << "answering " << modal->windowTitle().toStdString() << ": "
                      << e.message().toStdString();
        modal->close();
    }
}

void DialogDriver::answer(QWidget* modal)
{
    if (auto* files = qobject_cast<TSelRptExpFileDlg*>(modal)) {
        files->ui()->SelFileBtn->click();
        files->ui()->OKBtn->click();
    } else if (auto* sites = qobject_cast<TSelSit02Form*>(modal)) {
        sites->ClnMast->locate(QStringLiteral("ClnID"), { clientId });
        sites->ui()->OKBtn->click();
    } else if (auto* types = qobject_cast<TRpExprtForm*>(modal)) {
        int sorts = 0;
        // Counts the live sort windows among all the application's widgets before the type is
        // picked.
        for (QWidget* widget : QApplication::allWidgets())
            sorts += qobject_cast<TzTDbIdxForm*>(widget) ? 1 : 0;
        sortsAtTypeForm << sorts;
        QAbstractButton* items[]
            = { types->ui()->PdfItem, types->ui()->ExcelItem, types->ui()->CsvItem };
        // exportType must be 0, 1 or 2, because it indexes this array directly.
        items[exportType]->click();
        types->ui()->OKBtn->click();
    }
}
