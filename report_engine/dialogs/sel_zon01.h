#pragma once
// "Select Zone/Sector": picks a zone of ZoneMaster. One instance per program (SelZon01Form),
// created hidden by the program body; it keeps its choice between uses and opens on it.
#include "platform/forms/master_pick_form.h"

#include <memory>

class Field;
class Table;

namespace Ui {
class TSelZon01Form;
}

class TSelZon01Form : public MasterPickForm {
    Q_OBJECT
public:
    explicit TSelZon01Form(QWidget* parent = nullptr);
    ~TSelZon01Form() override;

    QString ZonCode; // where the list starts, and the chosen code
    QString ZonDesc; // the chosen zone's description

    Table* ZonMast = nullptr; // ZoneMaster, index " 0 - ZonCode"
    Field* ZonMastZonCode = nullptr;
    Field* ZonMastDescription = nullptr;

    Ui::TSelZon01Form* ui() const { return m_ui.get(); }

    // Clears ZonDesc and moves to the first zone, in index order, whose code begins with
    // ZonCode, letter case ignored; without one the position stays.
    bool LocateZone();
    void TakeZone();

protected:
    bool Locate() override { return LocateZone(); }
    void Take() override { TakeZone(); }
    QStringList Result() const override { return { ZonCode, ZonDesc }; }
    void SetResult(const QStringList& result) override;

private:
    std::unique_ptr<Ui::TSelZon01Form> m_ui;
};

extern TSelZon01Form* SelZon01Form;
