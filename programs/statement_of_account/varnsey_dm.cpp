#include "programs/statement_of_account/varnsey_dm.h"

#include "foundation/routines/table_date_field.h"
#include "platform/table/data_set.h"
#include "platform/table/field.h"
#include "platform/table/table.h"

namespace {

const QString kDatabase = QStringLiteral("VYX");
const QString kAmountFormat = QStringLiteral("#########,###0.00");
const QString kPaymentFormat = QStringLiteral("#,###,##0.00");

// The data module's date-text event of its date fields.
void GeneralDateGetText(Field& field, QString& text, bool displayText)
{
    DateFieldGetText(field, text, displayText);
}

struct FieldDecl {
    const char* name;
    FieldType type;
    int size = 0;
};

Table* makeTable(QObject* owner, const char* component, const char* table, const char* index)
{
    auto* t = new Table(owner);
    t->setObjectName(QString::fromLatin1(component));
    t->setDatabaseName(kDatabase);
    t->setTableName(QString::fromLatin1(table));
    t->setIndexName(QString::fromLatin1(index));
    t->setReadOnly(true);
    t->setFiltered(true);
    return t;
}

void addFields(Table* table, std::initializer_list<FieldDecl> fields)
{
    for (const FieldDecl& f : fields)
        table->addField(QString::fromLatin1(f.name), f.type, f.size);
}

Field* declare(Table* table, const char* name, FieldType type, int size, const char* label,
    int width, bool visible)
{
    Field* f = table->addField(QString::fromLatin1(name), type, size);
    if (label)
        f->setDisplayLabel(QString::fromLatin1(label));
    if (width > 0)
        f->setDisplayWidth(width);
    f->setVisible(visible);
    return f;
}

} // namespace

