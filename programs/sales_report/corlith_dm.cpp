/*
 * Sets up the sales report's tables: InvMast with its printed columns and hidden selection fields,
 * a tax-rate table, and invoice details and adjustments linked as detail tables to the current
 * invoice through InvMastDataSource. InvMast's record filter defers to a predicate the form
 * installs with setInvoiceFilter, and InvAdjt's keeps only nonzero adjustment amounts. A run opens
 * its tables with OpenRunTables, can re-link the adjustments with LinkAdjustments and widen the id
 * columns with FitIdColumns; CloseAll closes every table at the end.
 */
#include "programs/sales_report/corlith_dm.h"

#include "foundation/database/vyx_tables.h"
#include "foundation/routines/number_routines.h"
#include "platform/table/data_set.h"
#include "platform/table/field.h"
#include "platform/table/table.h"

#include <algorithm>

namespace {

// The display format given to every amount field by amount().
const QString kAmountFormat = QStringLiteral("###,###0.00");
const QString kDateFormat = QStringLiteral("ddmmmyyyy");
// Declared display widths of the id columns.
constexpr int kInvIdWidth = 7;
constexpr int kClnIdWidth = 5;
constexpr int kSitIdWidth = 7;

// Returns its argument so it can wrap declareField in one expression.
Field* amount(Field* field)
{
    field->setDisplayFormat(kAmountFormat);
    return field;
}

// A lookup of InvAdjt into the invoice of its InvID.
void invoiceLookup(Table* adjustments, Table* invoices, const char* name, FieldType type, int size,
    const char* invoiceField)
{
    // The adjustment's key field is InvID and the invoice's InvId; the lookup fetches invoiceField
    // from the invoice whose InvId equals the adjustment's InvID.
    adjustments->addLookupField(QString::fromLatin1(name), type, size, QStringLiteral("InvID"),
        invoices, QStringLiteral("InvId"), QString::fromLatin1(invoiceField));
}

} // namespace

