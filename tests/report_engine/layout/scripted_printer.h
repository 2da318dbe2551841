#pragma once

#include "report_engine/layout/layout_printer.h"
#include "report_engine/layout/rept_field_source.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// A report printer for the layout engine's tests: the metrics of the fixed-metrics printer
// (720 pixels per inch, every character 0.6 of the point size wide, lines 1.2 of it high), a
// page of a set number of lines, and a transcript of what was printed, one entry a line:
//   "Tab 0.750 L w=1.000 m=5 box=15 shade=0 Arial/10/B 'Invoice'"
//   "CrLf", "NewPage", "Pen -2", "Line (1.000,2.000)-(3.000,2.000)", "Memo 0.800-2.700 L 'x'"
class ScriptedPrinter : public LayoutPrinter {
public:
    double sectionLeft = 0.25;
    double sectionRight = 8.25;
    int linesPerPage = 60;
    int linesUsed = 0;
    int page = 1;
    std::function<void()> onNewPage; // the report's page-header event
    std::optional<QString> failOnText; // PrintTab of this text throws
    int xRunExtraPixels = 0; // added to the measure of a text, as a wide "X" would
    QStringList transcript;

    double SectionLeft() const override { return sectionLeft; }
    double SectionRight() const override { return sectionRight; }
    int LinesLeft() const override { return linesPerPage - linesUsed; }
    void NewPageIfUsed() override;
    void CrLf() override;
    // "Hold" when lines begin to be held, "Release" when held lines are released.
    void HoldLines() override;
    void ReleaseLines() override;

    void SetFont(const QString& name, double points) override;
    void SetBold(bool on) override { bold_ = on; }
    void SetItalic(bool on) override { italic_ = on; }
    void SetUnderline(bool on) override { underline_ = on; }
    int AverageCharWidth() const override;
    int TextWidth(const QString& text) const override;
    double XD2I(int pixels) const override { return pixels / 720.0; }

    void ClearTabs() override { tab_.reset(); }
    void SetTab(
        double x, Justify justify, double width, double margin, int boxLines, int shade) override;
    void PrintTab(const QString& text) override;

    void SavePos(int slot) override;
    void RestorePos(int slot) override;
    double LineTop() const override;
    double LineBottom() const override;
    void SetPen(int width) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void PrintMemo(const QString& text, double start, double end, Justify justify) override;

    // The transcript entries that begin with `prefix`.
    QStringList entries(const QString& prefix) const;
    QString fontName() const { return fontName_; }
    double fontPoints() const { return points_; }

private:
    struct Tab {
        double x, width, margin;
        Justify justify;
        int boxLines, shade;
    };
    QString fontText() const;

    QString fontName_;
    double points_ = 10;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    std::optional<Tab> tab_;
    double penX_ = 0;
    double penY_ = 0;
    bool holding_ = false;
};

// An in-memory dataset for dataset cells: the descriptors, the current record's texts, a name
// and an open flag.
class ListFieldSource : public ReptFieldSource {
public:
    struct Column {
        FieldInfo info;
        QString text; // display text of the current record (the memo's whole text for memos)
    };
    QString name = QStringLiteral("InvMast");
    bool active = true;
    std::vector<Column> columns;

    QString Name() const override { return name; }
    bool Active() const override { return active; }
    int FieldCount() const override { return static_cast<int>(columns.size()); }
    FieldInfo Field(int index) const override { return columns.at(index).info; }
    QString DisplayText(int index) const override { return columns.at(index).text; }
    QString MemoText(int index) const override { return columns.at(index).text; }

    ListFieldSource& add(const QString& fieldName, const QString& label, int width,
        Alignment align = Alignment::Left, Kind kind = Kind::Other, bool visible = true)
    {
        columns.push_back({ { fieldName, label, width, align, visible, kind }, QString() });
        return *this;
    }
};
