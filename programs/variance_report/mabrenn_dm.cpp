/*
 * Builds the variance report's read-only tables on the database VYX and declares their fields,
 * lookups and display texts. Every record filter of the four source tables goes through one stored
 * predicate. The main form sets that predicate with setRecordFilter. OpenAll then opens the seven
 * tables in the order of Tables(), CheckOpen lets a run fail early when one of them is closed, and
 * CloseAll closes them all. The masters SitMastLu and ClnMast are built before BllDetl and
 * PrlMast, whose lookup fields read them.
 */
#include "programs/variance_report/mabrenn_dm.h"

#include "foundation/database/vyx_tables.h"
#include "foundation/routines/table_date_field.h"
#include "platform/table/field.h"
#include "platform/table/table.h"

namespace {

// The display format of the six amount fields of BllDetl: two decimals and at least one integer
// digit.
const QString kAmountFormat = QStringLiteral("########,0.00");

void GeneralDateGetText(Field& field, QString& text, bool displayText)
{
    DateFieldGetText(field, text, displayText);
}

void GeneralDateSetText(Field& field, const QString& text)
{
    DateFieldSetText(field, text);
}

void GeneralTimeGetText(Field& field, QString& text, bool)
{
    text = TimeFieldGetText(field);
}

// Each name must be a field already added to `table`, because the result of fieldByName is
// dereferenced directly.
void dateTexts(Table& table, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        Field* f = table.fieldByName(QString::fromLatin1(name));
        f->setOnGetText(GeneralDateGetText);
        f->setOnSetText(GeneralDateSetText);
    }
}

void amountFormat(Table& table, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        table.fieldByName(QString::fromLatin1(name))->setDisplayFormat(kAmountFormat);
}

} // namespace

