/*
 * Allows one run at a time with the form disabled, then carries out a close that was asked for
 * during the run.
 */
#include "report_engine/report_program/report_run_guard.h"

#include <QWidget>

ReportRunGuard::ReportRunGuard(QWidget& form)
    : form_(form)
{
}

void ReportRunGuard::Run(const std::function<void()>& run)
{
    if (running_)
        return;
    running_ = true;
    form_.setEnabled(false);
    struct Unlock {
        ReportRunGuard& guard;
        ~Unlock()
        {
            guard.running_ = false;
            guard.form_.setEnabled(true);
        }
    };
    {
        Unlock unlock{ *this };
        run();
    }
    if (closePending_) {
        closePending_ = false;
        form_.close();
    }
}

void ReportRunGuard::CloseQuery(bool& canClose)
{
    if (running_) {
        canClose = false;
        closePending_ = true;
    }
}
