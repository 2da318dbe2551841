// The pictures on the card designer: the logo and the employee picture, and choosing the logo.
#include "foundation/routines/string_routines.h"
#include "platform/files/file_system.h"
#include "platform/imaging/image_view.h"
#include "programs/employee_pictures/emp_pix_vars.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "programs/employee_pictures/emp_view_form_internal.h"
#include "programs/employee_pictures/pix_files.h"
#include "programs/employee_pictures/pix_sizes.h"
#include "ui_emp_view_form.h"

#include <QFileInfo>

namespace {

// BMP and JPEG patterns for the logo file dialog, passed through fileDialogFilter; they match the
// two extensions LogoPathBtnClick accepts after the dialog closes.
const QString kLogoFilter = QStringLiteral(
    "Windows Bitmap files  (*.bmp) |*.BMP|JPEG files  (*.jpeg, *.jpg)|*.JPEG;*.JPG");

} // namespace

using namespace EmpViewFormInternal;

// ---------------------------------------------------------------------------------------------
// Pictures

QString TEmpViewForm::LogoDir() const
{
    // The fallback folder ends in a slash because LogoPathBtnClick joins the folder to a file name
    // by plain concatenation.
    return EmpPixVars ? EmpPixVars->FCompanyLogoDir : dataPath_ + QStringLiteral("Pictures/");
}

QString TEmpViewForm::EmpPictureFile() const
{
    // Empty when no EmpPixVars is set; LoadImages and PrintCard both read an empty result as "no
    // employee picture".
    return EmpPixVars ? EmpPixVars->FPicFullFileName : QString();
}

QString TEmpViewForm::LogoFile(const QString& name) const
{
    // The logo lies in the logo folder: a name with a folder part names no logo.
    return IsPlainFileName(name) ? findFileIgnoringCase(LogoDir(), name) : QString();
}

// Loads the file into the view and, only on success, sizes the view to fit the box with the
// image's height-to-width ratio. An EImageLoadError gives its reason and any other Exception gives
// its message in `failure`, and the result is false. Callers then clear or restore the view
// themselves.
bool TEmpViewForm::LoadImageToBox(
    ImageView* view, const QString& fileName, const QWidget* box, QString& failure)
{
    try {
        view->loadFromFile(fileName);
    } catch (const EImageLoadError& error) {
        failure = error.reason();
        return false;
    } catch (const Exception& error) {
        failure = error.message();
        return false;
    }
    view->resize(FitRatioIntoBox(
        box->size(), Ratio(view->imageHeight(), view->imageWidth()), /*atLeastOne=*/true));
    view->fit();
    return true;
}

// Each view ends either loaded from its current file or cleared, and an error is shown for each
// picture that failed. A logo failure does not stop the employee picture from loading.
void TEmpViewForm::LoadImages()
{
    Ui::TEmpViewForm& ui = *m_ui;
    // A view shows only what loaded in this showing: never an earlier employee's picture.
    bool logoFailed = false;
    const QString logoName = ui.LogoFileNameLb->text();
    if (logoName.isEmpty()) {
        ui.LogoView->clear();
    } else if (!IsPlainFileName(logoName)) {
        logoFailed = true;
        ui.LogoView->clear();
        ShowError(QStringLiteral("Company Logo failed to load.\rThe name ") + logoName
            + QStringLiteral(" has a folder part: the logo is a file of ") + LogoDir());
    } else if (QString failure;
               !LoadImageToBox(ui.LogoView, LogoFile(logoName), ui.LogoImgBox, failure)) {
        logoFailed = true;
        ui.LogoView->clear();
        ShowError(QStringLiteral("Company Logo failed to load.\r") + failure);
    }
    bool pictureFailed = false;
    const QString picture = EmpPictureFile();
    if (picture.isEmpty()) {
        ui.EmpView->clear();
    } else if (QString failure; !LoadImageToBox(ui.EmpView, picture, ui.EmpImgBox, failure)) {
        pictureFailed = true;
        ui.EmpView->clear();
        ShowError(QStringLiteral("Employee Picture failed to load.\r") + failure);
    }
    // Placement also runs for a view cleared because no file is named; only a failed load skips
    // it.
    if (!logoFailed)
        PlaceLogoImage();
    if (!pictureFailed)
        PlaceEmpImage();
}

