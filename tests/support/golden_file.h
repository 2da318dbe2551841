#pragma once

#include <QString>

// Compares `text` with the golden file at `relativePath` under the source tree (a test failure
// names the file when it differs or is missing). With VYX_UPDATE_GOLDEN=1 in the environment the
// file is written anew from `text` instead.
void ExpectMatchesGoldenFile(const QString& text, const QString& relativePath);
