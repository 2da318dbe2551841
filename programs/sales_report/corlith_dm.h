#pragma once

#include "platform/forms/data_module.h"

#include <functional>

class DataSource;
class Table;

// The tables of the sales report, all read-only on the database VYX with record filtering on.
// InvMast carries the invoice fields the report prints (the visible ones, in the order of its
// columns) and those the selection reads; InvDetl and InvAdjt follow the current invoice through
// InvMastDataSource. SitMastLu serves InvMast's Sector lookup only.
class TCorlith_Dm : public DataModule {
    Q_OBJECT
public:
    explicit TCorlith_Dm(QObject* parent = nullptr);
    ~TCorlith_Dm() override;

    Table* ClnMastLu = nullptr;
    Table* InvMast = nullptr;
    Table* TxrMast = nullptr;
    Table* SitMastLu = nullptr;
    Table* InvDetl = nullptr;
    Table* InvAdjt = nullptr;
    DataSource* InvMastDataSource = nullptr;

    // The record filter of InvMast, set by the main form to the run's selection.
    void setInvoiceFilter(std::function<bool(const Table& invMast)> accept);

    // The tables of a run, in the order the selection preparation opens them: ClientMaster,
    // InvoiceMaster, InvoiceDetails, InvoiceAdjustments, and SiteMaster for the zone; an open
    // table stays open.
    void OpenRunTables();
    // Links InvAdjt to the current invoice again (index "1", no range): the adjustments section
    // of a run detaches it.
    void LinkAdjustments();
    // Widens the id columns of InvMast (InvId, ClnId, SitId) for the ids the tables hold: each is
    // one character wider than the digits of the largest id of its table, and never narrower than
    // declared.
    void FitIdColumns();
    // Closes InvoiceMaster, InvoiceDetails, InvoiceAdjustments, TaxRateMaster and ClientMaster,
    // in this order, and the site lookup.
    void CloseAll();

private:
    void InvMastFilterRecord(bool& accept);
    void InvAdjtFilterRecord(bool& accept);
    std::function<bool(const Table&)> invoiceFilter_;
};
