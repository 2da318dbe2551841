/*
 * Builds a report layout object together with a scripted printer and a recorder of message boxes,
 * and offers shorthands for making rows and for reading back rows, cells, cell names and texts,
 * plus the invoice field list that tests add as dataset cells.
 */
#pragma once

#include "platform/app/prompt_service.h"
#include "report_engine/layout/rept_frm.h"
#include "scripted_printer.h"
#include "support/error_message.h"
#include "support/scripted_prompts.h"

#include <QStringList>

#include <memory>

// A layout object whose message boxes are recorded, with a scripted printer at hand.
struct LayoutFixture {
    // Declared first, so it is built before and destroyed after the layout object that may show
    // messages.
    ScopedScriptedPrompts prompts;
    ScriptedPrinter printer;
    ReptFrmObj rp;

    // Texts of the message boxes shown so far; an empty list means none were shown.
    QStringList shown() const { return prompts->shownTexts(); }

    // A data row (margin 5, no gutter, full box, Arial 10) or heading row.
    void dataRow(const QString& name, double gutter = 0)
    {
        rp.MakeDataRow(name, 5, gutter, 15, 0, QStringLiteral("Arial"), 10, QString());
    }
    void hdgGroup(const QString& name, int rows, int boxLn = 15)
    {
        rp.MakeGrpHdg(
            name, rows, 5, 0.03, boxLn, 4, QStringLiteral("Arial"), 10, QStringLiteral("B"));
    }
    // The row must exist; tests pass the upper-case form that rows are stored under.
    const tRowRec& row(const QString& name) const { return *rp.Rows().find(name); }
    const tCellRec& cell(const QString& rowName, int col) const
    {
        return row(rowName).Cells.at(col);
    }
    QStringList cellNames(const QString& rowName) const
    {
        QStringList names;
        for (int i = 0; i < row(rowName).Cells.count(); ++i)
            names << row(rowName).Cells.nameAt(i);
        return names;
    }
    QStringList cellTexts(const QString& rowName) const
    {
        QStringList texts;
        for (int i = 0; i < row(rowName).Cells.count(); ++i)
            texts << cell(rowName, i).Text;
        return texts;
    }
};

// The invoice fields of a statement report: five visible, one hidden, one memo.
inline ListFieldSource invoiceFields()
{
    using A = ReptFieldSource::Alignment;
    using K = ReptFieldSource::Kind;
    ListFieldSource ds;
    // Six fields, at indexes 0 to 5; Status is added with false as its last argument and Notes as
    // a memo.
    ds.add(QStringLiteral("InvId"), QStringLiteral("Invoice~Id"), 8, A::Right, K::Integer32)
        .add(QStringLiteral("InvDate"), QStringLiteral("Invoice~Date"), 9)
        .add(QStringLiteral("Status"), QStringLiteral("St"), 1, A::Left, K::Other, false)
        .add(QStringLiteral("SiteName"), QStringLiteral("Site Name"), 30)
        .add(QStringLiteral("Total"), QStringLiteral("Total"), 12, A::Right)
        .add(QStringLiteral("Notes"), QStringLiteral("Notes"), 20, A::Center, K::Memo);
    return ds;
}
