#pragma once
// The rules of the employee's picture files: the names a record may hold, the format a name asks
// for, the extension a save filter gives, and where a dialog's file lies.
#include <QString>

// The longest file name a picture record holds.
inline constexpr int kMaxPictureFileName = 40;

// A plain name of a file in a given folder: not empty, with no folder part and no "..".
bool IsPlainFileName(const QString& name);

// A name a record may point to: a plain name in the employee's folder without a control
// character or line break, no longer than the field. Anything else counts as no picture: it is
// never loaded, replaced or deleted.
bool IsPlainPictureName(const QString& name);

// The name has more than blanks before its extension: ".bmp" names only an extension (and would
// be saved as the hidden ".bmp.bmp").
bool HasNameBeforeExtension(const QString& name);

// The extension is ".JPG", trimmed and ignoring case.
bool IsJpgName(const QString& path);

// The name with its extension (from the last full stop of the name) replaced by `dottedExt`, or
// `dottedExt` appended when it has none.
QString ChangeFileExt(const QString& name, const QString& dottedExt);

// The name of the file without its folder.
QString FileNameOf(const QString& path);

// True when the file `path` lies directly in `folder`, the folders compared as canonical absolute
// paths (links resolved), so that "a/./b" and "a/b" are one folder.
bool IsInFolder(const QString& path, const QString& folder);
