// The pictures of the employee form: opening, saving, deleting and undoing picture files, and
// cropping, panning and fitting the picture in view.
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/string_routines.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/files/file_system.h"
#include "platform/files/names_ignoring_case.h"
#include "platform/imaging/image_view.h"
#include "platform/table/database_error.h"
#include "programs/employee_pictures/emp_pix_form.h"
#include "programs/employee_pictures/emp_pix_form_internal.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "programs/employee_pictures/pix_files.h"
#include "ui_emp_pix_form.h"
#include "ui_emp_view_form.h"

#include <QCoreApplication>

namespace {

// Two description|pattern pairs in this order: SavePicture takes filter index 1 as BMP and index 2
// as JPG, so reordering them would save files under the wrong extension.
const QString kSaveFilter = QStringLiteral("Windows Bitmap (BMP)|*.bmp|JPEG Bitmap (JPG)|*.jpg");

// The open dialog's filter: every picture type by name, the first entry gathering the extensions
// of all but "All Files (*.*)".
QString OpenFilter()
{
    // Built once on first call and kept for the life of the program; each pair is the text shown
    // in the dialog and the patterns it matches.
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
    // common gathers every pattern group except "*.*", and pairs keeps each entry as
    // "name|patterns", so the dialog sees alternating description and pattern fields.
    QStringList common;
    QStringList pairs;
    for (const auto& [name, patterns] : types) {
        if (QString::fromLatin1(patterns) != QStringLiteral("*.*"))
            common.append(QString::fromLatin1(patterns));
        pairs.append(QString::fromLatin1(name) + u'|' + QString::fromLatin1(patterns));
    }
    // The result starts with the combined entry, e.g. "All Common Graphic
    // Files|*.jpg;*.jpeg;*.jpe;*.jif;*.tif;…;*.wmv|All Files (*.*)|*.*|JPEG Bitmap …", so every
    // picture type is offered first.
    return QStringLiteral("All Common Graphic Files|") + common.join(u';') + u'|'
        + pairs.join(u'|');
}

} // namespace

using namespace EmpPixFormInternal;

// ---------------------------------------------------------------------------------------------
// Pictures

void TEmpPixForm::OpenPicture()
{
    Ui::TEmpPixForm& ui = *m_ui;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.caption = QStringLiteral("Open Picture");
    // Only the first open of the form's life starts in the program's folder; from then on the
    // folder is left empty and the flag stays false.
    request.folder = IsOpenFirstTime ? ProjectVar->ExePath : QString();
    IsOpenFirstTime = false;
    request.filter = fileDialogFilter(OpenFilter());
    request.preview = true;
    // Returning false keeps the dialog open, so a file inside PicDirectory can never be chosen
    // here; pictures there belong to records and are reached through them.
    request.canClose = [this](const ChosenFile& file) {
        if (!IsInFolder(file.path, PicDirectory))
            return true;
        Inform(QStringLiteral("Picture must not be opened from the following directory:\r")
            + PicDirectory);
        return false;
    };
    // No value means the user cancelled, and nothing on the form changes.
    const std::optional<ChosenFile> chosen = PromptService::current().chooseFileAndFilter(request);
    if (!chosen)
        return;
    // A load failure warns and returns before any flag is touched, so the form keeps describing
    // the picture it showed before.
    try {
        ui.PMultiImage->loadFromFile(chosen->path);
    } catch (const EImageLoadError& error) {
        Ask(PromptKind::Warning,
            QStringLiteral("Cannot load picture: ") + FileNameOf(chosen->path) + u'\r'
                + error.reason(),
            { PromptButton::Ok });
        return;
    }
    // The picture shows at 100 per cent, not fitted.
    PMultiImageViewChange();
    // A readable picture now replaces any unreadable stored one, and the undo copy starts from the
    // picture as opened.
    storedUnreadable_ = false;
    PicFileName = FileNameOf(chosen->path);
    undoCopy_ = ui.PMultiImage->image();
    IsPicLoaded = true;
    // The opened file lies outside PicDirectory, so it counts as unsaved until SavePicture writes
    // it there.
    IsPicSaved = false;
    IsPicModified = false;
    SetCropped(false);
    ShowSizes();
    UpdatePicButtons();
}

