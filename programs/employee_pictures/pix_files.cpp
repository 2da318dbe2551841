/*
 * Checks and reshapes picture file names as text, and compares folders on disk. The checks build
 * on one another: a plain picture name is a plain file name with no control or line-break
 * character, at most kMaxPictureFileName characters long.
 */
#include "programs/employee_pictures/pix_files.h"

#include "foundation/routines/string_routines.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

bool IsPlainFileName(const QString& name)
{
    // Any "..", not only a whole path step, is refused: "a..b.jpg" fails too.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(QStringLiteral(".."));
}

bool IsPlainPictureName(const QString& name)
{
    // A pasted line break would show the name on two lines wherever it is shown.
    const bool control = std::any_of(name.begin(), name.end(), [](QChar c) {
        const QChar::Category category = c.category();
        return category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph;
    });
    return IsPlainFileName(name) && !control && name.size() <= kMaxPictureFileName;
}

bool HasNameBeforeExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // "  .bmp" leaves "  " before the dot, which trims to empty and gives false. "photo", which
    // has no dot, is tested whole.
    return !(dot >= 0 ? name.left(dot) : name).trimmed().isEmpty();
}

bool IsJpgName(const QString& path)
{
    const QString name = FileNameOf(path.trimmed());
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && SameTrimmed(name.mid(dot), QStringLiteral(".JPG"));
}

QString ChangeFileExt(const QString& name, const QString& dottedExt)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // The dot must come after the first character, so ".bmp" is taken as having no extension:
    // ChangeFileExt(".bmp", ".bmp") gives ".bmp.bmp".
    return (dot > 0 ? name.left(dot) : name) + dottedExt;
}

QString FileNameOf(const QString& path)
{
    // Only '/' separates folders here. Without one, lastIndexOf gives -1 and the whole path is
    // returned.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

namespace {

QString CanonicalFolder(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist; the cleaned absolute path is
    // compared instead.
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

} // namespace

bool IsInFolder(const QString& path, const QString& folder)
{
    return CanonicalFolder(QFileInfo(path).absolutePath()) == CanonicalFolder(folder);
}
