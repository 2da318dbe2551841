/*
 * Writes one invoice's week of demo activity through the shared prepared inserts: each billed post
 * adds an invoice line and a billing detail row, each paid employee adds a payroll row, rented
 * equipment adds a plain line, and later adjustments add adjustment rows. While it writes,
 * DemoInvoiceWeek keeps running totals in its DemoInvoice, so the invoice row can be built from
 * them afterwards. The constructor writes the week's billing run row. Lines come next, then
 * closeLines once, then any adjustments, since closeLines sets the taxes that adjust then changes.
 */
#include "tools/demo_data/demo_invoice_week.h"

#include <QDate>

#include <cstdlib>

namespace {

const char* flag(bool value)
{
    return value ? "Y" : "N";
}

} // namespace

// Members are initialized in the header's declaration order, which puts db before the inserts that
// prepare through it. Each column list fixes how many add() calls a row of that table needs, and
// insert() throws if a row binds more or fewer.
DemoActivityTables::DemoActivityTables(DemoDatabase& database)
    : db(database)
    , invoiceLine(db, "InvoiceDetails",
          { "InvID", "LineNo", "Tax1Ind", "Tax2Ind", "Quantity", "UnitPrice", "ExtendedCharge" })
    , billingRun(db, "BillingMaster", { "BllId", "SchDt" })
    , billed(db, "BillingDetails",
          { "BllDtlId", "BllId", "BillDate", "Invoiced", "InvID", "InvDate", "CutOffSchDt", "SchDt",
              "WorkDt", "BrnId", "ClnId", "SitId", "PostNo", "EmpId", "ShortDay", "Week",
              "DayOfSch", "StartTime", "Crossover", "EndTime", "RateUnit", "ItmCode", "Quantity",
              "UnitPrice", "ExtendedCharge", "Taxes1", "Taxes2", "Total", "NextWeekRecord",
              "MainCvgId" })
    , paid(db, "PayRollMaster",
          { "PrlID", "PayDate", "BrnId", "ClnId", "SitId", "EmpId", "PostNo", "Quantity", "PayRate",
              "PayAmount", "SiteCostCenter", "ManuallyChanged", "TotalChanged", "StartTime",
              "EndTime", "Crossover", "DayOfSch", "Week", "ShortDay", "WorkDt", "SequenceNo",
              "SplitRecord", "NextWeekRecord", "CutOffSchDt", "PstId", "SchId", "MainRateSource",
              "EmpCostCenter", "RateUnit", "MainCvgId", "MainHrsType", "ExtPayRollID",
              "EmpLastName", "EmpFirstName", "ScheduleDate", "DatePosted", "Posted", "Generated" })
    , adjustment(db, "InvoiceAdjustments",
          { "InvAdjtID", "InvTrkId", "AdjustmentDate", "AdjustmentMarker", "AdjustmentType",
              "InvID", "InvDate", "AdjustmentAmount", "AdjTaxableAmt1", "AdjTaxableAmt2",
              "InvTaxes1Old", "InvTaxes1New", "InvTaxes1ChgAmt", "InvTaxes2Old", "InvTaxes2New",
              "InvTaxes2ChgAmt", "InvTotalOld", "InvTotalNew", "InvTotalChgAmt", "AmtChangeInd" })
{
}

std::int64_t demoTax(std::int64_t cents, int rateMillis)
{
    // The rate is in thousandths of a per cent, so dividing by 100000 gives cents. Adding half the
    // divisor before the truncating division rounds the magnitude half up. Example: 1234 cents at
    // 8250 gives (10180500 + 50000) / 100000 = 102, and -1234 gives -102.
    const std::int64_t magnitude = (std::abs(cents) * rateMillis + 50000) / 100000;
    return cents < 0 ? -magnitude : magnitude;
}

