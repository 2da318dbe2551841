#pragma once

#include "platform/forms/data_module.h"

#include <array>
#include <functional>

class DataSource;
class Field;
class Table;

// The tables of the statement of account, all read-only on the database VYX. InvMast carries the
// invoice fields the report prints (the visible ones, in the order of its columns) and those the
// selection reads; PymDetl and InvAdjt follow the current invoice through InvMastDataSource.
class TVarnsey_Dm : public DataModule {
    Q_OBJECT
public:
    explicit TVarnsey_Dm(QObject* parent = nullptr);
    ~TVarnsey_Dm() override;

    Table* ClnMastLu = nullptr;
    Table* InvMast = nullptr;
    Table* ClnMast = nullptr;
    Table* SitMastLu = nullptr;
    Table* DpsMastLu = nullptr;
    Table* PymMast = nullptr;
    Table* PymDetl = nullptr;
    Table* InvAdjt = nullptr;
    DataSource* InvMastDataSource = nullptr;

    // The record filter of InvMast, set by the main form.
    void setInvoiceFilter(std::function<bool(Table& invMast)> accept);

    // Every table, in the order the main form opens them at its first activation.
    void OpenAll();
    void CloseAll();
    // A run reads every table: raises the closed-dataset error of the first one not open (before
    // the first activation, or after one whose opening failed).
    void CheckOpen() const;

private:
    // The tables in the order they open.
    std::array<Table*, 8> OpenOrder() const;
    void InvMastFilterRecord(Table& invMast, bool& accept);
    std::function<bool(Table&)> invoiceFilter_;
};
