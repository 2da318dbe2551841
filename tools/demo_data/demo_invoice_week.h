#pragma once

#include "tools/demo_data/demo_sqlite.h"
#include "tools/demo_data/demo_world.h"

#include <cstdint>

// Invoices are numbered from here in the order of their dates.
inline constexpr int kFirstDemoInvoiceId = 10001;

// The rows of the weekly activity, each INSERT prepared once for the whole run.
struct DemoActivityTables {
    explicit DemoActivityTables(DemoDatabase& db);

    DemoDatabase& db;
    DemoInsert invoiceLine;
    DemoInsert billingRun;
    DemoInsert billed;
    DemoInsert paid;
    DemoInsert adjustment;
};

// What the payments and the invoice row need to know of an invoice, in cents. The invoice row
// itself is written last, once the payments are known.
struct DemoInvoice {
    int site = 0; // index
    int invoiceJulian = 0;
    int scheduleJulian = 0;
    int lastAdjustmentJulian = 0;
    std::int64_t subTotal = 0;
    std::int64_t taxable = 0;
    std::int64_t taxes = 0; // including the tax changes of the adjustments
    std::int64_t adjustments = 0;
    std::int64_t paid = 0;
    int lastPaidJulian = 0;

    std::int64_t total() const { return subTotal + adjustments + taxes; }
};

// Hours of one employee on one post in the week.
struct DemoPaidHours {
    int employee = 0; // index
    int hours = 0;
    std::int64_t rateCents = 0;
    bool shortDay = false;
    bool split = false; // the post's shift was shared with another employee
    bool unbilled = false; // paid but not billed: entered by hand
    const char* hoursType = "R"; // "R" regular, "O" overtime
};

// Tax in cents on an amount in cents at a rate in thousandths of a per cent, rounded half away
// from zero (a credit gets the mirror image of the tax on a charge).
std::int64_t demoTax(std::int64_t cents, int rateMillis);

// One invoice: one week of work at one site as it is billed, paid and invoiced, and the
// adjustments made to the invoice afterwards.
class DemoInvoiceWeek {
public:
    DemoInvoiceWeek(DemoActivityTables& tables, const DemoWorld& world, int invoiceId, int site,
        int week, int invoiceJulian);

    // Starts the payroll sequence of a post.
    void startPost() { sequence_ = 0; }
    // Hours of a post billed on an invoice line of their own.
    void bill(const DemoPost& post, const char* itemCode, int hours, std::int64_t unitCents,
        bool shortDay);
    void pay(const DemoPost& post, const DemoPaidHours& hours);
    // Equipment rented with the service: taxable wherever there is a sales tax.
    void rentEquipment(int quantity, std::int64_t unitCents);
    // Taxes the lines; call once after the last line.
    void closeLines();
    // A credit (negative) or a charge made after the invoice was issued.
    void adjust(int julian, std::int64_t amountCents);

    const DemoInvoice& invoice() const { return invoice_; }

private:
    std::int64_t addLine(int quantity, std::int64_t unitCents, bool taxable);

    DemoActivityTables& tables_;
    const DemoWorld& world_;
    const DemoSite& site_;
    const DemoClient& client_;
    const DemoBranch& branch_;
    // The branch's tax, or none for a tax-exempt client.
    int taxRateMillis_;
    bool servicesTaxable_;
    int invoiceId_;
    int billingId_;
    int isoWeek_;
    int payJulian_;
    int lineNo_ = 0;
    int sequence_ = 0;
    int adjustmentNo_ = 0;
    DemoInvoice invoice_;
};
