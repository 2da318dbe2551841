#pragma once

#include <functional>

class QWidget;

// Keeps a report program's main form still while a report runs (sort, layout, output): the form
// takes no input, a second run request is ignored, and a close requested meanwhile waits until
// the run has unwound, then closes the form.
class ReportRunGuard {
public:
    explicit ReportRunGuard(QWidget& form);

    // A run is under way.
    bool Running() const { return running_; }
    // Runs one report request with the form disabled; ignored while a run is under way. The form
    // is enabled again however the run ends.
    void Run(const std::function<void()>& run);
    // For the form's close query: during a run the close is refused and done once the run ends.
    void CloseQuery(bool& canClose);

private:
    QWidget& form_;
    bool running_ = false;
    bool closePending_ = false;
};
