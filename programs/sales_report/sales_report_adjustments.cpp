// The report's "Adjustments" section, printed after the invoices: the adjustment rows of the
// selected invoices in the date range, sorted, with their totals per jurisdiction when the report
// is sorted by jurisdiction, and their sum for the report's summary.
#include "foundation/routines/string_routines.h"
#include "platform/datetime/date_time_format.h"
#include "platform/report/report_system.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "programs/sales_report/corlith_dm.h"
#include "programs/sales_report/sales_amounts.h"
#include "programs/sales_report/sales_report.h"
#include "programs/sales_report/sales_report_internal.h"
#include "programs/sales_report/sales_run.h"
#include "programs/sales_report/sales_selection.h"
#include "report_engine/layout/rept_frm.h"
#include "report_engine/sorting/temp_db_index.h"

#include <QScopedValueRollback>

#include <limits>

using namespace SalesReportInternal;

void SalesReport::PrintAdjustments()
{
    // However the section ends, its sort goes and the next run's invoice rows read the
    // adjustments of their invoice again.
    const auto finish = [this] {
        Run->FreeAdjustmentSort();
        dm_.LinkAdjustments();
    };
    try {
        PrintAdjustmentRows();
    } catch (...) {
        try {
            finish();
        } catch (...) {
            // The section's own error is the one to report; the next run links again anyway.
        }
        throw;
    }
    finish();
}

void SalesReport::MakeAdjustmentRows()
{
    Table& inv = *dm_.InvMast;
    setLabel(inv, "InvDate", "Adjustment~Date");
    setLabel(inv, "SubTotal", "Adjustment~Amount");
    setLabel(inv, "Taxes1", "Taxes1");
    setLabel(inv, "Taxes2", "Taxes2");
    setLabel(inv, "AdjustmentAmount", " ");
    setLabel(inv, "Total", " ");
    for (const auto& [data, hdg] : { std::pair{ kData6, kHdg6 }, std::pair{ kData7, kHdg7 } }) {
        Rp->MakeDataRow(data, 0, 0.03, 0, 0, kArial, 8, QString());
        Rp->AddTableFieldsToRow(data, static_cast<DataSet*>(&inv));
        Rp->MakeGrpHdgFromDataRow(hdg, data, 0, 0.03, 8, 0, kArial, 8, QString());
        Rp->AlignDataRowAndGrpHdg(hdg, data);
    }
    // "Data7" prints a jurisdiction's name in the narrow client id column: left-justified, the
    // name runs on into the blank client name cell beside it instead of being cut ("New York" and
    // "New Jersey" would both read "New").
    Rp->SetFldJust(kData7, QStringLiteral("ClnId"), kLeft);
}

