#pragma once

#include "platform/report/page_model.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;

enum class ReportDestination { Preview, Printer, File };
enum class RenderFormat { None, Pdf, Html };

// What the setup dialog offers and returns.
struct ReportSetupChoice {
    ReportDestination destination = ReportDestination::Preview;
    RenderFormat format = RenderFormat::Pdf;
    QString fileName;
};

struct PreviewSettings {
    int zoomPercent = 100;
    double marginPercent = 2.5; // space around the page, percent of the view
    int shadowDepth = 5; // pixels of the page's shadow
};

// The status window of a run: shows where the run is ("Generating page 12", "Writing page 3 of
// 40", ...) and can be cancelled. The run tells it after every step, and the window lets the
// program's events run meanwhile, so it answers a cancel within a step.
class ReportStatus {
public:
    virtual ~ReportStatus();
    virtual void setText(const QString& text) = 0;
    virtual bool cancelled() = 0;
    // Makes room for `texts`, the longest the run may show, before the first is shown: the
    // window is as wide as the run needs from the start. A text longer than these still shows
    // whole when it comes.
    virtual void makeRoomFor(const QStringList& texts);
};

// Every window a report run opens. The widget implementation shows the real dialogs; tests put
// a scripted one in their place, for one report system (ReportSystem::SetUi) or for every run
// of the process (install).
class ReportUi {
public:
    virtual ~ReportUi();

    // The windows in use: the widget windows until others are installed.
    static std::shared_ptr<ReportUi> current();
    // Installs `ui` (null: the widget windows again) and returns the one it replaces.
    static std::shared_ptr<ReportUi> install(std::shared_ptr<ReportUi> ui);
    // An unattended run: when VYX_REPORT_OUTPUT_DIR names a folder, installs windows that need
    // no person. The setup dialog keeps the program's choice, the status window is silent, the
    // preview writes the pages to "<n>-preview.pdf" and their transcript to "<n>-preview.txt"
    // in that folder, and printing goes to "<n>-printed.pdf" (n counts the windows shown).
    // Returns false when the variable is not set.
    static bool installFromEnvironment();

    // Setup dialog: false when cancelled.
    virtual bool runSetup(const QString& title, ReportSetupChoice& choice) = 0;
    virtual std::unique_ptr<ReportStatus> openStatus(const QString& title) = 0;
    // Shows the pages until the user closes the preview; `print` prints them (from its button).
    virtual void showPreview(const QString& title, const PageModel& pages,
        const PreviewSettings& settings, const std::function<void()>& print)
        = 0;
    // The system's print dialog for the printer, offering the pages 1 to `pageCount`, copies and
    // collation: false when cancelled.
    virtual bool choosePrinter(QPrinter& printer, int pageCount) = 0;
};

// The real windows: setup dialog, status window, preview window, print dialog.
std::shared_ptr<ReportUi> widgetReportUi();
