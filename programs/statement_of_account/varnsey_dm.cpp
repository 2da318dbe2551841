/*
 * Builds the statement's data module: lookup tables, the invoice master and the payment, deposit
 * and adjustment tables, all opened read-only. InvMast is the centre. A lookup field on it reads
 * Sector from SitMastLu, its data source drives PymDetl and InvAdjt as master-detail on InvId, and
 * its record filter is a function the form sets later. Only SitMastLu, ClnMastLu, InvMast and
 * ClnMast open in the constructor. OpenAll opens the rest in a fixed order and skips any table
 * already active, CheckOpen checks every table in that same order, and CloseAll closes them all.
 */
#include "programs/statement_of_account/varnsey_dm.h"

#include "foundation/database/vyx_tables.h"
#include "foundation/routines/table_date_field.h"
#include "platform/table/data_set.h"
#include "platform/table/field.h"
#include "platform/table/table.h"

namespace {

const QString kAmountFormat = QStringLiteral("#########,###0.00");
const QString kPaymentFormat = QStringLiteral("#,###,##0.00");

// The data module's date-text event of its date fields.
void GeneralDateGetText(Field& field, QString& text, bool displayText)
{
    DateFieldGetText(field, text, displayText);
}

} // namespace

TVarnsey_Dm::TVarnsey_Dm(QObject* parent)
    : DataModule(parent)
{
    setObjectName(QStringLiteral("Varnsey_Dm"));
    using T = FieldType;

    ClnMastLu = clientLookupTable(this);
    // SiteMaster's index 0 is its site-id index, whatever the text after the number says.
    SitMastLu = siteLookupTable(this, QStringLiteral(" 0 - ClnID"));

    // InvMast reads through its Status+ClnId+InvDate index.
    InvMast = readOnlyTable(this, QStringLiteral("InvMast"), QStringLiteral("InvoiceMaster"),
        QStringLiteral(" 5 - Status+ClnId+InvDate"));
    declareField(*InvMast, { "InvId", T::Integer }, { "Invoice~Id", 10 });
    Field* invDate = declareField(*InvMast, { "InvDate", T::Date }, { "Invoice~Date", 13 });
    invDate->setDisplayFormat(QStringLiteral("ddmmmyyyy"));
    invDate->setOnGetText(GeneralDateGetText);
    declareField(*InvMast, { "SiteName", T::String, 50 }, { "Site Name", 20 });
    declareField(*InvMast, { "Total", T::Float }, { nullptr, 12 })->setDisplayFormat(kAmountFormat);
    declareField(*InvMast, { "Balance", T::Float }, { nullptr, 12 })
        ->setDisplayFormat(kAmountFormat);
    declareField(*InvMast, { "SitId", T::Integer }, { "Site ~Id", 0, false });
    declareField(*InvMast, { "ClnId", T::Integer }, { "Client ~Id", 0, false });
    declareField(*InvMast, { "ClnName", T::String, 50 }, { "Clienrt Name", 0, false });
    declareField(*InvMast, { "Taxes1", T::Float }, kHiddenField);
    declareField(*InvMast, { "PaymentStatus", T::String, 1 }, kHiddenField);
    declareField(*InvMast, { "AmountPaid", T::Float }, kHiddenField);
    declareField(*InvMast, { "Status", T::String, 1 }, kHiddenField);
    declareField(*InvMast, { "BrnId", T::Integer }, kHiddenField);
    // Sector is not an InvoiceMaster column. It is looked up in SitMastLu by the invoice's SitId,
    // and SitMastLu is opened ahead of InvMast both below and in OpenOrder.
    InvMast
        ->addLookupField(QStringLiteral("Sector"), T::String, 15, QStringLiteral("SitId"),
            SitMastLu, QStringLiteral("SitId"), QStringLiteral("Sector"))
        ->setVisible(false);
    declareField(*InvMast, { "SchDt", T::Date }, kHiddenField);
    declareField(*InvMast, { "LastDatePaid", T::Date }, kHiddenField);
    declareField(*InvMast, { "AdjustmentAmount", T::Float }, kHiddenField);
    // The lambda captures this, so every record InvMast reads passes through InvMastFilterRecord
    // and the form's filter.
    InvMast->setOnFilterRecord(
        [this](DataSet&, bool& accept) { InvMastFilterRecord(*InvMast, accept); });
    // This source is the master that PymDetl and InvAdjt follow, so moving InvMast moves their
    // rows.
    InvMastDataSource = new DataSource(this);
    InvMastDataSource->setObjectName(QStringLiteral("InvMastDataSource"));
    InvMastDataSource->setDataSet(InvMast);

    ClnMast = readOnlyTable(this, QStringLiteral("ClnMast"), QStringLiteral("ClientMaster"),
        QStringLiteral(" 0 - ClnID"));
    addFields(*ClnMast,
        { { "ClnID", T::Integer }, { "Name", T::String, 50 }, { "Address1", T::String, 50 },
            { "Address2", T::String, 50 }, { "City", T::String, 50 }, { "State", T::String, 50 },
            { "Zip", T::String, 10 }, { "ContactName", T::String, 50 },
            { "ContactPhone", T::String, 25 } });

    DpsMastLu = readOnlyTable(this, QStringLiteral("DpsMastLu"), QStringLiteral("DepositMaster"),
        QStringLiteral(" 0 - DpsID"));
    addFields(*DpsMastLu, { { "DpsID", T::Integer } });
    DpsMastLu->addField(QStringLiteral("DepositDate"), T::Date)->setOnGetText(GeneralDateGetText);

    PymMast = readOnlyTable(this, QStringLiteral("PymMast"), QStringLiteral("PaymentMaster"),
        QStringLiteral(" 4 - Status+ClnID+DpsID+SeqNo"));
    addFields(*PymMast,
        { { "PymID", T::Integer }, { "DpsID", T::Integer }, { "Status", T::String, 1 },
            { "ClnID", T::Integer } });
    PymMast->addField(QStringLiteral("Balance"), T::Float)->setDisplayFormat(kPaymentFormat);
    // A payment's DepositDate comes from DpsMastLu by its DpsID.
    PymMast->addLookupField(QStringLiteral("DepositDate"), T::Date, 0, QStringLiteral("DpsID"),
        DpsMastLu, QStringLiteral("DpsID"), QStringLiteral("DepositDate"));
    PymMast->addField(QStringLiteral("PaymentAmount"), T::Float)->setDisplayFormat(kPaymentFormat);

    PymDetl = readOnlyTable(this, QStringLiteral("PymDetl"), QStringLiteral("PaymentDetail"),
        QStringLiteral(" 1 - InvID+PymID"));
    addFields(*PymDetl,
        { { "SitID", T::Integer }, { "ClnId", T::Integer }, { "InvID", T::Integer },
            { "Amount", T::Float }, { "ChangedDt", T::Date }, { "PymID", T::Integer } });
    // This lookup chains: PymDetl finds its payment in PymMast by PymID, and that payment's own
    // DepositDate is looked up in DpsMastLu. Both tables must be open for the date to resolve.
    PymDetl->addLookupField(QStringLiteral("DepositDate"), T::Date, 0, QStringLiteral("PymID"),
        PymMast, QStringLiteral("PymID"), QStringLiteral("DepositDate"));
    // Detail rows are limited to those matching the current invoice's InvId, through the
    // InvID-leading index.
    PymDetl->setMasterSource(InvMastDataSource);
    PymDetl->setMasterFields(QStringLiteral("InvId"));

    InvAdjt = readOnlyTable(this, QStringLiteral("InvAdjt"), QStringLiteral("InvoiceAdjustments"),
        QStringLiteral(" 1 - InvID+AdjustmentDate"));
    addFields(*InvAdjt,
        { { "InvAdjtID", T::AutoInc }, { "InvTrkId", T::Integer }, { "AdjustmentDate", T::Date },
            { "AdjustmentMarker", T::String, 1 }, { "AdjustmentType", T::String, 1 },
            { "InvID", T::Integer }, { "InvDate", T::Date }, { "AdjustmentAmount", T::Float },
            { "AdjTaxableAmt1", T::Float }, { "AdjTaxableAmt2", T::Float },
            { "InvTaxes1Old", T::Float }, { "InvTaxes1New", T::Float },
            { "InvTaxes1ChgAmt", T::Float }, { "InvTaxes2Old", T::Float },
            { "InvTaxes2New", T::Float }, { "InvTaxes2ChgAmt", T::Float },
            { "InvTotalOld", T::Float }, { "InvTotalNew", T::Float },
            { "InvTotalChgAmt", T::Float }, { "AmtChangeInd", T::String, 1 } });
    InvAdjt->setMasterSource(InvMastDataSource);
    InvAdjt->setMasterFields(QStringLiteral("InvId"));

    // created() runs before any table opens.
    created();
    // The tables the data module opens on its creation; the others open with the main form.
    SitMastLu->open();
    ClnMastLu->open();
    InvMast->open();
    ClnMast->open();
}

