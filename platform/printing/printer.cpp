/*
 * Chooses and holds the single printer object in use. current() builds it from the environment on
 * first use, install() swaps it, and PrinterOverride swaps it for a scope and back. Also holds the
 * index rules the printer objects share.
 */
#include "platform/printing/printer.h"

#include "platform/printing/device_printer.h"

#include <algorithm>

namespace {

std::unique_ptr<Printer>& installedPrinter()
{
    // A function-local static, made on the first call and null until current() or install() fills
    // it.
    static std::unique_ptr<Printer> printer;
    return printer;
}

std::unique_ptr<Printer> printerFromEnvironment()
{
    std::vector<std::unique_ptr<PrintTarget>> targets;
    int defaultIndex = 0;
    const QString outputFolder = qEnvironmentVariable("VYX_PRINTER_OUTPUT_DIR");
    // An output folder takes precedence: the card printer is then the only printer and the
    // default.
    if (!outputFolder.isEmpty()) {
        targets.push_back(makePdfCardPrinter(outputFolder));
        return std::make_unique<DevicePrinter>(std::move(targets), 0);
    }
    targets = systemPrintTargets(defaultIndex);
    const QString cardFolder = qEnvironmentVariable("VYX_CARD_PRINTER_DIR");
    if (!cardFolder.isEmpty()) {
        targets.push_back(makePdfCardPrinter(cardFolder));
        // defaultIndex is below zero only when there are no system printers, so the card printer,
        // then the only one, becomes the default.
        if (defaultIndex < 0)
            defaultIndex = 0;
    }
    return std::make_unique<DevicePrinter>(std::move(targets), defaultIndex);
}

} // namespace

Printer::~Printer() = default;

Printer& Printer::current()
{
    auto& printer = installedPrinter();
    if (!printer)
        printer = printerFromEnvironment();
    return *printer;
}

std::unique_ptr<Printer> Printer::install(std::unique_ptr<Printer> printer)
{
    auto previous = std::move(installedPrinter());
    installedPrinter() = std::move(printer);
    return previous;
}

QString Printer::printerName()
{
    const int index = printerIndex();
    const QStringList names = printerNames();
    return index >= 0 && index < names.size() ? names[index] : QString();
}

int Printer::checkedPrinterIndex(int index, int count, int defaultIndex) const
{
    if (printing())
        throw EPrinterError(QStringLiteral("Cannot change the printer while printing"));
    // -1 becomes the default before the range check, so with no printers (default -1) the call
    // raises too.
    if (index == -1)
        index = defaultIndex;
    if (index < 0 || index >= count)
        throw EPrinterError(QStringLiteral("Printer index out of range"));
    return index;
}

int Printer::defaultIndexAmong(int wanted, int count)
{
    // Among 3 printers, a wanted 5 gives 2 and a wanted -1 gives 0.
    return count == 0 ? -1 : std::clamp(wanted, 0, count - 1);
}

PrinterOverride::PrinterOverride(std::unique_ptr<Printer> printer)
    : previous_(Printer::install(std::move(printer)))
{
}

PrinterOverride::~PrinterOverride()
{
    // install() returns the override's own printer, which is destroyed here. If the previous
    // printer was null, current() builds a new one from the environment.
    Printer::install(std::move(previous_));
}
