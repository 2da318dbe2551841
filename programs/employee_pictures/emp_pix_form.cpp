#include "programs/employee_pictures/emp_pix_form.h"

#include "foundation/project_vars/project_var.h"
#include "foundation/routines/string_routines.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/prompt_service.h"
#include "platform/files/file_system.h"
#include "platform/files/names_ignoring_case.h"
#include "platform/imaging/image_view.h"
#include "platform/ini/ini_file.h"
#include "platform/printing/printer.h"
#include "platform/table/database_error.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "programs/employee_pictures/emp_pix_vars.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "programs/employee_pictures/id_card_layout.h"
#include "programs/employee_pictures/pellidor_dm.h"
#include "programs/employee_pictures/pix_files.h"
#include "programs/employee_pictures/pix_routines.h"
#include "programs/employee_pictures/pix_sizes.h"
#include "ui_emp_pix_form.h"
#include "ui_emp_view_form.h"

#include <QCoreApplication>
#include <QHeaderView>

TEmpPixForm* EmpPixForm = nullptr;

namespace {

constexpr int kEditRight = 129;

const QString kSaveFilter = QStringLiteral("Windows Bitmap (BMP)|*.bmp|JPEG Bitmap (JPG)|*.jpg");

// The open dialog's filter: every picture type by name, the first entry gathering the extensions
// of all but "All Files (*.*)".
QString OpenFilter()
{
    static const QList<std::pair<const char*, const char*>> types{
        { "All Files (*.*)", "*.*" },
        { "JPEG Bitmap (*.jpg;*.jpeg;*.jpe;*.jif)", "*.jpg;*.jpeg;*.jpe;*.jif" },
        { "TIFF Bitmap (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)",
            "*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif" },
        { "CompuServe Bitmap (*.gif)", "*.gif" },
        { "PaintBrush (*.pcx)", "*.pcx" },
        { "Windows Bitmap (*.bmp;*.dib;*.rle)", "*.bmp;*.dib;*.rle" },
        { "Windows Icon (*.ico)", "*.ico" },
        { "Windows Cursor (*.cur)", "*.cur" },
        { "Portable Network Graphics (*.png)", "*.png" },
        { "DICOM Bitmap (*.dcm;*.dic;*.dicom;*.v2)", "*.dcm;*.dic;*.dicom;*.v2" },
        { "Windows Metafile (*.wmf)", "*.wmf" },
        { "Enhanced Windows Metafile (*.emf)", "*.emf" },
        { "Targa Bitmap (*.tga;*.targa;*.vda;*.icb;*.vst;*.pix)",
            "*.tga;*.targa;*.vda;*.icb;*.vst;*.pix" },
        { "Portable Pixmap, GrayMap, BitMap (*.pxm;*.ppm;*.pgm;*.pbm)", "*.pxm;*.ppm;*.pgm;*.pbm" },
        { "Wireless Bitmap (*.wbmp)", "*.wbmp" },
        { "JPEG2000 (*.jp2)", "*.jp2" },
        { "JPEG2000 Code Stream (*.j2k;*.jpc;*.j2c)", "*.j2k;*.jpc;*.j2c" },
        { "Multipage PCX (*.dcx)", "*.dcx" },
        { "Camera RAW (*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr;"
          "*.sr2)",
            "*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr;*.sr2" },
        { "Photoshop PSD (*.psd;*.psb)", "*.psd;*.psb" },
        { "Vectorial objects (*.iev)", "*.iev" },
        { "Layers (*.lyr)", "*.lyr" },
        { "Layers and objects (*.all)", "*.all" },
        { "Microsoft HD Photo (*.wdp;*.hdp;*.jxr)", "*.wdp;*.hdp;*.jxr" },
        { "Video for Windows (*.avi)", "*.avi" },
        { "MPEG (*.mpeg;*.mpg)", "*.mpeg;*.mpg" },
        { "Windows Media Video (*.wmv)", "*.wmv" },
    };
    QStringList common;
    QStringList pairs;
    for (const auto& [name, patterns] : types) {
        if (QString::fromLatin1(patterns) != QStringLiteral("*.*"))
            common.append(QString::fromLatin1(patterns));
        pairs.append(QString::fromLatin1(name) + u'|' + QString::fromLatin1(patterns));
    }
    return QStringLiteral("All Common Graphic Files|") + common.join(u';') + u'|'
        + pairs.join(u'|');
}

PromptButton Ask(PromptKind kind, const QString& text, QList<PromptButton> buttons)
{
    static const QString captions[] = { QStringLiteral("Information"), QStringLiteral("Warning"),
        QStringLiteral("Error"), QStringLiteral("Confirm"), QString() };
    return PromptService::current().ask(
        { kind, captions[static_cast<int>(kind)], text, std::move(buttons) });
}

void Inform(const QString& text)
{
    Ask(PromptKind::Information, text, { PromptButton::Ok });
}

// Creates the folder unless it is there; false when it still is not.
bool MakeFolder(const QString& path)
{
    FileSystem& files = FileSystem::current();
    if (files.isDirectory(path))
        return true;
    try {
        files.createFolder(path);
    } catch (const Exception&) {
        return false;
    }
    return files.isDirectory(path);
}

// Cancels a pending edit or insert of the table, keeping the first error.
void CancelEditing(Table& table)
{
    if (table.state() == DataSetState::Edit || table.state() == DataSetState::Insert)
        table.cancel();
}

} // namespace

