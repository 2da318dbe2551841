#pragma once

#include "platform/report/report_ui.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

// Lets the user send the report to the printer, the preview or a file (PDF or HTML).
class ReportSetupDialog : public QDialog {
    Q_OBJECT
public:
    ReportSetupDialog(
        const QString& title, const ReportSetupChoice& choice, QWidget* parent = nullptr);

    ReportSetupChoice choice() const;

private:
    void updateEnabled();

    QRadioButton* printer_ = nullptr;
    QRadioButton* preview_ = nullptr;
    QRadioButton* file_ = nullptr;
    QComboBox* format_ = nullptr;
    QLineEdit* fileName_ = nullptr;
};
