#pragma once

#include <QString>

#include <cstdint>

// What the main form asks of the program's selection dialogs ("Select Site", "Select Zone/Sector",
// "Select Branch"). Each call shows its dialog and is true when it was closed with OK, leaving the
// choice in its argument. The program body hands the form the real dialogs; tests answer from a
// script.
class VarnseyDialogs {
public:
    struct Site {
        std::int32_t ClnId = 0;
        QString ClnName;
        QString SitId; // as the dialog shows it
        QString Name;
    };
    struct Zone {
        QString ZonCode;
        QString ZonDesc;
    };
    struct Branch {
        std::int32_t BrnId = 0;
        QString BrnName;
    };

    virtual ~VarnseyDialogs() = default;
    virtual bool SelectSite(Site& choice) = 0;
    virtual bool SelectZone(Zone& choice) = 0;
    virtual bool SelectBranch(Branch& choice) = 0;
};
