/*
 * Runs the employee pictures form. The first activation makes the picture folders, opens the
 * tables and shows the master employee. ShowEmployee reads that employee's picture records into
 * entries_ and the description list, row for row, plus one empty row for a new entry. LoadPicture
 * then loads the current entry's file into the image view. CanEdit combines the user right, a
 * shown employee and a ready folder, and the controls are enabled from it. SelectPicture handles
 * moving between entries: it offers to save a changed picture and stores a dirty description
 * before locating the new record.
 */
#include "programs/employee_pictures/emp_pix_form.h"

#include "foundation/project_vars/project_var.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/files/file_system.h"
#include "platform/imaging/image_view.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "programs/employee_pictures/emp_pix_form_internal.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "programs/employee_pictures/pellidor_dm.h"
#include "programs/employee_pictures/pix_files.h"
#include "programs/employee_pictures/pix_routines.h"
#include "ui_emp_pix_form.h"
#include "ui_emp_view_form.h"

TEmpPixForm* EmpPixForm = nullptr;

namespace {

constexpr int kEditRight = 129;

// Creates the folder unless it is there; false when it still is not.
bool MakeFolder(const QString& path)
{
    FileSystem& files = FileSystem::current();
    if (files.isDirectory(path))
        return true;
    // Errors from creating the folder are swallowed; the final check decides, so a folder made
    // meanwhile by someone else also counts.
    try {
        files.createFolder(path);
    } catch (const Exception&) {
        return false;
    }
    return files.isDirectory(path);
}

} // namespace

namespace EmpPixFormInternal {

PromptButton Ask(PromptKind kind, const QString& text, QList<PromptButton> buttons)
{
    // Entry k is the caption for the kind whose value is k; the last entry is empty.
    static const QString captions[] = { QStringLiteral("Information"), QStringLiteral("Warning"),
        QStringLiteral("Error"), QStringLiteral("Confirm"), QString() };
    return PromptService::current().ask(
        { kind, captions[static_cast<int>(kind)], text, std::move(buttons) });
}

void Inform(const QString& text)
{
    // Only Ok is offered, and the answer is not used.
    Ask(PromptKind::Information, text, { PromptButton::Ok });
}

} // namespace EmpPixFormInternal

using namespace EmpPixFormInternal;

TEmpPixForm::TEmpPixForm(TPellidor_Dm& dm, TEmpViewForm& viewForm, QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::TEmpPixForm>())
    , dm_(dm)
    , viewForm_(viewForm)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("EmpPixForm"));
    Ui::TEmpPixForm& ui = *m_ui;
    // Although hidden, the box is still written by WriteSaveAsJpg and enabled together with the
    // edit rights.
    ui.SaveAsJpgCb->hide();
    // The picture keeps its place when the tool bar above it hides.
    QSizePolicy toolBarPolicy = ui.ILMultiImageToolBar->sizePolicy();
    toolBarPolicy.setRetainSizeWhenHidden(true);
    ui.ILMultiImageToolBar->setSizePolicy(toolBarPolicy);
    ui.PicSizeGrid->horizontalHeader()->hide();
    ui.PicSizeGrid->verticalHeader()->hide();
    ui.PicSizeGrid->setColumnWidth(0, 100);
    ui.PicSizeGrid->setColumnWidth(1, 64);
    ui.PicSizeGrid->setColumnWidth(2, 64);
    for (int row = 0; row < 5; ++row)
        ui.PicSizeGrid->setRowHeight(row, 25);
    // The picture panel takes the button colour; auto-fill is needed for the Window colour to be
    // painted at all.
    QPalette palette = ui.PMultiImage->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    ui.PMultiImage->setPalette(palette);
    ui.PMultiImage->setAutoFillBackground(true);
    // Speed buttons: as wide as their captions.
    for (Button* button : findChildren<Button*>())
        if (button->isFlat())
            button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
    BindHandlers();
    created();
}

TEmpPixForm::~TEmpPixForm() = default;