// A tax-exempt client gets rate 0 and untaxed services whatever its branch charges. Billing ids
// count from 1 in invoice order, so invoice 10001 is billing run 1.
DemoInvoiceWeek::DemoInvoiceWeek(DemoActivityTables& tables, const DemoWorld& world, int invoiceId,
    int site, int week, int invoiceJulian)
    : tables_(tables)
    , world_(world)
    , site_(world.sites[static_cast<std::size_t>(site)])
    , client_(world.clients[static_cast<std::size_t>(site_.client)])
    , branch_(world.branchOf(site_))
    , taxRateMillis_(client_.taxExempt ? 0 : branch_.taxRateMillis)
    , servicesTaxable_(!client_.taxExempt && branch_.servicesTaxable)
    , invoiceId_(invoiceId)
    , billingId_(invoiceId - kFirstDemoInvoiceId + 1)
{
    invoice_.site = site;
    invoice_.invoiceJulian = invoiceJulian;
    // Weeks count from the world's first Monday, so week 3 starts 21 days after it. That Monday is
    // the schedule date, and the following Sunday (+6) is the cut-off used below.
    invoice_.scheduleJulian = world.firstMondayJulian + 7 * week;
    // The ISO week number of that Monday is stored on every billed and paid row of the invoice.
    isoWeek_ = QDate::fromJulianDay(invoice_.scheduleJulian).weekNumber();
    // The week's payroll is paid on the Thursday after it ends.
    payJulian_ = invoice_.scheduleJulian + 10;
    // One billing run row per invoice, written here before any detail row carries its id.
    tables_.billingRun.add(billingId_).add(DemoDay{ invoice_.scheduleJulian }).insert();
}

std::int64_t DemoInvoiceWeek::addLine(int quantity, std::int64_t unitCents, bool taxable)
{
    // quantity is promoted to 64 bits before the multiply; for example, 40 hours at 3250 cents
    // gives 130000.
    const std::int64_t extended = quantity * unitCents;
    // Line numbers run 1, 2, ... within this invoice, and the second tax indicator is always "N".
    tables_.invoiceLine.add(invoiceId_)
        .add(++lineNo_)
        .add(flag(taxable))
        .add("N")
        .add(static_cast<double>(quantity))
        .add(DemoMoney{ unitCents })
        .add(DemoMoney{ extended })
        .insert();
    // Only taxable lines feed the amount that closeLines() taxes; no tax is added here.
    invoice_.subTotal += extended;
    if (taxable)
        invoice_.taxable += extended;
    return extended;
}

void DemoInvoiceWeek::bill(
    const DemoPost& post, const char* itemCode, int hours, std::int64_t unitCents, bool shortDay)
{
    // Service hours are taxable only for a non-exempt client of a branch that taxes services.
    const std::int64_t extended = addLine(hours, unitCents, servicesTaxable_);
    // This per-line tax goes only on the detail row. The invoice's own tax is computed once on the
    // taxable total in closeLines(), so the two can differ by rounding cents.
    const std::int64_t tax = servicesTaxable_ ? demoTax(extended, taxRateMillis_) : 0;
    // The first crew member stands as the employee on the billing row, so the post's crew must not
    // be empty.
    const DemoEmployee& lead = world_.employees[static_cast<std::size_t>(post.crew.front())];
    // The row id continues from the rows written by every invoice through these shared tables. The
    // row is marked invoiced on the invoice date, with the Monday as schedule and work day and the
    // Sunday as cut-off. Crossover is set when the shift ends at or before its start, as with
    // 18:00 to 06:00 or round-the-clock 00:00 to 00:00.
    tables_.billed.add(tables_.billed.rowCount() + 1)
        .add(billingId_)
        .add(DemoDay{ invoice_.invoiceJulian })
        .add("Y")
        .add(invoiceId_)
        .add(DemoDay{ invoice_.invoiceJulian })
        .add(DemoDay{ invoice_.scheduleJulian + 6 })
        .add(DemoDay{ invoice_.scheduleJulian })
        .add(DemoDay{ invoice_.scheduleJulian })
        .add(branch_.id)
        .add(client_.id)
        .add(site_.id)
        .add(post.number)
        .add(lead.id)
        .add(flag(shortDay))
        .add(isoWeek_)
        .add(1)
        .add(DemoTime{ post.startMinute })
        .add(flag(post.endMinute <= post.startMinute))
        .add(DemoTime{ post.endMinute })
        .add("H")
        .add(itemCode)
        .add(static_cast<double>(hours))
        .add(DemoMoney{ unitCents })
        .add(DemoMoney{ extended })
        .add(DemoMoney{ tax })
        .add(DemoMoney{ 0 })
        .add(DemoMoney{ extended + tax })
        .add("N")
        .add(post.id)
        .insert();
}

