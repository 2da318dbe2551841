#pragma once
// A small form with one control of each kind, whose every event writes a line to a log.
#include "platform/forms/form_base.h"

#include <QStringList>

#include <memory>

namespace Ui {
class ProbeForm;
}

class ProbeForm : public FormBase {
    Q_OBJECT
public:
    explicit ProbeForm(QWidget* parent = nullptr);
    ~ProbeForm() override;

    Ui::ProbeForm* ui() const { return m_ui.get(); }
    QStringList log;
    bool allowClose = true;
    int setUpRuns = 0;

private:
    std::unique_ptr<Ui::ProbeForm> m_ui;
};
