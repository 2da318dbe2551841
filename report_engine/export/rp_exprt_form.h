#pragma once
// "Export File Type Selection": the modal choice between PDF, Excel and Csv that an export asks
// first. Made by each TzRpExprt and freed with it, so every export starts on PDF.
#include "platform/forms/form_base.h"

#include <QtGlobal>

#include <memory>

namespace Ui {
class TRpExprtForm;
}

class TRpExprtForm : public FormBase {
    Q_OBJECT
public:
    explicit TRpExprtForm(QWidget* parent = nullptr);
    ~TRpExprtForm() override;

    // The type chosen with OK: 0 PDF, 1 Excel, 2 Csv; 0 until OK is clicked.
    qint32 iExportFileType = 0;

    // The radio group's item index: the checked one of PDF, Excel and Csv, -1 when none.
    int ItemIndex() const;

    Ui::TRpExprtForm* ui() const { return m_ui.get(); }

private:
    void OKBtnClick();

    std::unique_ptr<Ui::TRpExprtForm> m_ui;
};
