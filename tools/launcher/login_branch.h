#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The name of the branch `brnId` in the branch table of the database in the data folder
// `dataPath`; none when no branch has that id. A user held to a branch signs on with it, as the
// menu's sign-on hands both on.
std::optional<QString> LoginBranchName(const QString& dataPath, std::int32_t brnId);