TEmpPixForm::TEmpPixForm(TPellidor_Dm& dm, TEmpViewForm& viewForm, QWidget* parent)
    : FormBase(parent)
    , m_ui(std::make_unique<Ui::TEmpPixForm>())
    , dm_(dm)
    , viewForm_(viewForm)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("EmpPixForm"));
    Ui::TEmpPixForm& ui = *m_ui;
    ui.SaveAsJpgCb->hide();
    ui.PicSizeGrid->horizontalHeader()->hide();
    ui.PicSizeGrid->verticalHeader()->hide();
    ui.PicSizeGrid->setColumnWidth(0, 100);
    ui.PicSizeGrid->setColumnWidth(1, 64);
    ui.PicSizeGrid->setColumnWidth(2, 64);
    for (int row = 0; row < 5; ++row)
        ui.PicSizeGrid->setRowHeight(row, 25);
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
    return HasRight() && folderReady_;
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
    MultiImgHeight = ui.PMultiImage->height();
    MultiImgWidth = ui.PMultiImage->width();
    const QWidget* box = viewForm_.ui()->EmpImgBox;
    FitViewToShape(box->height(), box->width());
    FitPicture();
    CurrPicIndex = 0;
}

void TEmpPixForm::FormCloseHandler()
{
    CurrPicIndex = 0;
    WriteSaveAsJpg();
    dm_.CloseTables();
}

