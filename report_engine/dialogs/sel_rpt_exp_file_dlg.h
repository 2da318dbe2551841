#pragma once
// "Select Report Export File": chooses the file a report's PDF or HTML output is written to, and
// offers the file chosen last time for the same report and output type, kept in section
// [ExportReport] of the system setup ini (SysVarsIniFile). One instance per program
// (SelRptExpFileDlg), created hidden by the program body; the caller presets UnitName and
// OutTypIdx, calls Execute and on true takes OutFileName. Its messages are not translated.
#include "platform/core/checked_int.h"
#include "platform/forms/form_base.h"

#include <QString>

#include <memory>

namespace Ui {
class TSelRptExpFileDlg;
}

class TSelRptExpFileDlg : public FormBase {
    Q_OBJECT
public:
    explicit TSelRptExpFileDlg(QWidget* parent = nullptr);
    ~TSelRptExpFileDlg() override;

    QString UnitName; // the report's key prefix in the ini ("Varnsey")
    SmallInt OutTypIdx = 0; // 1 PDF, 2 HTML, 3 CSV
    QString OutFileName; // the chosen file with its folder; empty after Execute returned false

    // Shows the dialog until a file is chosen or the user gives up; true with OutFileName set.
    bool Execute();
    bool ExecuteRtn();

    // The name without the digits that end its base ("Report12.html" gives "Report.html"); empty
    // when there are none to drop, when the base holds no letter, or for a blank name.
    static QString DropTrailingDigits(const QString& name);
    static bool HasLetter(const QString& text);
    static bool IsLetter(QChar c);
    static bool IsDigit(QChar c);

    Ui::TSelRptExpFileDlg* ui() const { return m_ui.get(); }

private:
    void FormActivate();
    void OKBtnClick();
    void CancelBtnClick();
    void SelFileBtnClick();

    void LoadLastFile();
    // Writes OutFileName under the key of OutTypIdx and closes with OK, also when writing fails
    // (the failure then reaches the error box).
    void SaveLastFile();
    // The ini key of OutTypIdx; empty for a value other than 1, 2 or 3.
    QString IniKey() const;
    void ShowFile();

    std::unique_ptr<Ui::TSelRptExpFileDlg> m_ui;
    // The file dialog's preset file, first folder and filter ("Description|patterns").
    QString openFileName_;
    QString openFolder_;
    QString openFilter_;
};

// The program's one instance.
extern TSelRptExpFileDlg* SelRptExpFileDlg;
