// The Qt file and font dialogs of the prompt service, answered by a modal script.
#include "platform/app/file_dialog.h"
#include "platform/app/font_dialog.h"
#include "support/modal_script.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

TEST(QtFileDialog, TheCanCloseCheckKeepsTheDialogOpenUntilItAcceptsAFile)
{
    TempFolder folder;
    ASSERT_TRUE(writeFileBytes(folder.path("a.bmp"), "x"));
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.caption = QStringLiteral("Save Picture");
    request.folder = folder.path();
    request.filter
        = fileDialogFilter(QStringLiteral("Windows Bitmap (BMP)|*.bmp|JPEG Bitmap (JPG)|*.jpg"));
    request.filterIndex = 2;
    request.preview = true;
    QList<ChosenFile> asked;
    request.canClose = [&](const ChosenFile& file) {
        asked.append(file);
        return file.path.endsWith(QLatin1String("b.jpg"));
    };
    bool stayedOpen = false;
    ModalScript script;
    script.then([&](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog.selectedNameFilter(), request.filter.split(";;").at(1));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QStringLiteral("first.jpg"));
        static_cast<QDialog&>(dialog).accept();
        stayedOpen = dialog.isVisible();
        dialog.selectNameFilter(request.filter.split(";;").at(0));
        name->setText(QStringLiteral("b.jpg"));
        static_cast<QDialog&>(dialog).accept();
    });

    const std::optional<ChosenFile> chosen = runFileDialog(request);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, folder.path("b.jpg"));
    EXPECT_EQ(chosen->filterIndex, 1);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].path, folder.path("first.jpg"));
    EXPECT_EQ(asked[0].filterIndex, 2);
}

TEST(QtFontDialog, EditsFaceSizeStyleAndKeepsAnUnchangedColourCode)
{
    FontDialogRequest request;
    request.caption = QStringLiteral("Font");
    request.font.name = QStringLiteral("MS Sans Serif");
    request.font.points = 8;
    ModalScript script;
    script.then([](QWidget& window) {
        window.findChild<QSpinBox*>()->setValue(11);
        for (QCheckBox* box : window.findChildren<QCheckBox*>())
            if (box->text() == QLatin1String("Bold") || box->text() == QLatin1String("Strikeout"))
                box->setChecked(true);
        dynamic_cast<QDialog&>(window).accept();
    });
    const std::optional<FontDescription> font = runFontDialog(request);
    EXPECT_EQ(script.seen(), QStringList({ "Font" }));
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name, "MS Sans Serif"); // the face as given while not changed
    EXPECT_EQ(font->points, 11);
    EXPECT_TRUE(font->bold);
    EXPECT_FALSE(font->italic);
    EXPECT_TRUE(font->strikeOut);
    EXPECT_EQ(font->color, color_codes::kWindowText);

    script.then([](QWidget& window) { dynamic_cast<QDialog&>(window).reject(); });
    EXPECT_EQ(runFontDialog(request), std::nullopt);
}

} // namespace
