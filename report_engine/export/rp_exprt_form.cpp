/*
 * Builds the modal type choice: OK and Cancel close it with mrOk and mrCancel, and OK's click
 * stores the checked item's index in iExportFileType, which the caller reads after exec returns.
 */
#include "report_engine/export/rp_exprt_form.h"

#include "ui_rp_exprt_form.h"

TRpExprtForm::TRpExprtForm(QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::TRpExprtForm>())
{
    m_ui->setupUi(this);
    setPosition(Position::ScreenCenter);
    setBorderStyle(BorderStyle::Dialog);
    m_ui->OKBtn->setModalResult(mrOk);
    m_ui->CancelBtn->setModalResult(mrCancel);
    setDefaultButton(m_ui->OKBtn);
    setCancelButton(m_ui->CancelBtn);
    m_ui->OKBtn->OnClick = [this] { OKBtnClick(); };
    created();
}

TRpExprtForm::~TRpExprtForm() = default;

int TRpExprtForm::ItemIndex() const
{
    const QRadioButton* items[] = { m_ui->PdfItem, m_ui->ExcelItem, m_ui->CsvItem };
    // Order PDF, Excel, Csv gives 0, 1 and 2, the cases SelectExportFileType switches on.
    for (int i = 0; i < 3; ++i) {
        if (items[i]->isChecked())
            return i;
    }
    return -1;
}

void TRpExprtForm::OKBtnClick()
{
    iExportFileType = ItemIndex();
}
