#pragma once

#include "platform/forms/data_module.h"

#include <QString>

#include <array>
#include <functional>

class DataSet;
class Field;
class Table;

// The tables of the variance report, all read-only on the database VYX with record filtering on:
// the billed stream BllDetl (BillingDetails) and the paid stream PrlMast (PayRollMaster), each
// with its client and site names and the site's sector looked up; the masters SitMastLu and
// ClnMast; BllMastLu, opened with the others and never read; and the debug sums' BllDetlDebug
// and PrlMastDebug. One record filter serves the four source tables.
class TMabrenn_Dm : public DataModule {
    Q_OBJECT
public:
    explicit TMabrenn_Dm(QObject* parent = nullptr);
    ~TMabrenn_Dm() override;

    Table* BllDetl = nullptr;
    Table* PrlMast = nullptr;
    Table* SitMastLu = nullptr;
    Table* ClnMast = nullptr;
    Table* BllMastLu = nullptr;
    Table* BllDetlDebug = nullptr;
    Table* PrlMastDebug = nullptr;

    // The record filter of the source tables, set by the main form, and the fields it reads (names
    // separated by ";"), so that the sorts need not read every column of a record.
    void setRecordFilter(
        std::function<bool(const Table& record)> accept, const QString& fieldsRead = QString());

    // Every table, in the order the main form opens them at its first activation and closes
    // them when it closes.
    void OpenAll();
    void CloseAll();
    // A run reads every table: raises the closed-dataset error of the first one not open (before
    // the first activation, or after one whose opening failed).
    void CheckOpen() const;

private:
    // The tables in the order they open and close.
    std::array<Table*, 7> Tables() const;
    void BllMastFilterRecord(DataSet& dataSet, bool& accept);
    std::function<bool(const Table&)> recordFilter_;
};
