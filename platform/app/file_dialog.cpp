#include "platform/app/file_dialog.h"

#include "platform/app/file_icons_by_name.h"
#include "platform/core/exceptions.h"
#include "platform/files/file_system.h"
#include "platform/imaging/image_ops.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr int kPreviewSide = 160;
// Room the fitted size, type and date columns take beyond Qt's own widths of them.
constexpr int kDetailColumnsSlack = 120;

// The icon provider outlives the dialog's model, whose thread asks it until the model is gone.
struct IconsOfDialog {
    FileIconsByName icons_;
};

// The characters a typed name uses as a filter of the list: such a name is never a file's.
bool isNamePattern(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// A file dialog whose accept asks the request's can-close check first.
//
// The dialog changes nothing on the disk: its list is read-only, so neither the Delete key, nor
// F2, nor the context menu deletes or renames a file (the program's database files may be in the
// folder, and on Linux an open file can be deleted). A save dialog keeps "New Folder", as the
// desktop's save dialogs do: the dialog's own button asks for the name and makes an empty folder
// through the file system; Qt's own would need a writable list.
class CheckedFileDialog : private IconsOfDialog, public QFileDialog {
public:
    explicit CheckedFileDialog(const FileDialogRequest& request)
        : request_(request)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::ReadOnly);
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
        fitDetailColumns();
        if (save)
            addNewFolderButton();
        else if (auto* newFolder = findChild<QToolButton*>(QStringLiteral("newFolderButton")))
            newFolder->hide(); // nothing to make where a file is opened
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
        if (isNamePattern(QFileInfo(file.path).fileName())) {
            filterByTypedPattern(file.path);
            return;
        }
        if (!file.path.isEmpty() && !QFileInfo(file.path).isDir() && request_.canClose
            && !request_.canClose(file))
            return;
        QFileDialog::accept();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        if (!shown_) {
            shown_ = true;
            widenForDetailColumns();
        }
    }

private:
    // A typed name with "*" or "?" shows the files it matches, as the desktop's dialogs do, until
    // another type is chosen; a folder typed before it is entered.
    void filterByTypedPattern(const QString& path)
    {
        const QFileInfo typed(path);
        if (typed.absoluteDir() != directory() && typed.absoluteDir().exists())
            setDirectory(typed.absolutePath());
        if (auto* model = findChild<QFileSystemModel*>())
            model->setNameFilters({ typed.fileName() });
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(typed.fileName());
    }

    // The detail view's size, type and date columns always as wide as what they show (Qt's
    // widths cut sizes such as "210.5 KiB").
    void fitDetailColumns()
    {
        if (auto* tree = findChild<QTreeView*>(QStringLiteral("treeView")))
            for (int column = 1; column < tree->header()->count(); ++column)
                tree->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }

    // The dialog as it first shows, in either view, is wide enough for the detail view's columns
    // beside a name column of Qt's width (a preview beside the list takes its room).
    void widenForDetailColumns()
    {
        auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"));
        // The two views take turns in the same place; the one shown tells its width.
        QAbstractItemView* shown = tree && tree->isVisible() ? tree : list;
        if (!tree || !shown)
            return;
        int columns = 0;
        for (int column = 0; column < tree->header()->count(); ++column)
            columns += tree->header()->sectionSize(column);
        const int wanted = width() - shown->viewport()->width() + columns + kDetailColumnsSlack;
        if (wanted <= width())
            return;
        // Kept centred where it was placed, within the screen.
        const QRect screen = this->screen()->availableGeometry();
        const int left = std::max(screen.left(), x() - (wanted - width()) / 2);
        resize(std::min(wanted, screen.width()), height());
        move(std::min(left, screen.right() + 1 - width()), y());
    }

    // Takes the place of Qt's "New Folder" button, which a read-only list disables.
    void addNewFolderButton()
    {
        auto* qtButton = findChild<QToolButton*>(QStringLiteral("newFolderButton"));
        QBoxLayout* row = nullptr;
        for (QBoxLayout* layout : findChildren<QBoxLayout*>())
            if (qtButton && layout->indexOf(qtButton) >= 0)
                row = layout;
        if (!row)
            return;
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("createFolderButton"));
        button->setIcon(qtButton->icon());
        button->setToolTip(qtButton->toolTip());
        button->setAutoRaise(qtButton->autoRaise());
        button->setFixedSize(qtButton->size());
        delete row->replaceWidget(qtButton, button); // the old button's layout item is ours
        qtButton->hide(); // also keeps Qt's "New Folder" out of the context menu
        connect(button, &QToolButton::clicked, this, &CheckedFileDialog::createFolder);
    }

    void createFolder()
    {
        const QString folder = directory().absolutePath();
        bool ok = false;
        const QString name = QInputDialog::getText(this, QStringLiteral("New Folder"),
            QStringLiteral("Folder name:"), QLineEdit::Normal, unusedFolderName(folder), &ok)
                                 .trimmed();
        if (!ok || name.isEmpty())
            return;
        const QString path = folder + QLatin1Char('/') + name;
        try {
            FileSystem& files = FileSystem::current();
            if (name.contains(QLatin1Char('/')) || isNamePattern(name) || name == QLatin1String(".")
                || name == QLatin1String(".."))
                throw EStreamError(
                    QStringLiteral("The folder name \"%1\" is not valid.").arg(name));
            if (files.exists(path))
                throw EStreamError(
                    QStringLiteral("A file or folder named \"%1\" already exists.").arg(name));
            files.createFolder(path);
        } catch (const EStreamError& e) {
            PromptService::current().showError(e.message());
            return;
        }
        setDirectory(path);
    }

    static QString unusedFolderName(const QString& folder)
    {
        const QString base = QStringLiteral("New Folder");
        QString name = base;
        for (int number = 2; FileSystem::current().exists(folder + QLatin1Char('/') + name);
             ++number)
            name = QStringLiteral("%1 (%2)").arg(base).arg(number);
        return name;
    }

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
    bool shown_ = false;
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
