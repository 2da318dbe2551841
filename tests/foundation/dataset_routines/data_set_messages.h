#pragma once

#include "foundation/routines/dataset_routines.h"
#include "platform/app/application.h"

#include <utility>

// The name of a data-set announcement ("OpenData", "CloseData", "RefreshData"); null for any
// other message.
inline const char* dataSetMessageName(const AppMessage& message)
{
    for (auto [id, name] : { std::pair{ OpenDataMsg, "OpenData" }, { CloseDataMsg, "CloseData" },
             { RefreshDataMsg, "RefreshData" } })
        if ((message.id & 0xFFFF) == id)
            return name;
    return nullptr;
}