void DemoInvoiceWeek::pay(const DemoPost& post, const DemoPaidHours& hours)
{
    // hours.employee is an index into the world's employees, not an employee id.
    const DemoEmployee& worker = world_.employees[static_cast<std::size_t>(hours.employee)];
    // The payroll service's reference: pay day and employee.
    const std::string payrollId
        = std::string(tables_.db.dayText(payJulian_)) + "-" + std::to_string(worker.id);
    // The pay amount is hours times rate; for example, 40 h at 1850 cents is 74000 cents. Both
    // changed-by-hand flags follow unbilled. The sequence number counts rows since startPost(),
    // and the posting date is the Tuesday before the Thursday pay day.
    tables_.paid.add(tables_.paid.rowCount() + 1)
        .add(DemoDay{ payJulian_ })
        .add(branch_.id)
        .add(client_.id)
        .add(site_.id)
        .add(worker.id)
        .add(post.number)
        .add(static_cast<double>(hours.hours))
        .add(DemoMoney{ hours.rateCents })
        .add(DemoMoney{ hours.hours * hours.rateCents })
        .add(site_.code)
        .add(flag(hours.unbilled))
        .add(flag(hours.unbilled))
        .add(DemoTime{ post.startMinute })
        .add(DemoTime{ post.endMinute })
        .add(flag(post.endMinute <= post.startMinute))
        .add(1)
        .add(isoWeek_)
        .add(flag(hours.shortDay))
        .add(DemoDay{ invoice_.scheduleJulian })
        .add(++sequence_)
        .add(flag(hours.split))
        .add("N")
        .add(DemoDay{ invoice_.scheduleJulian + 6 })
        .add(post.id)
        .add(billingId_)
        .add("P")
        .add(branch_.costCenter)
        .add("H")
        .add(post.id)
        .add(hours.hoursType)
        .add(payrollId)
        .add(worker.lastName)
        .add(worker.firstName)
        .add(DemoDay{ invoice_.scheduleJulian })
        .add(DemoDay{ payJulian_ - 2 })
        .add("Y")
        .add("Y")
        .insert();
}

void DemoInvoiceWeek::rentEquipment(int quantity, std::int64_t unitCents)
{
    // Equipment is taxed wherever the rate is above zero, even at a branch whose services are not
    // taxable; an exempt client's rate is 0.
    addLine(quantity, unitCents, taxRateMillis_ > 0);
}

void DemoInvoiceWeek::closeLines()
{
    // This overwrites rather than adds, so calling it after adjust() would drop the adjustments'
    // tax changes from invoice_.taxes.
    invoice_.taxes = demoTax(invoice_.taxable, taxRateMillis_);
}

void DemoInvoiceWeek::adjust(int julian, std::int64_t amountCents)
{
    // An adjustment is taxable on the same terms as the services.
    const std::int64_t taxableAmount = servicesTaxable_ ? amountCents : 0;
    // Example: a credit of -5000 cents at 8250 gives -(41250000 + 50000) / 100000 = -413, so the
    // total falls by 5413.
    const std::int64_t taxChange = demoTax(taxableAmount, taxRateMillis_);
    // The before-values are taken first so the row can carry the old value, the new value and the
    // change.
    const std::int64_t totalBefore = invoice_.total();
    const std::int64_t taxesBefore = invoice_.taxes;
    invoice_.adjustments += amountCents;
    invoice_.taxes += taxChange;
    invoice_.lastAdjustmentJulian = julian;
    // A zero amount counts as a charge ("D"). The second tax's columns are all zero.
    tables_.adjustment.add(tables_.adjustment.rowCount() + 1)
        .add(++adjustmentNo_)
        .add(DemoDay{ julian })
        .add("A")
        .add(amountCents < 0 ? "C" : "D")
        .add(invoiceId_)
        .add(DemoDay{ invoice_.invoiceJulian })
        .add(DemoMoney{ amountCents })
        .add(DemoMoney{ taxableAmount })
        .add(DemoMoney{ 0 })
        .add(DemoMoney{ taxesBefore })
        .add(DemoMoney{ invoice_.taxes })
        .add(DemoMoney{ taxChange })
        .add(DemoMoney{ 0 })
        .add(DemoMoney{ 0 })
        .add(DemoMoney{ 0 })
        .add(DemoMoney{ totalBefore })
        .add(DemoMoney{ invoice_.total() })
        .add(DemoMoney{ invoice_.total() - totalBefore })
        .add("Y")
        .insert();
}