void TEmpPixForm::WriteSaveAsJpg()
{
    // The setting is only remembered: a file that cannot be written does not stop the form.
    try {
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
    if (focusHolds_ == 0 && control->isEnabled() && control->isVisible())
        control->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Showing an employee and an entry

void TEmpPixForm::DisplayCurrentEmpPics()
{
    ++focusHolds_;
    try {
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
    if (EmpID > 0)
        mast.findKey({ EmpID });
    if (Order > 0)
        CurrPicIndex = toSmallInt(Order - 1);
    const bool any = !mast.isEmpty();
    auto text = [&](const char* field) {
        return any ? mast.fieldByName(QString::fromLatin1(field))->asString() : QString();
    };
    MasterEmpID = any ? mast.fieldByName(QStringLiteral("EmpID"))->asInteger() : 0;
    Pix_EmpIdText = QString::number(MasterEmpID);
    Pix_FirstNameText = text("FirstName");
    Pix_LastNameText = text("LastName");
    Pix_MiddleInitialText = text("MiddleInitial");
    setWindowTitle(QStringLiteral("Employee ") + Pix_EmpIdText + QStringLiteral(" - ")
        + Pix_FirstNameText.trimmed() + u' ' + Pix_LastNameText.trimmed());

    PicDirectory = EmpPictureFolder(MasterEmpID);
    entries_.clear();
    ui.DescList->clear();
    folderReady_ = MakeFolder(PicDirectory);
    if (folderReady_) {
        Table& pics = *dm_.EmpPics;
        pics.refresh();
        for (pics.first(); !pics.eof(); pics.next()) {
            entries_.push_back({ pics.fieldByName(QStringLiteral("EpcId"))->asInteger(),
                pics.fieldByName(QStringLiteral("PictureOrder"))->asInteger(),
                pics.fieldByName(QStringLiteral("FileName"))->asString() });
            ui.DescList->addItem(pics.fieldByName(QStringLiteral("Description"))->asString());
        }
    } else {
        // The list of another employee must not stay in front of this one's records.
        Ask(PromptKind::Error, QStringLiteral("Cannot create the picture folder:\r") + PicDirectory,
            { PromptButton::Ok });
    }
    ui.DescList->addItem(QString());
    PicCount = toSmallInt(static_cast<long long>(entries_.size()));
    if (CurrPicIndex > PicCount)
        CurrPicIndex = PicCount;
    ApplyEditRights();

    ui.DescList->setCurrentRow(CurrPicIndex);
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
    if (pics.state() == DataSetState::Browse)
        pics.refresh();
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
            } catch (const EImageError&) {
                // The file stays, and so does its record: only this showing goes without it.
                IsPicLoaded = false;
                Ask(PromptKind::Warning, QStringLiteral("Cannot load picture: ") + PicFileName,
                    { PromptButton::Ok });
            }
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
    ui.ILMultiImageToolBar->setVisible(!IsDescDirty && item && !item->text().isEmpty() && edit);
    ui.DelPicBtn->setEnabled(IsPicSaved && edit);
    FocusControl(ui.DescEdit);
    update();
}

void TEmpPixForm::ShowChangeStamp()
{
    Ui::TEmpPixForm& ui = *m_ui;
    if (CurrPicIndex >= PicCount) {
        ui.StatusPanel1->clear();
        ui.StatusPanel2->clear();
        ui.StatusPanel3->clear();
        return;
    }
    Table& pics = *dm_.EmpPics;
    ui.StatusPanel1->setText(pics.fieldByName(QStringLiteral("ChangedBy"))->asString());
    ui.StatusPanel2->setText(pics.fieldByName(QStringLiteral("ChangedDt"))->displayText());
    ui.StatusPanel3->setText(pics.fieldByName(QStringLiteral("ChangedTime"))->asString());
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
            reload = true;
        }
    }
    if (IsDescDirty && CanEdit() && !StoreDescription())
        return;

    CurrPicIndex = toSmallInt(ui.DescList->currentRow());
    ui.DescEdit->setText(ui.DescList->item(CurrPicIndex)->text());
    IsDescDirty = false;
    SetCropped(false);
    if (CurrPicIndex < PicCount) {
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
        ClearPicture();
        PicFileName.clear();
        ShowPicFileName();
        IsPicLoaded = false;
        IsPicSaved = false;
        UpdatePicButtons();
    }
}

// ---------------------------------------------------------------------------------------------
// The list

void TEmpPixForm::DescListClick()
{
    if (m_ui->DescList->currentRow() != CurrPicIndex)
        SelectPicture();
}

void TEmpPixForm::DescEditChange()
{
    if (IsDescDirty)
        return;
    IsDescDirty = true;
    UpdatePicButtons();
}

void TEmpPixForm::ShowModifyMessage()
{
    Inform(QStringLiteral("Please enter picture description,\rand then click on Modify button."));
}

void TEmpPixForm::SaveBtnClick()
{
    if (m_ui->DescEdit->text().trimmed().isEmpty()) {
        ShowModifyMessage();
        return;
    }
    IsDescDirty = true;
    SelectPicture();
    FocusControl(m_ui->DescList);
}

void TEmpPixForm::UndoBtnClick()
{
    Ui::TEmpPixForm& ui = *m_ui;
    ui.DescEdit->setText(ui.DescList->item(CurrPicIndex)->text());
    IsDescDirty = false;
    UpdatePicButtons();
}

void TEmpPixForm::AddBtnClick()
{
    Ui::TEmpPixForm& ui = *m_ui;
    if (ui.DescEdit->text().trimmed().isEmpty() || IsDescDirty) {
        ShowModifyMessage();
        return;
    }
    const int at = CurrPicIndex;
    const bool written = WriteRecords([&] {
        RenumberEntries(DenseOrders(PicCount, at));
        entries_.insert(entries_.begin() + at, AppendRecord(at + 1, QString()));
    });
    if (!written)
        return;
    ui.DescList->insertItem(at, QString());
    ui.DescList->setCurrentRow(at);
    PicCount = toSmallInt(PicCount + 1);
    PicFileName.clear();
    ui.DescEdit->setText(QString());
    FocusControl(ui.DescEdit);
}