TMabrenn_Dm::TMabrenn_Dm(QObject* parent)
    : DataModule(parent)
{
    setObjectName(QStringLiteral("Mabrenn_Dm"));
    using T = FieldType;

    // Site names and sectors for the lookups below, found by SitId.
    SitMastLu = readOnlyTable(this, QStringLiteral("SitMastLu"), QStringLiteral("SiteMaster"),
        QStringLiteral(" 0 - SitId"));
    addFields(*SitMastLu,
        { { "SitId", T::Integer }, { "Name", T::String, 50 }, { "Sector", T::String, 15 },
            { "ClnID", T::Integer } });
    ClnMast = readOnlyTable(this, QStringLiteral("ClnMast"), QStringLiteral("ClientMaster"),
        QStringLiteral(" 0 - ClnID"));
    addFields(*ClnMast, { { "ClnID", T::Integer }, { "Name", T::String, 50 } });
    // Only SchDt is declared on this table.
    BllMastLu = readOnlyTable(this, QStringLiteral("BllMastLu"), QStringLiteral("BillingMaster"),
        QStringLiteral(" 0 - BllId"));
    BllMastLu->addField(QStringLiteral("SchDt"), T::Date);
    dateTexts(*BllMastLu, { "SchDt" });

    BllDetl = readOnlyTable(this, QStringLiteral("BllDetl"), QStringLiteral("BillingDetails"),
        QStringLiteral(" 7 - BillDate+ClnId+SitId+BllId"));
    addFields(*BllDetl,
        { { "BllDtlId", T::AutoInc }, { "BllId", T::Integer }, { "BillDate", T::Date },
            { "Invoiced", T::String, 1 }, { "InvID", T::Integer }, { "InvDate", T::Date },
            { "CutOffSchDt", T::Date }, { "SchDt", T::Date }, { "WorkDt", T::Date },
            { "BrnId", T::Integer }, { "ClnId", T::Integer }, { "SitId", T::Integer },
            { "PostNo", T::SmallInt }, { "EmpId", T::Integer }, { "ShortDay", T::String, 1 },
            { "Week", T::SmallInt }, { "DayOfSch", T::SmallInt }, { "StartTime", T::Time },
            { "Crossover", T::String, 1 }, { "EndTime", T::Time }, { "RateUnit", T::String, 1 },
            { "ItmCode", T::String, 10 }, { "Quantity", T::Float }, { "UnitPrice", T::Float },
            { "ExtendedCharge", T::Float }, { "Taxes1", T::Float }, { "Taxes2", T::Float },
            { "Total", T::Float }, { "NextWeekRecord", T::String, 1 },
            { "MainCvgId", T::Integer } });
    amountFormat(
        *BllDetl, { "Quantity", "UnitPrice", "ExtendedCharge", "Taxes1", "Taxes2", "Total" });
    // Of the five date fields, CutOffSchDt and WorkDt keep their default text.
    dateTexts(*BllDetl, { "BillDate", "InvDate", "SchDt" });
    // The times get only a get-text handler, so entering a time keeps the field's default
    // handling.
    for (const char* name : { "StartTime", "EndTime" })
        BllDetl->fieldByName(QString::fromLatin1(name))->setOnGetText(GeneralTimeGetText);

    // The paid stream, indexed by pay date, employee, site, post and rate; none of its fields get
    // display formats or text handlers here.
    PrlMast = readOnlyTable(this, QStringLiteral("PrlMast"), QStringLiteral("PayRollMaster"),
        QStringLiteral("13 - PayDate+EmpId+SitId+PostNo+PayRate"));
    addFields(*PrlMast,
        { { "PrlID", T::AutoInc }, { "PayDate", T::Date }, { "BrnId", T::Integer },
            { "ClnId", T::Integer }, { "SitId", T::Integer }, { "EmpId", T::Integer },
            { "PostNo", T::SmallInt }, { "Quantity", T::Float }, { "PayAmount", T::Float },
            { "PayRate", T::Float }, { "SiteCostCenter", T::String, 10 },
            { "ManuallyChanged", T::String, 1 }, { "TotalChanged", T::String, 1 },
            { "EndTime", T::Time }, { "Crossover", T::String, 1 }, { "StartTime", T::Time },
            { "DayOfSch", T::SmallInt }, { "Week", T::SmallInt }, { "ShortDay", T::String, 1 },
            { "WorkDt", T::Date }, { "SequenceNo", T::SmallInt }, { "SplitRecord", T::String, 1 },
            { "NextWeekRecord", T::String, 1 }, { "CutOffSchDt", T::Date }, { "PstId", T::Integer },
            { "SchId", T::Integer }, { "MainRateSource", T::String, 1 },
            { "EmpCostCenter", T::String, 10 }, { "RateUnit", T::String, 1 },
            { "MainCvgId", T::Integer }, { "MainHrsType", T::String, 1 },
            { "ExtPayRollID", T::String, 20 }, { "EmpLastName", T::String, 50 },
            { "EmpFirstName", T::String, 50 }, { "ScheduleDate", T::Date },
            { "DatePosted", T::Date }, { "Posted", T::String, 1 }, { "Generated", T::String, 1 } });

    // The names and sector of each source record, cut to the lookups' sizes.
    for (Table* t : { BllDetl, PrlMast }) {
        // The name lookups are 40 characters wide, while the master names are 50; the sector keeps
        // its 15.
        t->addLookupField(QStringLiteral("SitName"), T::String, 40, QStringLiteral("SitId"),
            SitMastLu, QStringLiteral("SitId"), QStringLiteral("Name"));
        t->addLookupField(QStringLiteral("ClnName"), T::String, 40, QStringLiteral("ClnId"),
            ClnMast, QStringLiteral("ClnID"), QStringLiteral("Name"));
        t->addLookupField(QStringLiteral("Sector"), T::String, 15, QStringLiteral("SitId"),
            SitMastLu, QStringLiteral("SitId"), QStringLiteral("Sector"));
    }

    // A second view of BillingDetails in id order, holding only a few columns.
    BllDetlDebug = readOnlyTable(this, QStringLiteral("BllDetlDebug"),
        QStringLiteral("BillingDetails"), QStringLiteral(" 0 - BllDtlId"));
    addFields(*BllDetlDebug,
        { { "BllDtlId", T::AutoInc }, { "SitId", T::Integer }, { "Quantity", T::Float },
            { "BrnId", T::Integer }, { "ClnId", T::Integer } });
    // A second view of PayRollMaster in client order, with only four columns.
    PrlMastDebug = readOnlyTable(this, QStringLiteral("PrlMastDebug"),
        QStringLiteral("PayRollMaster"), QStringLiteral(" 2 - ClnId"));
    addFields(*PrlMastDebug,
        { { "ClnId", T::Integer }, { "SitId", T::Integer }, { "Quantity", T::Float },
            { "BrnId", T::Integer } });

    // All four source tables share one handler, so the single predicate set by setRecordFilter
    // filters the billed, paid and debug views alike.
    for (Table* t : { BllDetl, PrlMast, BllDetlDebug, PrlMastDebug })
        t->setOnFilterRecord([this](DataSet& d, bool& accept) { BllMastFilterRecord(d, accept); });

    created();
}

TMabrenn_Dm::~TMabrenn_Dm() = default;

void TMabrenn_Dm::setRecordFilter(
    std::function<bool(const Table&)> accept, const QString& fieldsRead)
{
    // Replaces any earlier predicate; an empty function lets every record pass (see
    // BllMastFilterRecord).
    recordFilter_ = std::move(accept);
    for (Table* t : { BllDetl, PrlMast, BllDetlDebug, PrlMastDebug })
        t->setFilterFields(fieldsRead);
}

void TMabrenn_Dm::BllMastFilterRecord(DataSet& dataSet, bool& accept)
{
    // With no predicate set, every record is accepted. Otherwise the data set is cast back to a
    // Table, which holds because the handler is only installed on the four tables.
    accept = !recordFilter_ || recordFilter_(static_cast<const Table&>(dataSet));
}

// One fixed order shared by OpenAll, CloseAll and CheckOpen.
std::array<Table*, 7> TMabrenn_Dm::Tables() const
{
    return { BllDetl, BllMastLu, SitMastLu, ClnMast, PrlMast, BllDetlDebug, PrlMastDebug };
}

void TMabrenn_Dm::OpenAll()
{
    // Tables already open are left alone, so a second call only opens the ones that are still
    // closed.
    for (Table* t : Tables())
        if (!t->active())
            t->open();
}

void TMabrenn_Dm::CloseAll()
{
    // Closes every table, open or not, in the same order OpenAll uses.
    for (Table* t : Tables())
        t->close();
}

void TMabrenn_Dm::CheckOpen() const
{
    for (const Table* t : Tables())
        t->checkActive();
}
