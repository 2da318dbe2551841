#include "platform/app/file_dialog.h"

#include "platform/app/file_icons_by_name.h"
#include "platform/imaging/image_ops.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

namespace {

constexpr int kPreviewSide = 160;

// The icon provider outlives the dialog's model, whose thread asks it until the model is gone.
struct IconsOfDialog {
    FileIconsByName icons_;
};

// A file dialog whose accept asks the request's can-close check first.
class CheckedFileDialog : private IconsOfDialog, public QFileDialog {
public:
    explicit CheckedFileDialog(const FileDialogRequest& request)
        : request_(request)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        // Set before the dialog lists a folder: its model asks the provider about every entry.
        setIconProvider(&icons_);
        setWindowTitle(fileDialogTitle(request));
        const bool save = request.mode == FileDialogRequest::Mode::Save;
        setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (save && !request.confirmOverwrite)
            setOption(QFileDialog::DontConfirmOverwrite);
        if (!request.folder.isEmpty())
            setDirectory(request.folder);
        if (!request.fileName.isEmpty())
            selectFile(request.fileName);
        if (!request.filter.isEmpty()) {
            filters_ = request.filter.split(QStringLiteral(";;"));
            setNameFilters(filters_);
            const int index = request.filterIndex - 1;
            if (index >= 0 && index < filters_.size())
                selectNameFilter(filters_[index]);
        }
        if (request.preview)
            addPreview();
    }

    ChosenFile chosen() const
    {
        const QStringList files = selectedFiles();
        const int filter = int(filters_.indexOf(selectedNameFilter()));
        return { files.value(0), filter >= 0 ? filter + 1 : request_.filterIndex };
    }

    void accept() override
    {
        // Qt's own dialog accepts a typed folder name by entering it; only a file is checked.
        const ChosenFile file = chosen();
        if (!file.path.isEmpty() && !QFileInfo(file.path).isDir() && request_.canClose
            && !request_.canClose(file))
            return;
        QFileDialog::accept();
    }

private:
    void addPreview()
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (!grid)
            return;
        auto* preview = new QLabel(this);
        preview->setFixedSize(kPreviewSide, kPreviewSide);
        preview->setAlignment(Qt::AlignCenter);
        preview->setFrameShape(QFrame::StyledPanel);
        grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
        connect(this, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
            // The preview decodes by the pictures' own rules: a file merely highlighted must not
            // reach a decoder that is never used to open pictures, nor take more memory. It reads
            // through the file system, which refuses the files of an open database.
            QImage image;
            if (QFileInfo(path).isFile()) {
                try {
                    image = loadImagePreview(path, QSize(kPreviewSide, kPreviewSide));
                } catch (const EImageError&) {
                }
            }
            preview->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
        });
    }

    const FileDialogRequest& request_;
    QStringList filters_;
};

} // namespace

QString fileDialogTitle(const FileDialogRequest& request)
{
    if (!request.caption.isEmpty())
        return request.caption;
    return request.mode == FileDialogRequest::Mode::Save ? QStringLiteral("Save As")
                                                         : QStringLiteral("Open");
}

std::optional<ChosenFile> runFileDialog(const FileDialogRequest& request)
{
    CheckedFileDialog dialog(request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const ChosenFile chosen = dialog.chosen();
    if (chosen.path.isEmpty())
        return std::nullopt;
    return chosen;
}