void TEmpPixForm::DeleteBtnClick()
{
    Ui::TEmpPixForm& ui = *m_ui;
    if (CurrPicIndex >= PicCount)
        return;
    const int at = CurrPicIndex;
    if ((!ui.DescList->item(at)->text().isEmpty() || !ui.DescEdit->text().isEmpty())
        && Ask(PromptKind::Confirmation, QStringLiteral("Delete this record?"),
               { PromptButton::Yes, PromptButton::No })
            != PromptButton::Yes)
        return;
    const QString fileName = entries_[size_t(at)].fileName;
    const bool written = WriteRecords([&] {
        FindEntry(at);
        dm_.EmpPics->deleteRecord();
        entries_.erase(entries_.begin() + at);
        RenumberEntries(DenseOrders(PicCount - 1));
    });
    if (!written)
        return;
    delete ui.DescList->takeItem(at);
    PicCount = toSmallInt(PicCount - 1);
    // The file goes after its record, so that a failed write leaves a record with its file.
    if (IsPicLoaded) {
        DeleteEntryFile(fileName, -1);
        PicFileName.clear();
        IsPicLoaded = false;
        IsPicSaved = false;
        ClearPicture();
        ShowPicFileName();
    }
    ui.DescList->setCurrentRow(CurrPicIndex);
    ui.DescEdit->setText(ui.DescList->item(CurrPicIndex)->text());
    IsDescDirty = false;
    SelectPicture();
    FocusControl(ui.DescList);
    UpdatePicButtons();
}

void TEmpPixForm::UpBtnClick()
{
    const int i = CurrPicIndex;
    if (i > 0 && i < PicCount)
        MoveEntry(i, i - 1);
}

void TEmpPixForm::DownBtnClick()
{
    const int i = CurrPicIndex;
    if (i + 1 < PicCount)
        MoveEntry(i, i + 1);
}

void TEmpPixForm::MoveEntry(int from, int to)
{
    Ui::TEmpPixForm& ui = *m_ui;
    // A description being typed is stored first, as leaving the entry stores it.
    if (IsDescDirty && CanEdit()) {
        if (!StoreDescription())
            return;
        IsDescDirty = false;
    }
    const bool written = WriteRecords([&] {
        std::swap(entries_[size_t(from)], entries_[size_t(to)]);
        RenumberEntries(DenseOrders(PicCount));
    });
    if (!written)
        return;
    const QString moved = ui.DescList->item(from)->text();
    ui.DescList->item(from)->setText(ui.DescList->item(to)->text());
    ui.DescList->item(to)->setText(moved);
    CurrPicIndex = toSmallInt(to);
    ui.DescEdit->setText(moved);
    IsDescDirty = false;
    ui.DescList->setCurrentRow(to);
    LocateEntry(to);
    FocusControl(ui.DescList);
    UpdatePicButtons();
}

// ---------------------------------------------------------------------------------------------
// Records

bool TEmpPixForm::WriteRecords(const std::function<void()>& write)
{
    Table& pics = *dm_.EmpPics;
    TableDatabase& db = *pics.database();
    db.startTransaction();
    try {
        write();
        db.commit();
        return true;
    } catch (const EDatabaseError& e) {
        CancelEditing(pics);
        db.rollback();
        ListChanged(e.message());
        return false;
    } catch (...) {
        CancelEditing(pics);
        db.rollback();
        pics.refresh();
        throw;
    }
}

void TEmpPixForm::ListChanged(const QString& reason)
{
    Ask(PromptKind::Warning,
        QStringLiteral("The pictures of this employee were changed meanwhile; nothing was "
                       "stored.\rThe list is shown again.\r")
            + reason,
        { PromptButton::Ok });
    // A list that fails again while it is read back is left as it is then.
    if (reloading_)
        return;
    reloading_ = true;
    try {
        // EmpMast still stands on the employee, whatever index the main form sorts it by.
        ShowEmployee(0, CurrPicIndex + 1);
    } catch (...) {
        reloading_ = false;
        throw;
    }
    reloading_ = false;
}

void TEmpPixForm::FindEntry(int index)
{
    if (!LocateEntry(index))
        throw EDatabaseError(QStringLiteral("The picture record is gone."));
}

TEmpPixForm::Entry TEmpPixForm::AppendRecord(std::int32_t order, const QString& description)
{
    Table& pics = *dm_.EmpPics;
    pics.append();
    pics.fieldByName(QStringLiteral("EmpID"))->setAsInteger(MasterEmpID);
    pics.fieldByName(QStringLiteral("PictureOrder"))->setAsInteger(order);
    pics.fieldByName(QStringLiteral("Description"))->setAsString(description);
    pics.fieldByName(QStringLiteral("FileName"))->setAsString(QString());
    pics.post();
    return { pics.fieldByName(QStringLiteral("EpcId"))->asInteger(), order, QString() };
}

