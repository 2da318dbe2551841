/*
 * Runs the export-file dialog for one report and output type. On activation it loads the file last
 * stored under the type's ini key and presets the file chooser. The chooser takes an existing or a
 * new name and forces the type's extension. OK may offer to drop trailing digits from an HTML
 * name, then stores the name and closes. Execute reshows the dialog until a name is given, asks
 * before an existing file is replaced, and leaves OutFileName empty whenever it returns false.
 */
#include "report_engine/dialogs/sel_rpt_exp_file_dlg.h"

#include "foundation/routines/file_routines.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/prompt_service.h"
#include "platform/files/file_system.h"
#include "ui_sel_rpt_exp_file_dlg.h"

#include <QRegularExpression>

TSelRptExpFileDlg* SelRptExpFileDlg = nullptr;

namespace {

// The ini section that holds one last file per report and output type.
const QString kSection = QStringLiteral("ExportReport");

// The folder part of a file name with its trailing separator ("" when it has none) and the name
// part after it.
QString folderPart(const QString& fileName)
{
    // Without a '/' lastIndexOf gives -1, so left(0) is empty; "/tmp/a.pdf" gives "/tmp/".
    return fileName.left(fileName.lastIndexOf(QLatin1Char('/')) + 1);
}

QString namePart(const QString& fileName)
{
    // mid(0) keeps the whole name when there is no '/'; "/tmp/a.pdf" gives "a.pdf".
    return fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
}

// Where the extension of the name part starts (the last "."), or the end when it has none.
qsizetype extensionStart(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last '/' belongs to a folder: in "/x.d/report" the dot is at 2 and the
    // slash at 4, so the end is returned. With neither character, -1 > -1 fails and the end is
    // returned as well.
    return dot > fileName.lastIndexOf(QLatin1Char('/')) ? dot : fileName.size();
}

// A name stored by the program on Windows: a drive letter or backslashes. No file of this
// system can have it, and its parts would be taken for one odd file name here.
bool isWindowsPath(const QString& fileName)
{
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    // Either mark is enough: a backslash anywhere, or a letter and colon at the start as in
    // "C:rep.pdf".
    return fileName.contains(QLatin1Char('\\')) || driveLetter.match(fileName).hasMatch();
}

} // namespace

TSelRptExpFileDlg::TSelRptExpFileDlg(QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::TSelRptExpFileDlg>())
{
    m_ui->setupUi(this);
    setPosition(Position::ScreenCenter);
    setBorderStyle(BorderStyle::Dialog);
    for (QLabel* label : { m_ui->DirLb, m_ui->FileNameLb }) {
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Highlight);
        label->setForegroundRole(QPalette::HighlightedText);
    }
    setDefaultButton(m_ui->OKBtn);
    setCancelButton(m_ui->CancelBtn);

    OnActivate = [this] { FormActivate(); };
    m_ui->OKBtn->OnClick = [this] { OKBtnClick(); };
    m_ui->CancelBtn->OnClick = [this] { CancelBtnClick(); };
    m_ui->SelFileBtn->OnClick = [this] { SelFileBtnClick(); };
    created();
}

TSelRptExpFileDlg::~TSelRptExpFileDlg() = default;

bool TSelRptExpFileDlg::IsLetter(QChar c)
{
    // ASCII letters only; an accented letter does not count.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool TSelRptExpFileDlg::IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool TSelRptExpFileDlg::HasLetter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return IsLetter(c); });
}

QString TSelRptExpFileDlg::DropTrailingDigits(const QString& name)
{
    // A blank or whitespace-only name gives empty before any digit is tested.
    if (name.trimmed().isEmpty())
        return QString();
    const qsizetype dot = extensionStart(name);
    QString base = name.left(dot);
    // Empty as well when the base does not end in a digit, or is all digits as in "123.html",
    // since dropping them would leave no name.
    if (base.isEmpty() || !IsDigit(base.back()) || !HasLetter(base))
        return QString();
    // Only the final run of digits goes: "Rep1a23.html" gives base "Rep1a" and the result
    // "Rep1a.html".
    while (!base.isEmpty() && IsDigit(base.back()))
        base.chop(1);
    return base + name.mid(dot);
}

QString TSelRptExpFileDlg::IniKey() const
{
    // UnitName "Varnsey" with OutTypIdx 2 gives the key "VarnseyHTM".
    switch (OutTypIdx) {
    case 1:
        return UnitName + QStringLiteral("PDF");
    case 2:
        return UnitName + QStringLiteral("HTM");
    case 3:
        return UnitName + QStringLiteral("CSV");
    default:
        return QString();
    }
}

void TSelRptExpFileDlg::ShowFile()
{
    m_ui->DirLb->setText(folderPart(OutFileName));
    m_ui->FileNameLb->setText(namePart(OutFileName));
}