void TEmpPixForm::BindHandlers()
{
    Ui::TEmpPixForm& ui = *m_ui;
    // Clearing DoOnce here lets SetUpOnce run at the first activation.
    OnCreate = [this] { DoOnce = false; };
    OnActivate = [this] { FormActivate(); };
    OnClose = [this] { FormCloseHandler(); };
    ui.ExitBtn->OnClick = [this] { close(); };
    ui.DescList->OnClick = [this] { DescListClick(); };
    ui.DescEdit->OnChange = [this] { DescEditChange(); };
    ui.SaveBtn->OnClick = [this] { SaveBtnClick(); };
    ui.UndoBtn->OnClick = [this] { UndoBtnClick(); };
    ui.AddBtn->OnClick = [this] { AddBtnClick(); };
    ui.DeleteBtn->OnClick = [this] { DeleteBtnClick(); };
    ui.UpBtn->OnClick = [this] { UpBtnClick(); };
    ui.DownBtn->OnClick = [this] { DownBtnClick(); };
    ui.CancelPicBtn->OnClick = [this] { CancelPicBtnClick(); };
    ui.DelPicBtn->OnClick = [this] { DelPicBtnClick(); };
    ui.CropBtn->OnClick = [this] { CropBtnClick(); };
    ui.btnOpen->OnClick = [this] { OpenPicture(); };
    ui.btnSave->OnClick = [this] { SavePicture(); };
    ui.btnPrint->OnClick = [this] { PrintIdCard(); };
    ui.btnZpz->OnClick = [this] { btnZpzClick(); };
    ui.btnZoomIn->OnClick = [this] { m_ui->PMultiImage->zoomIn(); };
    ui.btnZoomOut->OnClick = [this] { m_ui->PMultiImage->zoomOut(); };
    ui.btnUndo->OnClick = [this] { UndoPicture(); };
    ui.btnFit->OnClick = [this] { btnFitClick(); };
    ui.btnInvert->OnClick = [this] { m_ui->PMultiImage->negative(); };
    ui.btnRoate90->OnClick = [this] { m_ui->PMultiImage->rotate(-90); };
    ui.btnRoate180->OnClick = [this] { m_ui->PMultiImage->rotate(180); };
    ui.PMultiImage->OnViewChange = [this] { PMultiImageViewChange(); };
    ui.PMultiImage->OnMouseUp = [this](Qt::MouseButton) { PMultiImageMouseUp(); };
    ui.PrintersCombo->OnChange = [this] { PrintersComboChange(); };
}

bool TEmpPixForm::HasRight() const
{
    return HasUserRight(kEditRight);
}

bool TEmpPixForm::CanEdit() const
{
    // All three must hold: the right alone is not enough without a shown employee and a ready
    // folder.
    return HasRight() && employeeShown_ && folderReady_;
}

// ---------------------------------------------------------------------------------------------
// Activation, set-up, closing

void TEmpPixForm::FormActivate()
{
    if (!firstActivation())
        return;
    SetUpOnce();
    dm_.OpenTables();
    Ui::TEmpPixForm& ui = *m_ui;
    TEmpViewForm::InitPrintersCombo(ui.PrintersCombo);
    ApplyEditRights();
    ClearSizeGrid();
    WriteSaveAsJpg();
    // Order 0 keeps CurrPicIndex, which SetUpOnce has just set to 0.
    ShowEmployee(MasterEmpID, 0);
}

void TEmpPixForm::SetUpOnce()
{
    if (DoOnce)
        return;
    DoOnce = true;
    IsOpenFirstTime = true;
    const QString data = ProjectVar->DataPath;
    // Each folder is made whenever it is missing; the employee's own folder reports its failure.
    MakeFolder(data + QStringLiteral("Pictures"));
    MakeFolder(data + QStringLiteral("Pictures/Employee"));
    MakeFolder(data + QStringLiteral("Pictures/Temp"));
    CompanyLogoDir = data + QStringLiteral("Pictures/");
    TempFileName = data + QStringLiteral("Pictures/Temp/Temp.bmp");
    NoNameFileName = data + QStringLiteral("Pictures/Temp/Untitled.bmp");
    EmpPixFullFileName = data + QStringLiteral("EmpPix.ini");
    Ui::TEmpPixForm& ui = *m_ui;
    TEmpViewForm::InitPrintersCombo(ui.PrintersCombo);
    // The panel's size is recorded before the view is fitted to the shape of the view form's image
    // box.
    MultiImgHeight = ui.PMultiImage->height();
    MultiImgWidth = ui.PMultiImage->width();
    const QWidget* box = viewForm_.ui()->EmpImgBox;
    FitViewToShape(box->height(), box->width());
    FitPicture();
    CurrPicIndex = 0;
}