void TEmpPixForm::RenumberPicture(std::int32_t epcId, std::int32_t to)
{
    Table& pics = *dm_.EmpPics;
    if (!pics.locate(QStringLiteral("EpcId"), { epcId }))
        throw EDatabaseError(QStringLiteral("The picture record is gone."));
    pics.edit();
    pics.fieldByName(QStringLiteral("PictureOrder"))->setAsInteger(to);
    pics.post();
}

std::vector<std::int32_t> TEmpPixForm::DenseOrders(int count, int gapAt)
{
    std::vector<std::int32_t> orders;
    for (int i = 0; i < count; ++i)
        orders.push_back(gapAt >= 0 && i >= gapAt ? i + 2 : i + 1);
    return orders;
}

void TEmpPixForm::RenumberEntries(const std::vector<std::int32_t>& orders)
{
    // (EmpID, PictureOrder) is unique: every record that moves parks first on minus its new
    // number, which no entry holds, and then takes the new number.
    std::vector<size_t> moving;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].order == orders[i])
            continue;
        RenumberPicture(entries_[i].epcId, -orders[i]);
        entries_[i].order = -orders[i];
        moving.push_back(i);
    }
    for (size_t i : moving) {
        RenumberPicture(entries_[i].epcId, orders[i]);
        entries_[i].order = orders[i];
    }
}

bool TEmpPixForm::StoreDescription()
{
    Ui::TEmpPixForm& ui = *m_ui;
    const QString text = ui.DescEdit->text();
    const int at = CurrPicIndex;
    const bool append = at >= PicCount;
    const bool written = WriteRecords([&] {
        if (append) {
            RenumberEntries(DenseOrders(PicCount));
            entries_.push_back(AppendRecord(PicCount + 1, text));
        } else {
            FindEntry(at);
            dm_.EmpPics->edit();
            dm_.EmpPics->fieldByName(QStringLiteral("Description"))->setAsString(text);
            dm_.EmpPics->post();
        }
    });
    if (!written)
        return false;
    if (append) {
        PicCount = toSmallInt(PicCount + 1);
        ui.DescList->addItem(QString());
    }
    ui.DescList->item(at)->setText(text);
    return true;
}

bool TEmpPixForm::StoreFileName(const QString& name)
{
    const int at = CurrPicIndex;
    return WriteRecords([&] {
        FindEntry(at);
        dm_.EmpPics->edit();
        dm_.EmpPics->fieldByName(QStringLiteral("FileName"))->setAsString(name);
        dm_.EmpPics->post();
        entries_[size_t(at)].fileName = name;
    });
}

bool TEmpPixForm::NamedByOtherEntry(const QString& name, int exceptEntry) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (static_cast<int>(i) != exceptEntry && !entries_[i].fileName.isEmpty()
            && SameTrimmed(entries_[i].fileName, name))
            return true;
    return false;
}

void TEmpPixForm::DeleteEntryFile(const QString& name, int exceptEntry)
{
    if (!IsPlainPictureName(name) || NamedByOtherEntry(name, exceptEntry))
        return;
    const QString path = FindPictureFile(name);
    if (!path.isEmpty())
        FileSystem::current().remove(path);
}

QString TEmpPixForm::FindPictureFile(const QString& name) const
{
    if (!IsPlainPictureName(name))
        return QString();
    const std::optional<QString> found = findNameIgnoringCase(PicDirectory, name);
    return found ? PicDirectory + *found : QString();
}

// ---------------------------------------------------------------------------------------------
// Pictures

void TEmpPixForm::OpenPicture()
{
    Ui::TEmpPixForm& ui = *m_ui;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.caption = QStringLiteral("Open Picture");
    request.folder = IsOpenFirstTime ? ProjectVar->ExePath : QString();
    IsOpenFirstTime = false;
    request.filter = fileDialogFilter(OpenFilter());
    request.preview = true;
    request.canClose = [this](const ChosenFile& file) {
        if (!IsInFolder(file.path, PicDirectory))
            return true;
        Inform(QStringLiteral("Picture must not be opened from the following directory:\r")
            + PicDirectory);
        return false;
    };
    const std::optional<ChosenFile> chosen = PromptService::current().chooseFileAndFilter(request);
    if (!chosen)
        return;
    try {
        ui.PMultiImage->loadFromFile(chosen->path);
    } catch (const EImageError&) {
        Ask(PromptKind::Warning, QStringLiteral("Cannot load picture: ") + FileNameOf(chosen->path),
            { PromptButton::Ok });
        return;
    }
    PicFileName = FileNameOf(chosen->path);
    undoCopy_ = ui.PMultiImage->image();
    IsPicLoaded = true;
    IsPicSaved = false;
    IsPicModified = false;
    SetCropped(false);
    ShowSizes();
    UpdatePicButtons();
}