TVarnsey_Dm::~TVarnsey_Dm() = default;

void TVarnsey_Dm::setInvoiceFilter(std::function<bool(Table&)> accept)
{
    invoiceFilter_ = std::move(accept);
}

void TVarnsey_Dm::InvMastFilterRecord(Table& invMast, bool& accept)
{
    // With no filter set, every invoice is accepted. Otherwise the filter alone decides.
    accept = !invoiceFilter_ || invoiceFilter_(invMast);
}

std::array<Table*, 8> TVarnsey_Dm::OpenOrder() const
{
    // The two lookup tables come first and DpsMastLu comes last, after the tables whose lookup
    // fields read from it.
    return { SitMastLu, ClnMastLu, ClnMast, InvMast, PymMast, PymDetl, InvAdjt, DpsMastLu };
}

void TVarnsey_Dm::OpenAll()
{
    // Tables the constructor already opened are left alone, so calling this again opens only those
    // still closed.
    for (Table* t : OpenOrder())
        if (!t->active())
            t->open();
}

void TVarnsey_Dm::CheckOpen() const
{
    // The walk uses the same order as OpenAll, so the first table found closed is the earliest one
    // in the opening sequence.
    for (const Table* t : OpenOrder())
        t->checkActive();
}

void TVarnsey_Dm::CloseAll()
{
    // CloseAll uses its own list, starting with InvMast, rather than OpenOrder. It calls close on
    // every table whether or not it is active.
    for (Table* t :
        { InvMast, ClnMast, ClnMastLu, SitMastLu, PymMast, PymDetl, InvAdjt, DpsMastLu })
        t->close();
}
