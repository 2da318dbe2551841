#include "programs/sales_report/corlith_dm.h"

#include "foundation/routines/number_routines.h"
#include "platform/table/data_set.h"
#include "platform/table/field.h"
#include "platform/table/table.h"
#include "report_engine/dialogs/master_pick_form.h"

namespace {

const QString kAmountFormat = QStringLiteral("###,###0.00");
const QString kDateFormat = QStringLiteral("ddmmmyyyy");

Table* filteredTable(QObject* owner, const char* component, const char* table, const char* index)
{
    Table* t = readOnlyTable(owner, QString::fromLatin1(component), QString::fromLatin1(table));
    t->setIndexName(QString::fromLatin1(index));
    t->setFiltered(true);
    return t;
}

Field* declare(Table* table, const char* name, FieldType type, int size = 0,
    const char* label = nullptr, int width = 0, bool visible = true)
{
    Field* f = table->addField(QString::fromLatin1(name), type, size);
    if (label)
        f->setDisplayLabel(QString::fromLatin1(label));
    if (width > 0)
        f->setDisplayWidth(width);
    f->setVisible(visible);
    return f;
}

Field* amount(Field* field)
{
    field->setDisplayFormat(kAmountFormat);
    return field;
}

// A lookup of InvAdjt into the invoice of its InvID.
void invoiceLookup(Table* adjustments, Table* invoices, const char* name, FieldType type, int size,
    const char* invoiceField)
{
    adjustments->addLookupField(QString::fromLatin1(name), type, size, QStringLiteral("InvID"),
        invoices, QStringLiteral("InvId"), QString::fromLatin1(invoiceField));
}

} // namespace