bool TEmpPixForm::SavePicture()
{
    Ui::TEmpPixForm& ui = *m_ui;
    if (CurrPicIndex >= PicCount)
        return false;
    SetCropped(false);
    // Renames act on the file the record names, never on a file opened from elsewhere.
    const QString oldName = entries_[size_t(CurrPicIndex)].fileName;
    const QString name = PicFileName.isEmpty() ? QStringLiteral("Untitled") : PicFileName;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.caption = QStringLiteral("Save Picture");
    request.folder = PicDirectory;
    request.fileName = PicDirectory + name;
    request.filter = fileDialogFilter(kSaveFilter);
    request.filterIndex = ui.SaveAsJpgCb->isChecked() ? 2 : 1;
    request.confirmOverwrite = false;
    request.preview = true;
    QString chosenName;
    request.canClose = [&](const ChosenFile& file) {
        if (!IsInFolder(file.path, PicDirectory)) {
            Inform(QStringLiteral("Picture must be saved in the following directory:\r")
                + PicDirectory);
            return false;
        }
        QString fileName = ChangeFileExt(FileNameOf(file.path),
            file.filterIndex == 2 ? QStringLiteral(".jpg") : QStringLiteral(".bmp"));
        if (fileName.size() > kMaxPictureFileName) {
            Inform(QStringLiteral("The picture file name must not be longer than %1 characters:\r")
                       .arg(kMaxPictureFileName)
                + fileName);
            return false;
        }
        if (!IsPlainPictureName(fileName)) {
            Inform(QStringLiteral("The picture file name must not hold \"\\\" or \"..\":\r")
                + fileName);
            return false;
        }
        if (NamedByOtherEntry(fileName, CurrPicIndex)) {
            Inform(QStringLiteral("Another picture of this employee is kept in the file:\r")
                + fileName + QStringLiteral("\rPlease choose another name."));
            return false;
        }
        // A file of that name in another letter case is the one replaced (found as Windows would).
        if (const std::optional<QString> existing = findNameIgnoringCase(PicDirectory, fileName)) {
            fileName = *existing;
            if (Ask(PromptKind::Warning,
                    PicDirectory + fileName + QStringLiteral("\r")
                        + QStringLiteral("already exists.") + QStringLiteral("\r")
                        + QStringLiteral("Do you want to replace it?"),
                    { PromptButton::Yes, PromptButton::No })
                != PromptButton::Yes)
                return false;
        }
        chosenName = fileName;
        return true;
    };
    if (!PromptService::current().chooseFileAndFilter(request) || chosenName.isEmpty())
        return false;

    SavePictureFile(PicDirectory + chosenName);
    const int at = CurrPicIndex;
    const bool deleteOld
        = !oldName.isEmpty() && OldPicIndex == at && !SameTrimmed(chosenName, oldName);
    if (!StoreFileName(chosenName))
        return false;
    if (deleteOld)
        DeleteEntryFile(oldName, at);
    OldPicIndex = toSmallInt(at);
    PicFileName = chosenName;
    IsPicLoaded = true;
    IsPicSaved = true;
    IsPicModified = false;
    ShowPicFileName();
    ShowSizes();
    UpdatePicButtons();
    return true;
}

void TEmpPixForm::SavePictureFile(const QString& path)
{
    if (IsJpgName(path))
        m_ui->PMultiImage->saveAsJpeg(path);
    else
        m_ui->PMultiImage->saveAsBmp(path);
}

void TEmpPixForm::DelPicBtnClick()
{
    if (!IsPicLoaded)
        return;
    if (Ask(PromptKind::Confirmation, QStringLiteral("Delete Picture File?"),
            { PromptButton::Yes, PromptButton::No })
        == PromptButton::No)
        return;
    DeletePictureFile();
}

void TEmpPixForm::DeletePictureFile()
{
    if (CurrPicIndex >= PicCount)
        return;
    const int at = CurrPicIndex;
    const QString stored = entries_[size_t(at)].fileName;
    if (!StoreFileName(QString()))
        return;
    DeleteEntryFile(stored, at);
    PicFileName.clear();
    IsPicLoaded = false;
    IsPicSaved = false;
    ClearPicture();
    ShowPicFileName();
    UpdatePicButtons();
}

