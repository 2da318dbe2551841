#pragma once

#include "programs/sales_report/sales_criteria.h"

#include <QString>
#include <QVariantList>

#include <cstdint>

class Table;
class TzTempDbIndex;

// How the sales report picks its invoices from one criteria snapshot: the date and number ranges
// and their texts, the index and key range of InvMast, the record filter that re-checks what the
// index does not, the jurisdiction sort, the zone skips, and the choice of adjustments.
class SalesSelection {
public:
    SalesCriteria Criteria;

    // Derived by ReadRanges from the criteria.
    double FromDt = 0;
    double ToDt = 0;
    QString FromDtDesc, ToDtDesc;
    std::int32_t FromInvoiceID = 0;
    std::int32_t ToInvoiceID = 0;
    QString FromIdDesc, ToIdDesc;
    QString StatusLetter; // "O", "C", or empty for "All"
    QString StatusDesc;

    // The status letter, the description texts and both ranges of the criteria. Refuses a blank
    // restricted date and a from-date after the to-date: the message is shown and the result is
    // false.
    bool ReadRanges();

    // The index of InvMast and its key range, by the first rule that applies.
    struct IndexChoice {
        int Rule = 0;
        QString IndexName;
        QVariantList From, To; // empty: no range
    };
    IndexChoice ChooseIndex() const;
    // Sets InvMast's index and range as ChooseIndex says, after clearing both.
    void ApplyIndex(Table& invMast) const;

    // The record filter of InvMast: every criterion its index and range do not already enforce,
    // judged from the index name text the table reads back.
    bool Accepts(const Table& invMast) const;

    // Sorts the invoices the filter lets through by jurisdiction (letter case ignored), invoice
    // date and invoice id. False when the sort was cancelled or failed.
    bool BuildJurisdictionSort(TzTempDbIndex& index, Table& invMast, const QString& tempPath) const;
    // Sorts the adjustments InvAdjt lets through by invoice id, adjustment date and adjustment id,
    // by their invoice's jurisdiction first when sorting by jurisdiction. False when cancelled.
    bool BuildAdjustmentSort(TzTempDbIndex& index, Table& invAdjt, const QString& tempPath) const;
    // Move forward to the first invoice of the chosen zone.
    void SkipToZone(Table& invMast) const;
    void SkipSortedToZone(TzTempDbIndex& index, const Table& invMast) const;

    // Whether the adjustment on which InvAdjt stands belongs to the report: its invoice's number,
    // status, jurisdiction, client, site, zone and branch (through InvAdjt's lookups), not the
    // invoice's date.
    bool AdjustmentSelected(const Table& invAdjt) const;
};