void TEmpPixForm::FormCloseHandler()
{
    // Resetting the index here makes the next showing start at the first entry.
    CurrPicIndex = 0;
    WriteSaveAsJpg();
    dm_.CloseTables();
}

void TEmpPixForm::WriteSaveAsJpg()
{
    // The setting is only remembered: a file that cannot be written does not stop the form.
    try {
        // Writes "1" or "0" under the SaveAsJpg key of kEmpPixSection.
        IniFile(EmpPixFullFileName)
            .writeString(kEmpPixSection, QStringLiteral("SaveAsJpg"),
                m_ui->SaveAsJpgCb->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const Exception&) {
    }
}

void TEmpPixForm::ApplyEditRights()
{
    Ui::TEmpPixForm& ui = *m_ui;
    const bool edit = CanEdit();
    for (QWidget* control : std::initializer_list<QWidget*>{ ui.DescEdit, ui.ILMultiImageToolBar,
             ui.AddBtn, ui.DeleteBtn, ui.UndoBtn, ui.SaveBtn, ui.UpBtn, ui.DownBtn, ui.CancelPicBtn,
             ui.DelPicBtn, ui.CropBtn, ui.SaveAsJpgCb })
        control->setEnabled(edit);
    // The printer list writes the shared PrinterName.
    ui.PrintersCombo->setEnabled(HasRight());
}

void TEmpPixForm::FocusControl(QWidget* control)
{
    // focusHolds_ is above zero while DisplayCurrentEmpPics runs, so a refresh started from code
    // does not take the focus.
    if (focusHolds_ == 0 && control->isEnabled() && control->isVisible())
        control->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Showing an employee and an entry

void TEmpPixForm::DisplayCurrentEmpPics()
{
    // A counter rather than a flag keeps nested holds right; the catch lowers it again before
    // rethrowing, so an error cannot leave the focus blocked.
    ++focusHolds_;
    try {
        // EmpID 0 keeps the master table's current record, and Order 1 selects the first entry.
        ShowEmployee(0, 1);
    } catch (...) {
        --focusHolds_;
        throw;
    }
    --focusHolds_;
}

void TEmpPixForm::ShowEmployee(std::int32_t EmpID, std::int32_t Order)
{
    Ui::TEmpPixForm& ui = *m_ui;
    FocusControl(ui.DescList);
    Table& mast = *dm_.EmpMast;
    // Only a positive id moves the master table.
    if (EmpID > 0)
        mast.findKey({ EmpID });
    if (Order > 0)
        CurrPicIndex = toSmallInt(Order - 1);
    // An empty master table leaves the id at 0 and all texts empty.
    employeeShown_ = !mast.isEmpty();
    auto text = [&](const char* field) {
        return employeeShown_ ? mast.fieldByName(QString::fromLatin1(field))->asString()
                              : QString();
    };
    MasterEmpID = employeeShown_ ? mast.fieldByName(QStringLiteral("EmpID"))->asInteger() : 0;
    Pix_EmpIdText = employeeShown_ ? QString::number(MasterEmpID) : QString();
    Pix_FirstNameText = text("FirstName");
    Pix_LastNameText = text("LastName");
    Pix_MiddleInitialText = text("MiddleInitial");
    setWindowTitle(employeeShown_
            ? QStringLiteral("Employee ") + Pix_EmpIdText + QStringLiteral(" - ")
                + Pix_FirstNameText.trimmed() + u' ' + Pix_LastNameText.trimmed()
            : QStringLiteral("Employee Pictures"));

    // Without an employee there is no folder to make and no record to show.
    PicDirectory = employeeShown_ ? EmpPictureFolder(MasterEmpID) : QString();
    // Cleared before refilling, so that row i of the list always belongs to entries_[i].
    entries_.clear();
    ui.DescList->clear();
    folderReady_ = employeeShown_ && MakeFolder(PicDirectory);
    if (folderReady_) {
        Table& pics = *dm_.EmpPics;
        pics.refresh();
        for (pics.first(); !pics.eof(); pics.next()) {
            entries_.push_back(CurrentEntry());
            ui.DescList->addItem(pics.fieldByName(QStringLiteral("Description"))->asString());
        }
    } else if (employeeShown_) {
        // The list of another employee must not stay in front of this one's records.
        Ask(PromptKind::Error, QStringLiteral("Cannot create the picture folder:\r") + PicDirectory,
            { PromptButton::Ok });
    }
    // The extra empty row stands for a new entry; its index equals PicCount.
    ui.DescList->addItem(QString());
    PicCount = toSmallInt(static_cast<long long>(entries_.size()));
    // Example: with three records and an old index of 5, the index becomes 3, the empty row.
    if (CurrPicIndex > PicCount)
        CurrPicIndex = PicCount;
    // Runs after employeeShown_ and folderReady_ are set, since CanEdit reads both.
    ApplyEditRights();

    ui.DescList->setCurrentRow(CurrPicIndex);
    // Only a record row is located; the empty row gets an empty description.
    const bool onRecord = CurrPicIndex < PicCount && LocateEntry(CurrPicIndex);
    ui.DescEdit->setText(
        onRecord ? dm_.EmpPics->fieldByName(QStringLiteral("Description"))->asString() : QString());
    IsDescDirty = false;
    ShowChangeStamp();
    SetCropped(false);
    OldPicIndex = -1;
    LoadPicture();
}

bool TEmpPixForm::LocateEntry(int index)
{
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return false;
    // Read afresh: another workstation may have changed the records since they were read.
    Table& pics = *dm_.EmpPics;
    // Refreshed only in Browse, so a record being edited or inserted is not refreshed.
    if (pics.state() == DataSetState::Browse)
        pics.refresh();
    // Located by EpcId, so each row finds its own record even if the record order has changed.
    return pics.locate(QStringLiteral("EpcId"), { entries_[size_t(index)].epcId });
}

void TEmpPixForm::LoadPicture()
{
    Ui::TEmpPixForm& ui = *m_ui;
    const bool onRecord = CurrPicIndex < PicCount;
    PicFileName = onRecord ? entries_[size_t(CurrPicIndex)].fileName : QString();
    // A name with a folder part is no picture of this employee's folder.
    if (!IsPlainPictureName(PicFileName))
        PicFileName.clear();
    IsPicLoaded = !PicFileName.isEmpty();
    // Cleared before the load, so a failed load leaves an empty view and an empty size grid.
    ClearPicture();
    ClearSizeGrid();
    if (IsPicLoaded) {
        const QString path = FindPictureFile(PicFileName);
        if (!path.isEmpty()) {
            try {
                ui.PMultiImage->loadFromFile(path);
                FitPicture();
                ShowSizes();
                IsPicModified = false;
            } catch (const EImageLoadError& error) {
                // The file stays, and so does its record, until the user replaces or deletes it.
                IsPicLoaded = false;
                // Keeps the delete button enabled (see UpdatePicButtons) although no picture is
                // loaded.
                storedUnreadable_ = true;
                const QString wayOut = CanEdit()
                    ? QStringLiteral(
                        "\rOpen a picture and save it to replace it, or delete the picture.")
                    : QString();
                Ask(PromptKind::Warning, StoredUnreadableText(error.reason() + wayOut),
                    { PromptButton::Ok });
            }
        } else if (EntryChangedMeanwhile(CurrPicIndex)) {
            // Another program stored another picture meanwhile: the record as it stands shows.
            LoadPicture();
            return;
        } else {
            Ask(PromptKind::Warning, QStringLiteral("File not found: ") + PicFileName,
                { PromptButton::Ok });
            // Only a user who may change pictures clears the record.
            if (CanEdit())
                StoreFileName(QString());
            PicFileName.clear();
            IsPicLoaded = false;
        }
    }
    // A picture just read from its file counts as saved.
    IsPicSaved = IsPicLoaded;
    ShowPicFileName();
    UpdatePicButtons();
}

void TEmpPixForm::UpdatePicButtons()
{
    Ui::TEmpPixForm& ui = *m_ui;
    const bool edit = CanEdit();
    ui.SaveBtn->setEnabled(IsDescDirty && edit);
    const QListWidgetItem* item = ui.DescList->item(CurrPicIndex);
    // The tool bar shows only for a non-empty row with a clean description when editing is
    // allowed, so a new row needs its description saved first.
    ui.ILMultiImageToolBar->setVisible(!IsDescDirty && item && !item->text().isEmpty() && edit);
    // Delete also works for a stored file that could not be read.
    ui.DelPicBtn->setEnabled((IsPicSaved || storedUnreadable_) && edit);
    FocusControl(ui.DescEdit);
    update();
}

void TEmpPixForm::ShowChangeStamp()
{
    Ui::TEmpPixForm& ui = *m_ui;
    // The empty row clears the panels; a record row reads the current EmpPics record, so the
    // caller must have located it first.
    if (CurrPicIndex >= PicCount) {
        ui.StatusPanel1->clear();
        ui.StatusPanel2->clear();
        ui.StatusPanel3->clear();
        return;
    }
    Table& pics = *dm_.EmpPics;
    ui.StatusPanel1->setText(pics.fieldByName(QStringLiteral("ChangedBy"))->asString());
    ui.StatusPanel2->setText(pics.fieldByName(QStringLiteral("ChangedDt"))->displayText());
    ui.StatusPanel3->setText(pics.fieldByName(QStringLiteral("ChangedTime"))->displayText());
}

void TEmpPixForm::ShowPicFileName()
{
    m_ui->StatusPanel0->setText(PicFileName);
}

void TEmpPixForm::SetCropped(bool cropped)
{
    IsCropped = cropped;
}

void TEmpPixForm::ClearPicture()
{
    m_ui->PMultiImage->clear();
    // The undo copy and the changed state belong to the picture that was shown.
    undoCopy_ = QImage();
    IsPicModified = false;
    storedUnreadable_ = false;
}

QString TEmpPixForm::StoredUnreadableText(const QString& details) const
{
    return QStringLiteral("The stored picture file cannot be read: ") + PicFileName
        + QStringLiteral("\r") + details;
}

void TEmpPixForm::FitPicture()
{
    m_ui->btnFit->setChecked(true);
    // The fit is the button's own: it must not raise the button again.
    ViewChangeHold hold(*m_ui->PMultiImage);
    m_ui->PMultiImage->fit();
}

void TEmpPixForm::SelectPicture()
{
    Ui::TEmpPixForm& ui = *m_ui;
    bool reload = true;
    const int selected = ui.DescList->currentRow();
    // Only a loaded, unsaved, changed picture prompts; reload stays false meanwhile, so
    // re-selecting the same row does not reload and lose the changes.
    if (IsPicLoaded && !IsPicSaved && IsPicModified) {
        reload = false;
        if (selected != CurrPicIndex) {
            QString name = ui.DescList->item(CurrPicIndex)->text().trimmed();
            if (name.isEmpty())
                name = QStringLiteral("<blank>");
            const PromptButton answer = Ask(PromptKind::Warning,
                QStringLiteral("Save picture changes to ") + name + QStringLiteral("?"),
                { PromptButton::Yes, PromptButton::No, PromptButton::Cancel });
            // A save the user cancels keeps the entry, as Cancel does.
            bool stay = answer != PromptButton::Yes && answer != PromptButton::No;
            if (answer == PromptButton::Yes) {
                try {
                    // SavePicture returns false when the user cancels the save.
                    stay = !SavePicture();
                } catch (...) {
                    // A picture that could not be written keeps its entry selected.
                    ui.DescList->setCurrentRow(CurrPicIndex);
                    throw;
                }
            }
            if (stay) {
                ui.DescList->setCurrentRow(CurrPicIndex);
                return;
            }
            // After Yes saved the picture, or after No, the new entry loads its own picture.
            reload = true;
        }
    }
    // A description that fails to store ends the move here.
    if (IsDescDirty && CanEdit() && !StoreDescription())
        return;

    // The row is read after the prompts, since they may have reset it.
    CurrPicIndex = toSmallInt(ui.DescList->currentRow());
    ui.DescEdit->setText(ui.DescList->item(CurrPicIndex)->text());
    IsDescDirty = false;
    SetCropped(false);
    if (CurrPicIndex < PicCount) {
        // A record gone since the list was read is handled by ListChanged.
        if (!LocateEntry(CurrPicIndex)) {
            ListChanged(QStringLiteral("The picture record is gone."));
            return;
        }
        ShowChangeStamp();
        if (reload)
            LoadPicture();
        else
            UpdatePicButtons();
    } else {
        ShowChangeStamp();
        // The empty row has no picture, so the view and the flags are cleared.
        ClearPicture();
        PicFileName.clear();
        ShowPicFileName();
        IsPicLoaded = false;
        IsPicSaved = false;
        UpdatePicButtons();
    }
}