bool TEmpPixForm::CheckPicLoaded()
{
    if (IsPicLoaded)
        return true;
    Inform(QStringLiteral(
        "You can't do that: Image is empty.\rAfter scanning, image must be saved first."));
    return false;
}

bool TEmpPixForm::SaveUndoCopy()
{
    if (!CheckPicLoaded())
        return false;
    undoCopy_ = m_ui->PMultiImage->image();
    IsPicSaved = false;
    IsPicModified = true;
    return true;
}

void TEmpPixForm::UndoPicture()
{
    if (!IsPicModified)
        return;
    m_ui->PMultiImage->setImage(undoCopy_);
    m_ui->PMultiImage->update();
    FitPicture();
    FitPicture();
    IsPicLoaded = true;
    IsPicSaved = false;
    IsPicModified = true;
    ShowSizes();
}

void TEmpPixForm::CancelPicBtnClick()
{
    if (!IsPicLoaded || !IsPicModified)
        return;
    ImageView& view = *m_ui->PMultiImage;
    if (PicFileName.isEmpty()) {
        // The picture of an entry without a file; none when that file is missing.
        if (FileSystem::current().exists(NoNameFileName))
            view.loadFromFile(NoNameFileName);
        else
            view.clear();
    } else {
        // The entry's own file when the view shows it, else the picture as opened.
        const bool ownFile = CurrPicIndex < PicCount
            && SameTrimmed(entries_[size_t(CurrPicIndex)].fileName, PicFileName);
        const QString path = ownFile ? FindPictureFile(PicFileName) : QString();
        if (!path.isEmpty())
            view.loadFromFile(path);
        else
            view.setImage(undoCopy_);
    }
    view.update();
    IsPicSaved = false;
    IsPicModified = false;
    SetCropped(false);
}

void TEmpPixForm::CropBtnClick()
{
    Ui::TEmpPixForm& ui = *m_ui;
    if (ui.CropBtn->isChecked()) {
        ui.PMultiImage->setMouseMode(ImageView::MouseMode::Selection);
        ui.btnZpz->setChecked(false);
    } else {
        ui.PMultiImage->setMouseMode(ImageView::MouseMode::None);
    }
}

void TEmpPixForm::btnZpzClick()
{
    Ui::TEmpPixForm& ui = *m_ui;
    if (ui.btnZpz->isChecked()) {
        ui.CropBtn->setChecked(false);
        ui.PMultiImage->setMouseMode(ImageView::MouseMode::Panning);
    } else {
        ui.PMultiImage->setMouseMode(ImageView::MouseMode::None);
    }
}

void TEmpPixForm::btnFitClick()
{
    Ui::TEmpPixForm& ui = *m_ui;
    ViewChangeHold hold(*ui.PMultiImage);
    ui.PMultiImage->setZoom(100);
    if (ui.btnFit->isChecked())
        ui.PMultiImage->fit();
    QCoreApplication::processEvents();
}

void TEmpPixForm::PMultiImageViewChange()
{
    m_ui->btnFit->setChecked(false);
}