// Returns true only after the record and the file are both written; false when there is no current
// entry, the stored picture is unreadable, the dialog is cancelled, or the transaction fails.
bool TEmpPixForm::SavePicture()
{
    Ui::TEmpPixForm& ui = *m_ui;
    if (CurrPicIndex >= PicCount)
        return false;
    if (storedUnreadable_) {
        Inform(StoredUnreadableText(QStringLiteral("Open a picture to replace it.")));
        return false;
    }
    SetCropped(false);
    // Renames act on the file the record names, never on a file opened from elsewhere.
    const QString oldName = entries_[size_t(CurrPicIndex)].fileName;
    // A picture with no file name yet is offered as "Untitled" in PicDirectory.
    const QString name = PicFileName.isEmpty() ? QStringLiteral("Untitled") : PicFileName;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.caption = QStringLiteral("Save Picture");
    request.folder = PicDirectory;
    request.fileName = PicDirectory + name;
    request.filter = fileDialogFilter(kSaveFilter);
    request.filterIndex = ui.SaveAsJpgCb->isChecked() ? 2 : 1;
    // The dialog's own overwrite question is off because canClose asks its own, after matching an
    // existing name regardless of letter case.
    request.confirmOverwrite = false;
    request.preview = true;
    QString chosenName;
    // Captures by reference: chosenName is set only when every check passes, so it stays empty on
    // cancel or rejection.
    request.canClose = [&](const ChosenFile& file) {
        if (!IsInFolder(file.path, PicDirectory)) {
            Inform(QStringLiteral("Picture must be saved in the following directory:\r")
                + PicDirectory);
            return false;
        }
        const QString typed = FileNameOf(file.path);
        // The extension always follows the chosen filter, not what was typed: "smith.png" typed
        // with the JPG filter becomes "smith.jpg".
        QString fileName = ChangeFileExt(
            typed, file.filterIndex == 2 ? QStringLiteral(".jpg") : QStringLiteral(".bmp"));
        if (!CheckSaveName(typed, fileName))
            return false;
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
    // Both a cancelled dialog and an empty chosenName end the save without touching records or
    // files.
    if (!PromptService::current().chooseFileAndFilter(request) || chosenName.isEmpty())
        return false;

    const int at = CurrPicIndex;
    // The old file is dropped only when the record had a name, the view still shows that entry's
    // own picture, and the name really changes: "a.bmp" saved as "a.jpg" deletes "a.bmp", while "
    // a.bmp" saved as "a.bmp" keeps it.
    const bool deleteOld
        = !oldName.isEmpty() && OldPicIndex == at && !SameTrimmed(chosenName, oldName);
    // The file is written once the entry's record has taken its name, inside the same
    // transaction; when that transaction is rolled back, the file is put back as it was.
    const QString path = PicDirectory + chosenName;
    // replaced keeps the bytes of any file about to be overwritten, and written tells the rollback
    // whether there is anything on disk to undo.
    std::optional<QByteArray> replaced;
    bool written = false;
    // The first function does the work inside the transaction; the second runs when it is rolled
    // back and puts the file back the way it was.
    const bool stored = WriteRecords(
        [&] {
            // Checked again inside the transaction, since the name may have been taken after
            // canClose accepted it; throwing rolls everything back.
            if (NamedByRecord(chosenName, entries_[size_t(at)].epcId))
                throw EDatabaseError(
                    QStringLiteral("Another picture of this employee is kept in the file ")
                    + chosenName + u'.');
            FindEntry(at);
            EditEntry(entries_[size_t(at)], [&](Table& pics) {
                pics.fieldByName(QStringLiteral("FileName"))->setAsString(chosenName);
            });
            // Read before writing so a rollback can restore the previous contents of a replaced
            // file.
            replaced = FileSystem::current().readIfFile(path);
            SavePictureFile(path);
            written = true;
        },
        [&] {
            if (!written)
                return;
            // A file that existed is restored in one step; a file created by this save is removed.
            if (replaced)
                FileSystem::current().replaceAtomically(path, *replaced);
            else
                FileSystem::current().remove(path);
        });
    if (!stored)
        return false;
    // The old file goes only after the transaction has committed, so a failed save never loses it.
    if (deleteOld)
        DeleteUnnamedFile(oldName);
    // Records that the view now shows this entry's own file, which the next save's deleteOld test
    // relies on.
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

// Checks run in this order and stop at the first failure, telling the user why; the empty-name
// test uses the typed name, the rest the name with its final extension.
bool TEmpPixForm::CheckSaveName(const QString& typed, const QString& fileName)
{
    // A typed name such as ".jpg" has nothing before its extension and is refused.
    if (!HasNameBeforeExtension(typed)) {
        Inform(
            QStringLiteral("The picture file name needs a name before its extension:\r") + typed);
        return false;
    }
    // The length is measured after the extension change, so the extension counts toward
    // kMaxPictureFileName.
    if (fileName.size() > kMaxPictureFileName) {
        Inform(QStringLiteral("The picture file name must not be longer than %1 characters:\r")
                   .arg(kMaxPictureFileName)
            + fileName);
        return false;
    }
    if (!IsPlainPictureName(fileName)) {
        Inform(QStringLiteral(
                   "The picture file name must not hold \"\\\", \"..\" or control characters:\r")
            + fileName);
        return false;
    }
    // Asked of the records as they stand: another program may have named the file meanwhile.
    if (NamedByRecord(fileName, entries_[size_t(CurrPicIndex)].epcId)) {
        Inform(QStringLiteral("Another picture of this employee is kept in the file:\r") + fileName
            + QStringLiteral("\rPlease choose another name."));
        return false;
    }
    return true;
}

void TEmpPixForm::SavePictureFile(const QString& path)
{
    // The format follows the path's extension, which SavePicture's canClose has already set from
    // the chosen filter.
    if (IsJpgName(path))
        m_ui->PMultiImage->saveAsJpeg(path);
    else
        m_ui->PMultiImage->saveAsBmp(path);
}

void TEmpPixForm::DelPicBtnClick()
{
    // There is something to delete only when a picture is loaded or the record names a file that
    // could not be read.
    if (!IsPicLoaded && !storedUnreadable_)
        return;
    // With only Yes and No offered, any answer other than No goes on to delete.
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
    // The name is taken before the record is cleared, since afterwards the entry no longer holds
    // it.
    const QString stored = entries_[size_t(at)].fileName;
    // The record is cleared first; when that fails the file and the form stay as they are.
    if (!StoreFileName(QString()))
        return;
    DeleteUnnamedFile(stored);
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

// Takes a copy of the image before an edit and marks the picture changed; returns false, copying
// nothing, when no picture is loaded.
bool TEmpPixForm::SaveUndoCopy()
{
    if (!CheckPicLoaded())
        return false;
    undoCopy_ = m_ui->PMultiImage->image();
    IsPicSaved = false;
    IsPicModified = true;
    return true;
}

// Only one step back: undoCopy_ holds the image from before the last edit, and the picture still
// counts as modified because it differs from the saved file.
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
    // Nothing to put back unless a loaded picture has been changed.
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
    // The picture shows at 100 per cent, not fitted.
    PMultiImageViewChange();
    view.update();
    IsPicSaved = false;
    IsPicModified = false;
    SetCropped(false);
}

void TEmpPixForm::CropBtnClick()
{
    Ui::TEmpPixForm& ui = *m_ui;
    // Cropping and panning exclude each other: turning one on unchecks the other, and turning
    // either off leaves the mouse doing nothing in the view.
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

// Zoom goes back to 100 first, so unchecking the button returns to actual size and checking it
// fits from that state.
void TEmpPixForm::btnFitClick()
{
    Ui::TEmpPixForm& ui = *m_ui;
    ViewChangeHold hold(*ui.PMultiImage);
    ui.PMultiImage->setZoom(100);
    if (ui.btnFit->isChecked())
        ui.PMultiImage->fit();
    // Pending events are handled before returning, so the new zoom is shown at once.
    QCoreApplication::processEvents();
}

// Any change of view unchecks the fit button, since the picture may no longer be fitted;
// OpenPicture and CancelPicBtnClick call it to show 100 per cent.
void TEmpPixForm::PMultiImageViewChange()
{
    m_ui->btnFit->setChecked(false);
}

// Releasing the mouse over a selection crops to it at once, keeping the picture before the crop
// for undo, and then fits the result.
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
    // Row 0 shows the cropped size in parentheses because SetCropped(true) has set IsCropped; the
    // best-fit row is zeroed.
    ShowSizeRow(0, view.imageWidth(), view.imageHeight());
    ShowSizeRow(1, 0, 0);
}
