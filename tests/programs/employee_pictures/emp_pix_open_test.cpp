// Opening a picture that cannot be loaded: the message names the file and says why, and nothing
// changes: the picture shown, the entry's file, the picture flags and the employee's folder.
#include "pix_form_fixture.h"
#include "platform/imaging/image_view.h"
#include "support/temp_folder.h"
#include "ui_emp_pix_form.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

namespace {

using PixOpenTest = PixFormFixture;

// Encodes the picture in memory in the named format, so the cases can cut real encoded bytes
// short.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST_F(PixOpenTest, APictureThatCannotBeOpenedChangesNothing)
{
    addRecord(10, 1, QStringLiteral("Front"), QStringLiteral("front.jpg"));
    savePicture(folder(10) + QStringLiteral("front.jpg"), 200, 100, "JPG");
    open();
    // Listed once before the loop; every case must leave the employee's folder with exactly these
    // files.
    const QStringList files = QDir(folder(10)).entryList(QDir::Files);
    const QByteArray jpeg = encoded(makePicture(300, 200), "JPEG");
    const QByteArray bmp = encoded(makePicture(300, 300), "BMP");
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    for (const Case& c : {
             // Half of a real JPEG or BMP is a truncated file, to be told apart from an empty file
             // and from plain text; the JPEG reason carries the decoder's own words.
             Case{ "half.jpg", jpeg.left(jpeg.size() / 2),
                 "The file is damaged or incomplete (Corrupt JPEG data: premature end of data "
                 "segment)." },
             Case{ "half.bmp", bmp.left(bmp.size() / 2), "The file is damaged or incomplete." },
             Case{ "empty.jpg", QByteArray(), "The file is empty." },
             Case{ "notes.jpg", "no picture here", "The file is not a picture in a known format." },
         }) {
        // The files are written outside the employee's folder and offered to the file dialog one
        // at a time.
        const QString path = program.path(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeFileBytes(path, c.bytes));
        db->prompts().scriptFile(path);
        click(ui().btnOpen);
        // The name and the reason are joined by a carriage return, as in "Cannot load picture:
        // empty.jpg" then "The file is empty.".
        EXPECT_EQ(db->messages().last(),
            QStringLiteral("Cannot load picture: ") + QString::fromLatin1(c.name) + u'\r'
                + QString::fromLatin1(c.reason));
        // The shown picture keeps the 200 by 100 size of front.jpg after every case, so the failed
        // cases do not pile up changes.
        EXPECT_EQ(ui().PMultiImage->image().size(), QSize(200, 100)) << c.name;
        EXPECT_EQ(form->PicFileName, QStringLiteral("front.jpg")) << c.name;
        EXPECT_TRUE(form->IsPicSaved) << c.name;
        EXPECT_FALSE(form->IsPicModified) << c.name;
        EXPECT_EQ(QDir(folder(10)).entryList(QDir::Files), files) << c.name;
    }
}

} // namespace