// Lets the user pick a logo anywhere, checks that it loads and has a BMP or JPEG extension, and
// stores it in the logo folder under its own file name. The label, and with it the saved layout,
// changes only after every step succeeds.
void TEmpViewForm::LogoPathBtnClick()
{
    Ui::TEmpViewForm& ui = *m_ui;
    const QString folder = LogoDir();
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.caption = QStringLiteral("Open");
    request.folder = folder;
    // Preselects the current logo in the dialog only when one is set.
    if (!ui.LogoFileNameLb->text().isEmpty())
        request.fileName = folder + ui.LogoFileNameLb->text();
    request.filter = fileDialogFilter(kLogoFilter);
    request.preview = true;
    const std::optional<QString> chosen = PromptService::current().chooseFile(request);
    if (!chosen)
        return;
    // Only the file name is kept, so the label never holds a folder part.
    const QString name = QFileInfo(*chosen).fileName();

    // Until the logo is in the logo folder, the card keeps the logo it had.
    const QImage previousImage = ui.LogoView->image();
    const QRect previousPlace = ui.LogoView->geometry();
    const auto restoreView = [&] {
        if (previousImage.isNull()) {
            ui.LogoView->clear();
            return;
        }
        ui.LogoView->setImage(previousImage);
        ui.LogoView->setGeometry(previousPlace);
        ui.LogoView->fit();
    };
    if (QString failure; !LoadImageToBox(ui.LogoView, *chosen, ui.LogoImgBox, failure)) {
        ShowError(QStringLiteral("Company Logo failed to load.\r") + failure);
        return;
    }
    // For "Logo.jpeg" this gives ".jpeg"; a name with no suffix gives "." and matches neither
    // format.
    const QString extension = QStringLiteral(".") + QFileInfo(name).suffix();
    const bool asBmp = SameTrimmed(extension, QStringLiteral(".BMP"));
    const bool asJpeg = SameTrimmed(extension, QStringLiteral(".JPG"))
        || SameTrimmed(extension, QStringLiteral(".JPEG"));
    if (!asBmp && !asJpeg) {
        restoreView();
        ShowError(QStringLiteral("Company Logo File Name: ") + name + QStringLiteral("\r")
            + QStringLiteral("has invalid extension."));
        return;
    }
    const QString target = LogoFile(name);
    const QFileInfo source(*chosen);
    const QFileInfo existing(target);
    // A logo taken from the logo folder itself is used as it is: saving it over itself would
    // lose quality with every JPEG save.
    if (!existing.exists() || existing.canonicalFilePath() != source.canonicalFilePath()) {
        if (existing.exists()
            && Ask(PromptKind::Confirmation, QStringLiteral("Confirm"),
                   QStringLiteral("Company Logo File Name: ") + existing.fileName()
                       + QStringLiteral("\ralready exists in ") + folder
                       + QStringLiteral("\rReplace it?"),
                   { PromptButton::Yes, PromptButton::No })
                != PromptButton::Yes) {
            restoreView();
            return;
        }
        try {
            // The file is written from the image held by the view, not copied, in the format its
            // extension names; a failure here leaves the label unchanged and restores the old
            // view.
            FileSystem::current().createFolder(folder);
            if (asBmp)
                ui.LogoView->saveAsBmp(target);
            else
                ui.LogoView->saveAsJpeg(target);
        } catch (const Exception& e) {
            restoreView();
            ShowError(e.message());
            return;
        }
    }
    // Reached both after a save and when the chosen file already is the file in the logo folder.
    SetDirty();
    ui.LogoFileNameLb->setText(name);
    PlaceLogoImage();
}