void TSelRptExpFileDlg::LoadLastFile()
{
    const QString key = IniKey();
    OutFileName
        = key.isEmpty() ? QString() : IniReadString(SysVarsIniFile, kSection, key).trimmed();
    if (isWindowsPath(OutFileName))
        OutFileName.clear();
    ShowFile();
    // The chooser gets the stored file only when it has a name part; a stored bare folder still
    // sets the first folder.
    openFileName_ = namePart(OutFileName).isEmpty() ? QString() : OutFileName;
    openFolder_ = folderPart(OutFileName);

    // Any other OutTypIdx keeps the filter of an earlier load.
    switch (OutTypIdx) {
    case 1:
        openFilter_ = QStringLiteral("PDF files (*.pdf)|*.PDF");
        break;
    case 2:
        openFilter_ = QStringLiteral("HTML files (*.html,*.htm)|*.HTML;*.HTM");
        break;
    case 3:
        openFilter_ = QStringLiteral("Excel files (*.csv)|*.CSV");
        break;
    default:
        break;
    }
}

void TSelRptExpFileDlg::SaveLastFile()
{
    const QString key = IniKey();
    try {
        if (!key.isEmpty())
            IniWriteString(SysVarsIniFile, kSection, key, OutFileName);
    } catch (...) {
        closeWithResult(mrOk);
        throw;
    }
    closeWithResult(mrOk);
}

void TSelRptExpFileDlg::FormActivate()
{
    if (firstActivation())
        LoadLastFile();
}

void TSelRptExpFileDlg::SelFileBtnClick()
{
    // A new name may be typed as well as an existing file chosen.
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    // Replacing an existing file is asked about in ExecuteRtn, so the chooser does not ask as
    // well.
    request.confirmOverwrite = false;
    request.folder = openFolder_;
    request.fileName = namePart(openFileName_);
    request.filter = fileDialogFilter(openFilter_);
    const std::optional<QString> chosen = PromptService::current().chooseFile(request);
    if (!chosen)
        return;
    // openFileName_ keeps the name as chosen for the next chooser, while OutFileName gets the
    // type's extension below.
    openFileName_ = *chosen;
    OutFileName = *chosen;
    const QString extensions[]
        = { QStringLiteral(".pdf"), QStringLiteral(".html"), QStringLiteral(".csv") };
    if (OutTypIdx >= 1 && OutTypIdx <= 3)
        OutFileName = OutFileName.left(extensionStart(OutFileName)) + extensions[OutTypIdx - 1];
    ShowFile();
}

void TSelRptExpFileDlg::OKBtnClick()
{
    // PDF and CSV names are stored as they are; HTML and any other type go on to the digit
    // question.
    if (OutTypIdx == 1 || OutTypIdx == 3) {
        SaveLastFile();
        return;
    }
    const QString name = namePart(OutFileName);
    const QString dropped = DropTrailingDigits(name);
    if (dropped.isEmpty()) {
        SaveLastFile();
        return;
    }
    const PromptButton answer
        = PromptService::current().ask({ PromptKind::Confirmation, QStringLiteral("Confirm"),
            QStringLiteral("Do you wish to drop trailing digits of\rHTML file name: ") + name
                + QLatin1Char('?'),
            { PromptButton::Yes, PromptButton::No, PromptButton::Cancel } });
    // Cancel keeps the dialog open with the name unchanged; No stores the name as it is.
    if (answer == PromptButton::Cancel)
        return;
    if (answer == PromptButton::Yes)
        OutFileName = folderPart(OutFileName) + dropped;
    SaveLastFile();
}

void TSelRptExpFileDlg::CancelBtnClick()
{
    // Cleared so that a cancelled dialog leaves no file for the caller.
    OutFileName.clear();
    closeWithResult(mrCancel);
}

bool TSelRptExpFileDlg::ExecuteRtn()
{
    for (;;) {
        // Each pass shows the dialog again; any result but OK ends with false.
        if (exec() != mrOk)
            return false;
        const QString file = OutFileName.trimmed();
        // Asked only for a non-empty name; No gives up the whole run rather than reopening the
        // dialog.
        if (!file.isEmpty() && FileSystem::current().exists(file)) {
            if (PromptService::current().ask({ PromptKind::Warning, QStringLiteral("Warning"),
                    file + QStringLiteral("\rThis file already exists.\r\rReplace existing file?"),
                    { PromptButton::Yes, PromptButton::No } })
                == PromptButton::No)
                return false;
        }
        if (!file.isEmpty())
            return true;
        // An empty name after OK asks for a file: Ok reopens the dialog and Cancel gives up.
        if (PromptService::current().ask({ PromptKind::Information, QStringLiteral("Information"),
                QStringLiteral("Please select output file."),
                { PromptButton::Ok, PromptButton::Cancel } })
            == PromptButton::Cancel)
            return false;
    }
}

bool TSelRptExpFileDlg::Execute()
{
    const bool chosen = ExecuteRtn();
    // This also empties the name after an existing file was declined.
    if (!chosen)
        OutFileName.clear();
    return chosen;
}