TCorlith_Dm::TCorlith_Dm(QObject* parent)
    : DataModule(parent)
{
    setObjectName(QStringLiteral("Corlith_Dm"));
    using T = FieldType;

    ClnMastLu = filteredTable(this, "ClnMastLu", "ClientMaster", " 0 - ClnID");
    declare(ClnMastLu, "ClnID", T::Integer);
    declare(ClnMastLu, "Name", T::String, 50);
    declare(ClnMastLu, "Status", T::String, 1);

    // SiteMaster's index 0 is its site-id index.
    SitMastLu = filteredTable(this, "SitMastLu", "SiteMaster", " 0 - SitId");
    declare(SitMastLu, "SitId", T::Integer);
    declare(SitMastLu, "Name", T::String, 50);
    declare(SitMastLu, "Sector", T::String, 15);

    InvMast = filteredTable(this, "InvMast", "InvoiceMaster", " 0 - InvId");
    declare(InvMast, "InvId", T::Integer, 0, "Inv~Id", 6)->setAlignment(Qt::AlignLeft);
    declare(InvMast, "InvDate", T::Date, 0, "Invoice~Date", 9)->setDisplayFormat(kDateFormat);
    declare(InvMast, "ClnId", T::Integer, 0, "Cln ~Id", 3);
    declare(InvMast, "ClnName", T::String, 50, "Client Name", 25);
    declare(InvMast, "SitId", T::Integer, 0, "Site ~Id", 7);
    declare(InvMast, "SiteName", T::String, 50, "Site Name", 25);
    amount(declare(InvMast, "FinalSubTotal", T::Float, 0, nullptr, 0, false));
    declare(InvMast, "PaymentStatus", T::String, 1, nullptr, 0, false);
    amount(declare(InvMast, "AmountPaid", T::Float, 0, nullptr, 0, false));
    amount(declare(InvMast, "Balance", T::Float, 0, nullptr, 0, false));
    declare(InvMast, "TaxRate1", T::Float, 0, nullptr, 0, false);
    declare(InvMast, "TaxRate2", T::Float, 0, nullptr, 0, false);
    amount(declare(InvMast, "SubTotal", T::Float, 0, "Subtotal", 14));
    amount(declare(InvMast, "Taxes1", T::Float, 0, nullptr, 12));
    amount(declare(InvMast, "Taxes2", T::Float, 0, nullptr, 12));
    amount(declare(InvMast, "AdjustmentAmount", T::Float, 0, "Adjustment~Amount"));
    amount(declare(InvMast, "Total", T::Float, 0, nullptr, 16));
    declare(InvMast, "TotTaxableAmt1", T::Float, 0, nullptr, 0, false);
    declare(InvMast, "TotTaxableAmt2", T::Float, 0, nullptr, 0, false);
    declare(InvMast, "TaxJurisdiction1", T::String, 50, nullptr, 0, false);
    declare(InvMast, "TaxJurisdiction2", T::String, 50, nullptr, 0, false);
    declare(InvMast, "BrnId", T::Integer, 0, nullptr, 0, false);
    declare(InvMast, "Status", T::String, 1, nullptr, 0, false);
    InvMast
        ->addLookupField(QStringLiteral("Sector"), T::String, 15, QStringLiteral("SitId"),
            SitMastLu, QStringLiteral("SitId"), QStringLiteral("Sector"))
        ->setVisible(false);
    declare(InvMast, "Generated", T::String, 1, nullptr, 0, false);
    InvMast->setOnFilterRecord([this](DataSet&, bool& accept) { InvMastFilterRecord(accept); });
    InvMastDataSource = new DataSource(this);
    InvMastDataSource->setObjectName(QStringLiteral("InvMastDataSource"));
    InvMastDataSource->setDataSet(InvMast);

    TxrMast = filteredTable(this, "TxrMast", "TaxRateMaster", " 1 - State");
    declare(TxrMast, "TxrID", T::AutoInc);
    declare(TxrMast, "State", T::String, 50);
    declare(TxrMast, "TaxRate", T::Float);

    InvDetl = filteredTable(this, "InvDetl", "InvoiceDetails", " 0 - InvID");
    declare(InvDetl, "InvID", T::Integer);
    declare(InvDetl, "Tax1Ind", T::String, 1);
    declare(InvDetl, "Tax2Ind", T::String, 1);
    declare(InvDetl, "Quantity", T::Float);
    declare(InvDetl, "UnitPrice", T::Float);
    declare(InvDetl, "ExtendedCharge", T::Float);
    InvDetl->setMasterSource(InvMastDataSource);
    InvDetl->setMasterFields(QStringLiteral("InvId"));

    InvAdjt = filteredTable(this, "InvAdjt", "InvoiceAdjustments", " 1 - InvID+AdjustmentDate");
    declare(InvAdjt, "InvAdjtID", T::AutoInc);
    declare(InvAdjt, "InvTrkId", T::Integer);
    declare(InvAdjt, "AdjustmentDate", T::Date)->setDisplayFormat(kDateFormat);
    declare(InvAdjt, "AdjustmentMarker", T::String, 1);
    declare(InvAdjt, "AdjustmentType", T::String, 1);
    declare(InvAdjt, "InvID", T::Integer);
    declare(InvAdjt, "InvDate", T::Date);
    declare(InvAdjt, "AdjustmentAmount", T::Float);
    declare(InvAdjt, "AdjTaxableAmt1", T::Float);
    declare(InvAdjt, "AdjTaxableAmt2", T::Float);
    declare(InvAdjt, "InvTotalChgAmt", T::Float, 0, nullptr, 0, false);
    declare(InvAdjt, "InvTaxes1ChgAmt", T::Float);
    declare(InvAdjt, "InvTaxes2ChgAmt", T::Float);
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
    accept = !invoiceFilter_ || invoiceFilter_(*InvMast);
}

void TCorlith_Dm::InvAdjtFilterRecord(bool& accept)
{
    accept = !IsZero(InvAdjt->fieldByName(QStringLiteral("AdjustmentAmount"))->asFloat());
}

void TCorlith_Dm::OpenRunTables()
{
    for (Table* t : { ClnMastLu, InvMast, InvDetl, InvAdjt, SitMastLu })
        if (!t->active())
            t->open();
}

void TCorlith_Dm::LinkAdjustments()
{
    InvAdjt->setIndexName(QStringLiteral("1"));
    InvAdjt->cancelRange();
    InvAdjt->setMasterSource(InvMastDataSource);
    InvAdjt->setMasterFields(QStringLiteral("InvId"));
}

void TCorlith_Dm::CloseAll()
{
    for (Table* t : { InvMast, InvDetl, InvAdjt, TxrMast, ClnMastLu, SitMastLu })
        t->close();
}