void TEmpPixForm::PMultiImageMouseUp()
{
    ImageView& view = *m_ui->PMultiImage;
    if (!view.hasSelection())
        return;
    SaveUndoCopy();
    const QRect selection = view.selection();
    view.crop(selection);
    view.removeSelection();
    FitPicture();
    IsPicSaved = false;
    IsPicModified = true;
    SetCropped(true);
    ShowSizeRow(0, view.imageWidth(), view.imageHeight());
    ShowSizeRow(1, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Sizes and printing

QString TEmpPixForm::ToStrZoom(std::int32_t Value, bool Zoom)
{
    const QString text = QString::number(Value);
    return Zoom ? QStringLiteral("(") + text + QStringLiteral(")") : text;
}

void TEmpPixForm::FitViewToShape(std::int32_t h, std::int32_t w)
{
    m_ui->PMultiImage->resize(ViewSizeForShape(h, w, QSize(MultiImgWidth, MultiImgHeight)));
    SetCropped(false);
}

void TEmpPixForm::ClearSizeGrid()
{
    StringGrid& grid = *m_ui->PicSizeGrid;
    const QString headings[5][3] = {
        { QStringLiteral("Pixel Count"), QStringLiteral("Width"), QStringLiteral("Height") },
        { QStringLiteral("File (Zoom)") },
        { QStringLiteral("Best Fit") },
        { QStringLiteral("Design Screen") },
        { QStringLiteral("Printer") },
    };
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            grid.setCellText(column, row, headings[row][column]);
}

void TEmpPixForm::ShowSizeRow(int row, std::int32_t width, std::int32_t height)
{
    const bool zoom = row == 0 && IsCropped;
    m_ui->PicSizeGrid->setCellText(1, row + 1, ToStrZoom(width, zoom));
    m_ui->PicSizeGrid->setCellText(2, row + 1, ToStrZoom(height, zoom));
}

bool TEmpPixForm::ShowSizes()
{
    const ImageView& view = *m_ui->PMultiImage;
    const int w = view.imageWidth();
    const int h = view.imageHeight();
    ShowSizeRow(0, w, h);
    const QSize best = FitRatioIntoBox(view.size(), Ratio(h, w), false);
    ShowSizeRow(1, best.width(), best.height());
    m_ui->PMultiImage->setSelectionAspectRatio(Ratio(best.height(), best.width()));
    return ShowPrintSizes();
}

bool TEmpPixForm::ShowPrintSizes()
{
    Ui::TEmpPixForm& ui = *m_ui;
    const QWidget* cardView = viewForm_.ui()->EmpView;
    const IniFile ini(EmpPixFullFileName);
    const QSize box(
        ini.readInteger(kEmpPixSection, QStringLiteral("EmpImgWidth"), cardView->width()),
        ini.readInteger(kEmpPixSection, QStringLiteral("EmpImgHeight"), cardView->height()));
    if (printerFailed_)
        return false;
    if (!viewForm_.PickPrinter(-1, ui.PrintersCombo)) {
        printerFailed_ = true;
        return false;
    }
    Printer& printer = Printer::current();
    printer.setOrientation(PageOrientation::Landscape);
    const QSize page = printer.pageSize();
    const ImageView& view = *ui.PMultiImage;
    const QSize design = DesignSize(QSize(view.imageWidth(), view.imageHeight()), box);
    ShowSizeRow(2, design.width(), design.height());
    const QSize dots = PrinterSize(design, page, viewForm_.ui()->CardPanel->width());
    ShowSizeRow(3, dots.width(), dots.height());
    return true;
}

void TEmpPixForm::PrintersComboChange()
{
    Printer& printer = Printer::current();
    const QStringList names = printer.printerNames();
    if (!names.isEmpty()) {
        const int index = m_ui->PrintersCombo->currentIndex();
        printer.setPrinterIndex(index < names.size() ? index : 0);
    }
    const QString name = names.isEmpty() ? QString() : printer.printerName();
    try {
        IniFile(EmpPixFullFileName)
            .writeString(kEmpPixSection, QStringLiteral("PrinterName"), name);
    } catch (const Exception& e) {
        Ask(PromptKind::Error, e.message(), { PromptButton::Ok });
    }
    // The user's choice is tried again, and reported again when it fails.
    printerFailed_ = false;
    if (ShowSizes())
        UpdatePicButtons();
}

void TEmpPixForm::PrintIdCard()
{
    if (!PicFileName.isEmpty() && !IsPicSaved) {
        Ask(PromptKind::Error, QStringLiteral("You must save picture before printing."),
            { PromptButton::Ok });
        return;
    }
    const QString found = FindPictureFile(PicFileName);
    PicFullFileName = PicFileName.isEmpty() ? QString()
        : found.isEmpty()                   ? PicDirectory + PicFileName
                                            : found;
    IsUpdateMulti = false;
    auto vars = std::make_unique<TEmpPixVars>();
    vars->InitVars(CompanyLogoDir, PicFullFileName, Pix_EmpIdText, Pix_FirstNameText,
        Pix_LastNameText, Pix_MiddleInitialText);
    viewForm_.EmpPixVars = vars.get();
    struct Release {
        TEmpViewForm& form;
        ~Release() { form.EmpPixVars = nullptr; }
    } release{ viewForm_ };
    viewForm_.exec();
    vars->SaveVars(IsUpdateMulti, EmpShapeHeight, EmpShapeWidth);
    if (IsUpdateMulti)
        FitViewToShape(EmpShapeHeight, EmpShapeWidth);
    printerFailed_ = false;
    // A new box shape changes the selection's proportions too, which ShowSizes sets.
    if (IsUpdateMulti && IsPicLoaded)
        ShowSizes();
    else
        ShowPrintSizes();
}