TCorlith_Dm::TCorlith_Dm(QObject* parent)
    : DataModule(parent)
{
    setObjectName(QStringLiteral("Corlith_Dm"));
    using T = FieldType;

    // Both lookup tables are made first: InvMast's Sector lookup below needs SitMastLu to exist.
    ClnMastLu = clientLookupTable(this);
    SitMastLu = siteLookupTable(this, QStringLiteral(" 0 - SitId"));

    InvMast = readOnlyTable(this, QStringLiteral("InvMast"), QStringLiteral("InvoiceMaster"),
        QStringLiteral(" 0 - InvId"));
    // The report prints these three in columns as wide as their display widths: a column of n
    // characters holds n - 1 digits of Arial, so each is one wider than the longest value it shows
    // (six-digit invoice ids, "28May2026", four-digit client ids); FitIdColumns widens the ids'
    // for longer ones.
    declareField(*InvMast, { "InvId", T::Integer }, { "Inv~Id", kInvIdWidth })
        ->setAlignment(Qt::AlignLeft);
    declareField(*InvMast, { "InvDate", T::Date }, { "Invoice~Date", 10 })
        ->setDisplayFormat(kDateFormat);
    declareField(*InvMast, { "ClnId", T::Integer }, { "Cln ~Id", kClnIdWidth });
    declareField(*InvMast, { "ClnName", T::String, 50 }, { "Client Name", 25 });
    declareField(*InvMast, { "SitId", T::Integer }, { "Site ~Id", kSitIdWidth });
    declareField(*InvMast, { "SiteName", T::String, 50 }, { "Site Name", 25 });
    // The hidden fields are read by the selection but not printed.
    amount(declareField(*InvMast, { "FinalSubTotal", T::Float }, kHiddenField));
    declareField(*InvMast, { "PaymentStatus", T::String, 1 }, kHiddenField);
    amount(declareField(*InvMast, { "AmountPaid", T::Float }, kHiddenField));
    amount(declareField(*InvMast, { "Balance", T::Float }, kHiddenField));
    declareField(*InvMast, { "TaxRate1", T::Float }, kHiddenField);
    declareField(*InvMast, { "TaxRate2", T::Float }, kHiddenField);
    amount(declareField(*InvMast, { "SubTotal", T::Float }, { "Subtotal", 14 }));
    amount(declareField(*InvMast, { "Taxes1", T::Float }, { nullptr, 12 }));
    amount(declareField(*InvMast, { "Taxes2", T::Float }, { nullptr, 12 }));
    amount(declareField(*InvMast, { "AdjustmentAmount", T::Float }, { "Adjustment~Amount", 0 }));
    amount(declareField(*InvMast, { "Total", T::Float }, { nullptr, 16 }));
    declareField(*InvMast, { "TotTaxableAmt1", T::Float }, kHiddenField);
    declareField(*InvMast, { "TotTaxableAmt2", T::Float }, kHiddenField);
    declareField(*InvMast, { "TaxJurisdiction1", T::String, 50 }, kHiddenField);
    declareField(*InvMast, { "TaxJurisdiction2", T::String, 50 }, kHiddenField);
    declareField(*InvMast, { "BrnId", T::Integer }, kHiddenField);
    declareField(*InvMast, { "Status", T::String, 1 }, kHiddenField);
    // Sector comes from SiteMaster by SitId and stays hidden; InvAdjt's own Sector lookup reads it
    // back through the invoice, a lookup of a lookup.
    InvMast
        ->addLookupField(QStringLiteral("Sector"), T::String, 15, QStringLiteral("SitId"),
            SitMastLu, QStringLiteral("SitId"), QStringLiteral("Sector"))
        ->setVisible(false);
    declareField(*InvMast, { "Generated", T::String, 1 }, kHiddenField);
    // The predicate is read each time a record is filtered, so one installed later takes effect
    // without reconnecting.
    InvMast->setOnFilterRecord([this](DataSet&, bool& accept) { InvMastFilterRecord(accept); });
    InvMastDataSource = new DataSource(this);
    InvMastDataSource->setObjectName(QStringLiteral("InvMastDataSource"));
    InvMastDataSource->setDataSet(InvMast);

    // TaxRateMaster is opened by the form for the jurisdiction lookup, not by OpenRunTables.
    TxrMast = readOnlyTable(this, QStringLiteral("TxrMast"), QStringLiteral("TaxRateMaster"),
        QStringLiteral(" 1 - State"));
    addFields(
        *TxrMast, { { "TxrID", T::AutoInc }, { "State", T::String, 50 }, { "TaxRate", T::Float } });

    InvDetl = readOnlyTable(this, QStringLiteral("InvDetl"), QStringLiteral("InvoiceDetails"),
        QStringLiteral(" 0 - InvID"));
    // LineNo is read only for a message: with InvID it names the line ("record InvID 7, LineNo 2").
    addFields(*InvDetl,
        { { "InvID", T::Integer }, { "LineNo", T::Integer }, { "Tax1Ind", T::String, 1 },
            { "Tax2Ind", T::String, 1 }, { "Quantity", T::Float }, { "UnitPrice", T::Float },
            { "ExtendedCharge", T::Float } });
    // Master field InvId is matched against the details' index ' 0 - InvID'.
    InvDetl->setMasterSource(InvMastDataSource);
    InvDetl->setMasterFields(QStringLiteral("InvId"));

    InvAdjt = readOnlyTable(this, QStringLiteral("InvAdjt"), QStringLiteral("InvoiceAdjustments"),
        QStringLiteral(" 1 - InvID+AdjustmentDate"));
    addFields(*InvAdjt, { { "InvAdjtID", T::AutoInc }, { "InvTrkId", T::Integer } });
    declareField(*InvAdjt, { "AdjustmentDate", T::Date })->setDisplayFormat(kDateFormat);
    addFields(*InvAdjt,
        { { "AdjustmentMarker", T::String, 1 }, { "AdjustmentType", T::String, 1 },
            { "InvID", T::Integer }, { "InvDate", T::Date }, { "AdjustmentAmount", T::Float },
            { "AdjTaxableAmt1", T::Float }, { "AdjTaxableAmt2", T::Float } });
    declareField(*InvAdjt, { "InvTotalChgAmt", T::Float }, kHiddenField);
    addFields(*InvAdjt, { { "InvTaxes1ChgAmt", T::Float }, { "InvTaxes2ChgAmt", T::Float } });
    // These lookups give each adjustment row the jurisdiction, sector, status, branch, client and
    // site of its invoice; integer lookups pass size 0.
    invoiceLookup(InvAdjt, InvMast, "TaxJurisdiction1", T::String, 50, "TaxJurisdiction1");
    invoiceLookup(InvAdjt, InvMast, "Sector", T::String, 15, "Sector");
    invoiceLookup(InvAdjt, InvMast, "Status", T::String, 1, "Status");
    invoiceLookup(InvAdjt, InvMast, "BrnID", T::Integer, 0, "BrnId");
    invoiceLookup(InvAdjt, InvMast, "ClnID", T::Integer, 0, "ClnId");
    invoiceLookup(InvAdjt, InvMast, "SitID", T::Integer, 0, "SitId");
    InvAdjt->setOnFilterRecord([this](DataSet&, bool& accept) { InvAdjtFilterRecord(accept); });
    InvAdjt->setMasterSource(InvMastDataSource);
    InvAdjt->setMasterFields(QStringLiteral("InvId"));

    created();
    // Only ClnMastLu is opened at construction; the other tables wait for OpenRunTables, which
    // skips tables already active.
    ClnMastLu->open();
}

