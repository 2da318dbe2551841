#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Writes a file so that the target name appears only complete: the content goes to a temporary
// file in the target folder (through the file seam), renamed over the target when `write`
// returns. When `write` or the file fails, no new file is left, an earlier file of that name is
// untouched and the exception reaches the caller.
void writeFileAtomically(const QString& path, const std::function<void(QIODevice&)>& write);