TVarnsey_Dm::TVarnsey_Dm(QObject* parent)
    : DataModule(parent)
{
    setObjectName(QStringLiteral("Varnsey_Dm"));
    using T = FieldType;

    ClnMastLu = makeTable(this, "ClnMastLu", "ClientMaster", " 0 - ClnID");
    addFields(ClnMastLu,
        { { "ClnID", T::Integer }, { "Name", T::String, 50 }, { "Status", T::String, 1 } });

    // SiteMaster's index 0 is its site-id index, whatever the text after the number says.
    SitMastLu = makeTable(this, "SitMastLu", "SiteMaster", " 0 - ClnID");
    addFields(SitMastLu,
        { { "SitId", T::Integer }, { "Name", T::String, 50 }, { "Sector", T::String, 15 } });

    InvMast = makeTable(this, "InvMast", "InvoiceMaster", " 5 - Status+ClnId+InvDate");
    declare(InvMast, "InvId", T::Integer, 0, "Invoice~Id", 10, true);
    Field* invDate = declare(InvMast, "InvDate", T::Date, 0, "Invoice~Date", 13, true);
    invDate->setDisplayFormat(QStringLiteral("ddmmmyyyy"));
    invDate->setOnGetText(GeneralDateGetText);
    declare(InvMast, "SiteName", T::String, 50, "Site Name", 20, true);
    declare(InvMast, "Total", T::Float, 0, nullptr, 12, true)->setDisplayFormat(kAmountFormat);
    declare(InvMast, "Balance", T::Float, 0, nullptr, 12, true)->setDisplayFormat(kAmountFormat);
    declare(InvMast, "SitId", T::Integer, 0, "Site ~Id", 0, false);
    declare(InvMast, "ClnId", T::Integer, 0, "Client ~Id", 0, false);
    declare(InvMast, "ClnName", T::String, 50, "Clienrt Name", 0, false);
    declare(InvMast, "Taxes1", T::Float, 0, nullptr, 0, false);
    declare(InvMast, "PaymentStatus", T::String, 1, nullptr, 0, false);
    declare(InvMast, "AmountPaid", T::Float, 0, nullptr, 0, false);
    declare(InvMast, "Status", T::String, 1, nullptr, 0, false);
    declare(InvMast, "BrnId", T::Integer, 0, nullptr, 0, false);
    InvMast
        ->addLookupField(QStringLiteral("Sector"), T::String, 15, QStringLiteral("SitId"),
            SitMastLu, QStringLiteral("SitId"), QStringLiteral("Sector"))
        ->setVisible(false);
    declare(InvMast, "SchDt", T::Date, 0, nullptr, 0, false);
    declare(InvMast, "LastDatePaid", T::Date, 0, nullptr, 0, false);
    declare(InvMast, "AdjustmentAmount", T::Float, 0, nullptr, 0, false);
    InvMast->setOnFilterRecord(
        [this](DataSet&, bool& accept) { InvMastFilterRecord(*InvMast, accept); });
    InvMastDataSource = new DataSource(this);
    InvMastDataSource->setObjectName(QStringLiteral("InvMastDataSource"));
    InvMastDataSource->setDataSet(InvMast);

    ClnMast = makeTable(this, "ClnMast", "ClientMaster", " 0 - ClnID");
    addFields(ClnMast,
        { { "ClnID", T::Integer }, { "Name", T::String, 50 }, { "Address1", T::String, 50 },
            { "Address2", T::String, 50 }, { "City", T::String, 50 }, { "State", T::String, 50 },
            { "Zip", T::String, 10 }, { "ContactName", T::String, 50 },
            { "ContactPhone", T::String, 25 } });

    DpsMastLu = makeTable(this, "DpsMastLu", "DepositMaster", " 0 - DpsID");
    addFields(DpsMastLu, { { "DpsID", T::Integer } });
    DpsMastLu->addField(QStringLiteral("DepositDate"), T::Date)->setOnGetText(GeneralDateGetText);

    PymMast = makeTable(this, "PymMast", "PaymentMaster", " 4 - Status+ClnID+DpsID+SeqNo");
    addFields(PymMast,
        { { "PymID", T::Integer }, { "DpsID", T::Integer }, { "Status", T::String, 1 },
            { "ClnID", T::Integer } });
    PymMast->addField(QStringLiteral("Balance"), T::Float)->setDisplayFormat(kPaymentFormat);
    PymMast->addLookupField(QStringLiteral("DepositDate"), T::Date, 0, QStringLiteral("DpsID"),
        DpsMastLu, QStringLiteral("DpsID"), QStringLiteral("DepositDate"));
    PymMast->addField(QStringLiteral("PaymentAmount"), T::Float)->setDisplayFormat(kPaymentFormat);

    PymDetl = makeTable(this, "PymDetl", "PaymentDetail", " 1 - InvID+PymID");
    addFields(PymDetl,
        { { "SitID", T::Integer }, { "ClnId", T::Integer }, { "InvID", T::Integer },
            { "Amount", T::Float }, { "ChangedDt", T::Date }, { "PymID", T::Integer } });
    PymDetl->addLookupField(QStringLiteral("DepositDate"), T::Date, 0, QStringLiteral("PymID"),
        PymMast, QStringLiteral("PymID"), QStringLiteral("DepositDate"));
    PymDetl->setMasterSource(InvMastDataSource);
    PymDetl->setMasterFields(QStringLiteral("InvId"));

    InvAdjt = makeTable(this, "InvAdjt", "InvoiceAdjustments", " 1 - InvID+AdjustmentDate");
    addFields(InvAdjt,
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
    accept = !invoiceFilter_ || invoiceFilter_(invMast);
}

void TVarnsey_Dm::OpenAll()
{
    for (Table* t :
        { SitMastLu, ClnMastLu, ClnMast, InvMast, PymMast, PymDetl, InvAdjt, DpsMastLu })
        if (!t->active())
            t->open();
}

void TVarnsey_Dm::CloseAll()
{
    for (Table* t :
        { InvMast, ClnMast, ClnMastLu, SitMastLu, PymMast, PymDetl, InvAdjt, DpsMastLu })
        t->close();
}