TCorlith_Dm::~TCorlith_Dm()
{
    // The record filters read the form's selection.
    closeOwnedDataSets(this);
}

void TCorlith_Dm::setInvoiceFilter(std::function<bool(const Table&)> accept)
{
    invoiceFilter_ = std::move(accept);
}

void TCorlith_Dm::InvMastFilterRecord(bool& accept)
{
    // With no predicate installed every invoice passes; otherwise the predicate sees InvMast
    // positioned on the record being filtered.
    accept = !invoiceFilter_ || invoiceFilter_(*InvMast);
}

void TCorlith_Dm::InvAdjtFilterRecord(bool& accept)
{
    // Adjustments whose amount IsZero counts as zero are dropped from every pass over InvAdjt.
    accept = !IsZero(InvAdjt->fieldByName(QStringLiteral("AdjustmentAmount"))->asFloat());
}

void TCorlith_Dm::OpenRunTables()
{
    // TxrMast is not in this list.
    for (Table* t : { ClnMastLu, InvMast, InvDetl, InvAdjt, SitMastLu })
        if (!t->active())
            t->open();
}

void TCorlith_Dm::LinkAdjustments()
{
    // The index and range are restored before the master link is set again, so the link works on
    // the InvID+AdjustmentDate order with no range left from the adjustments section.
    InvAdjt->setIndexName(QStringLiteral("1"));
    InvAdjt->cancelRange();
    InvAdjt->setMasterSource(InvMastDataSource);
    InvAdjt->setMasterFields(QStringLiteral("InvId"));
}

void TCorlith_Dm::FitIdColumns()
{
    struct IdColumn {
        const char* field;
        int declaredWidth;
        Table* owner; // the table whose key the id is
        const char* ownerField;
    };
    // The key field is spelled ClnID in the client table but ClnId in InvMast, hence the separate
    // names.
    for (const IdColumn& c : { IdColumn{ "InvId", kInvIdWidth, InvMast, "InvId" },
             IdColumn{ "ClnId", kClnIdWidth, ClnMastLu, "ClnID" },
             IdColumn{ "SitId", kSitIdWidth, SitMastLu, "SitId" } }) {
        // Any largest value that is not an integer counts as 0 digits, so the declared width
        // stands.
        const SqlValue largest = c.owner->largestStored(QString::fromLatin1(c.ownerField));
        const int digits = largest.kind == StorageKind::Integer
            ? int(QString::number(largest.integer).size())
            : 0;
        // Example: a largest InvId of 12345678 has 8 digits and gives max(7, 9) = 9; a largest of
        // 12345 gives max(7, 6) = 7, the declared width.
        InvMast->fieldByName(QString::fromLatin1(c.field))
            ->setDisplayWidth(std::max(c.declaredWidth, digits + 1));
    }
}

void TCorlith_Dm::CloseAll()
{
    // ClnMastLu is closed here too, although the constructor opened it; a later run reopens it
    // through OpenRunTables.
    for (Table* t : { InvMast, InvDetl, InvAdjt, TxrMast, ClnMastLu, SitMastLu })
        t->close();
}