void SalesReport::PrintAdjustmentRows()
{
    ReportPrinter& p = *printer_;
    const SalesCriteria& c = selection_.Criteria;
    const bool tax2 = Settings.Tax2Enabled;
    IsPrintingAdjustments = true;
    PrintedAdjtHdg = false;
    adjustmentHeadingDue_ = false;
    bool printed = false;
    QString group = kBlank;
    QString groupLabel;
    Currency sumAmount, sumTaxes1, sumTaxes2;

    MakeAdjustmentRows();
    for (const char* cell : { "Taxes1", "Taxes2", "AdjustmentAmount", "Total" }) {
        if (!tax2 && qstrcmp(cell, "Taxes2") == 0)
            continue;
        Rp->SetFldText(kData6, QString::fromLatin1(cell), kBlank);
    }
    if (p.LinesLeft() < 3)
        p.NewPage();

    Table& inv = *dm_.InvMast;
    Table& adj = *dm_.InvAdjt;
    adj.setMasterSource(nullptr);
    adj.setMasterFields(QString());
    inv.setIndexName(QStringLiteral("0"));
    inv.setFiltered(false);
    inv.cancelRange();
    adj.setIndexName(QStringLiteral("2"));
    adj.cancelRange();
    // Undated adjustments sort first and belong to a range open at its start: a null start
    // takes them in.
    const QVariant from
        = selection_.FromDt <= kUndatedAdjustmentDay ? QVariant() : QVariant(selection_.FromDt);
    adj.setRange({ from, 0 }, { selection_.ToDt, std::numeric_limits<std::int32_t>::max() });
    if (adj.isEmpty())
        return;
    TzTempDbIndex* index = Run->SortAdjustments();
    if (!index)
        return;
    index->First();
    SkipToSelectedAdjustment();
    const Field* invIdField = adj.fieldByName(QStringLiteral("InvID"));
    for (; !index->Eof(); index->Next(), SkipToSelectedAdjustment()) {
        const std::int32_t invId = invIdField->asInteger();
        Rp->SetFldText(kData6, QStringLiteral("InvId"), QString::number(invId));
        const Field* date = adj.fieldByName(QStringLiteral("AdjustmentDate"));
        Rp->SetFldText(kData6, QStringLiteral("InvDate"),
            date->isNull() ? QString()
                           : formatDateTime(QStringLiteral("ddmmmyyyy"), AdjustmentDay(adj)));
        if (inv.findKey({ invId })) {
            if (!c.AllClients
                && inv.fieldByName(QStringLiteral("ClnId"))->asInteger() != c.ClientID)
                continue;
            Rp->SetFldText(kData6, QStringLiteral("ClnId"), text(inv, "ClnId"));
            Rp->SetFldText(kData6, QStringLiteral("ClnName"), text(inv, "ClnName"));
            Rp->SetFldText(kData6, QStringLiteral("SitId"), text(inv, "SitId"));
            Rp->SetFldText(kData6, QStringLiteral("SiteName"), text(inv, "SiteName"));
        } else {
            Rp->SetFldText(kData6, QStringLiteral("ClnId"), QString());
            Rp->SetFldText(
                kData6, QStringLiteral("ClnName"), QStringLiteral("ERROR: Inv. ID not found!!"));
            Rp->SetFldText(kData6, QStringLiteral("SitId"), QString());
            Rp->SetFldText(kData6, QStringLiteral("SiteName"), QString());
        }
        const Currency amount = money(adj, "AdjustmentAmount");
        if (amount.isZero())
            continue;
        const Currency taxes1 = money(adj, "InvTaxes1ChgAmt");
        const Currency taxes2 = money(adj, "InvTaxes2ChgAmt");
        Rp->SetFldText(kData6, QStringLiteral("SubTotal"), FormatAmount(amount));
        Rp->SetFldText(kData6, QStringLiteral("Taxes1"), FormatAmount(taxes1));
        if (tax2)
            Rp->SetFldText(kData6, QStringLiteral("Taxes2"), FormatAmount(taxes2));
        if (!printed)
            PrintAdjustmentHeading();
        if (SortByJurisdiction()) {
            const QString j = text(adj, "TaxJurisdiction1").trimmed();
            if (group == kBlank) {
                groupLabel = j;
            } else if (CompareText(j, group) != 0) {
                PrintAdjJurisdictionTotals(groupLabel, sumAmount, sumTaxes1, sumTaxes2);
                sumAmount = sumTaxes1 = sumTaxes2 = Currency();
                Rp->DoCrLf(1);
                groupLabel = j;
            }
            group = j;
        }
        PrintAdjustmentRow();
        printed = true;
        const auto names = [&groupLabel](const char* total, const char* field, bool ofReport) {
            return [&groupLabel, total, field, ofReport] {
                return totalNames(total, QStringLiteral("field ") + QString::fromLatin1(field),
                    ofReport, "the adjustments of ", groupLabel);
            };
        };
        AddToTotal(GrandTotAdjt, amount, adj, names("Adjustments", "AdjustmentAmount", true));
        if (SortByJurisdiction()) {
            AddToTotal(
                sumAmount, amount, adj, names("Adjustment Amount", "AdjustmentAmount", false));
            AddToTotal(sumTaxes1, taxes1, adj, names("Taxes1", "InvTaxes1ChgAmt", false));
            AddToTotal(sumTaxes2, taxes2, adj, names("Taxes2", "InvTaxes2ChgAmt", false));
        }
    }
    if (printed && SortByJurisdiction()) {
        PrintAdjJurisdictionTotals(groupLabel, sumAmount, sumTaxes1, sumTaxes2);
        p.CrLf();
    }
}

void SalesReport::PrintAdjustmentRow()
{
    // The row's own page break before it: the new page's heading prints "Hdg6" (or the heading
    // kept with the row comes along).
    Rp->NewPageWhenFewLinesLeft();
    if (adjustmentHeadingDue_) {
        Rp->PrintGrpHdg(kHdg6);
        adjustmentHeadingDue_ = false;
    }
    // Every page begun from here on needs "Hdg6" above the rows it gets, also the one the row's
    // own break after it begins.
    PrintedAdjtHdg = false;
    const QScopedValueRollback afterRow(afterAdjustmentRow_, true);
    Rp->PrintRow(kData6);
}

void SalesReport::SkipToSelectedAdjustment()
{
    TzTempDbIndex& index = *Run->AdjustmentSort();
    while (!index.Eof() && !selection_.AdjustmentSelected(*dm_.InvAdjt))
        index.Next();
}

void SalesReport::PrintAdjustmentHeading()
{
    ReportPrinter& p = *printer_;
    if (PrintedAdjtHdg)
        return;
    p.CrLf();
    // The title and its column heading stand with the first row.
    Rp->KeepWithNext([this, &p] {
        PrintSectionTitle(QStringLiteral("Adjustments"));
        PrintedAdjtHdg = true;
        p.SetFont(Data1Font, Data1Fontsize);
        for (const char* cell : { "Taxes1", "Taxes2", "AdjustmentAmount", "Total" }) {
            if (!Settings.Tax2Enabled && qstrcmp(cell, "Taxes2") == 0)
                continue;
            Rp->SetFldBoxLn(kData6, QString::fromLatin1(cell), 0);
        }
        Rp->PrintGrpHdg(kHdg6);
    });
}

void SalesReport::PrintAdjJurisdictionTotals(
    const QString& label, Currency amount, Currency taxes1, Currency taxes2)
{
    Rp->ClearRowText(kData7);
    Rp->DoCrLf(1);
    Rp->SetFldText(kData7, QStringLiteral("InvDate"), QStringLiteral("Jurisdiction"));
    Rp->SetFldText(kData7, QStringLiteral("ClnId"), label);
    Rp->SetFldText(kData7, QStringLiteral("SubTotal"), FormatAmount(amount));
    Rp->SetFldText(kData7, QStringLiteral("Taxes1"), FormatAmount(taxes1));
    if (Settings.Tax2Enabled)
        Rp->SetFldText(kData7, QStringLiteral("Taxes2"), FormatAmount(taxes2));
    Rp->PrintRow(kData7);
}
