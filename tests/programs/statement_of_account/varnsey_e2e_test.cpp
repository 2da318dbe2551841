// Varnsey end to end: the demo folders, a chained start through the passed-variable block, the
// program body, the criteria set through the form's own controls, Generate Report to a PDF file
// read back with pdftotext, against totals computed here from the database; and the real program
// started by the launcher, ended by the suite's close broadcast.
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/module_main.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "platform/table/table.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/picture_fields.h"
#include "programs/statement_of_account/varnsey_form.h"
#include "programs/statement_of_account/varnsey_program.h"
#include "report_engine/dialogs/sel_rpt_exp_file_dlg.h"
#include "report_engine/dialogs/sel_sit02.h"
#include "report_engine/export/rp_exprt_form.h"
#include "support/built_programs.h"
#include "support/scripted_prompts.h"
#include "support/sqlite_rows.h"
#include "tools/launcher/suite_folders.h"
#include "ui_rp_exprt_form.h"
#include "ui_sel_rpt_exp_file_dlg.h"
#include "ui_sel_sit02.h"
#include "ui_varnsey_form.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

const QDate kStatementDate(2026, 6, 30);
// A site name wider than its column: printed, it is cut to the column; exported, it is whole.
const QString kLongSiteName = QStringLiteral("Gomez Partners - Warehouse 2 North Loading Dock");

QString varnseyPath()
{
    return builtProgram(QStringLiteral("programs/statement_of_account/Varnsey"));
}

// Answers the modal dialogs of a run as a user would: the output-file dialog picks its file (the
// file dialog answers from the prompt script) and closes with OK; the export-type form takes the
// type of the export.
class DialogDriver {
public:
    int exportType = 0; // 0 PDF, 1 Excel, 2 Csv
    int clientId = 0; // the client "Select Client" picks

    DialogDriver()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }

private:
    void answer()
    {
        // A window is answered once it is shown and active, when its first-activation set-up
        // (opening its tables) has run; a failure fails the test instead of unwinding through Qt.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !modal->isActiveWindow())
            return;
        try {
            answer(modal);
        } catch (const Exception& e) {
            ADD_FAILURE() << "answering " << modal->windowTitle().toStdString() << ": "
                          << e.message().toStdString();
            modal->close();
        }
    }

    void answer(QWidget* modal)
    {
        if (auto* files = qobject_cast<TSelRptExpFileDlg*>(modal)) {
            files->ui()->SelFileBtn->click();
            files->ui()->OKBtn->click();
        } else if (auto* sites = qobject_cast<TSelSit02Form*>(modal)) {
            sites->ClnMast->locate(QStringLiteral("ClnID"), { clientId });
            sites->ui()->OKBtn->click();
        } else if (auto* types = qobject_cast<TRpExprtForm*>(modal)) {
            QAbstractButton* items[]
                = { types->ui()->PdfItem, types->ui()->ExcelItem, types->ui()->CsvItem };
            items[exportType]->click();
            types->ui()->OKBtn->click();
        }
    }
    QTimer timer_;
};

// The statement's figures computed straight from the database: every invoice open at the
// statement date, restated to it, and its client.
struct ExpectedStatement {
    std::array<int, 5> counts{};
    std::array<double, 5> balances{};
    QStringList clients;
    int firstClient = 0;
};

// The statement of one client (all clients for 0).
ExpectedStatement expectedStatement(const QString& database, const QDate& date, int clnId = 0)
{
    const SqliteHandle db = openSqlite(database);
    const QString d = date.toString(Qt::ISODate);
    const QList<QStringList> rows = sqliteRows(db.get(),
        QStringLiteral(
            "SELECT i.InvDate, i.Balance"
            " - COALESCE((SELECT SUM(a.InvTotalChgAmt) FROM InvoiceAdjustments a WHERE a.InvID = "
            "i.InvId AND a.AdjustmentDate > '%1' AND ABS(a.AdjustmentAmount) > 0.001), 0)"
            " + COALESCE((SELECT SUM(p.Amount) FROM PaymentDetail p JOIN PaymentMaster m ON "
            "m.PymID = p.PymID JOIN DepositMaster s ON s.DpsID = m.DpsID WHERE p.InvID = i.InvId "
            "AND s.DepositDate > '%1'), 0),"
            " c.Name, c.ClnID FROM InvoiceMaster i JOIN ClientMaster c ON c.ClnID = i.ClnId"
            " WHERE i.InvDate <= '%1' AND (i.Status = 'O' OR (i.Status = 'C' AND i.LastDatePaid "
            ">= '%1'))")
            .arg(d));
    ExpectedStatement e;
    for (const QStringList& row : rows) {
        const double balance = row[1].toDouble();
        if (std::fabs(balance) < 0.001 || (clnId != 0 && row[3].toInt() != clnId))
            continue;
        const int days = int(QDate::fromString(row[0], Qt::ISODate).daysTo(date));
        const int bucket = days <= 30 ? 1 : days <= 60 ? 2 : days <= 90 ? 3 : 4;
        for (int i : { 0, bucket }) {
            ++e.counts[size_t(i)];
            e.balances[size_t(i)] += balance;
        }
        if (!e.clients.contains(row[2]))
            e.clients << row[2];
        if (e.firstClient == 0)
            e.firstClient = row[3].toInt();
    }
    return e;
}

QString runReader(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of the written file, its cells or lines separated by blanks.
QString pdfText(const QString& file)
{
    return runReader(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), file, QStringLiteral("-") })
        .simplified();
}

QString xlsxText(const QString& file)
{
    // Every cell of the first sheet in order, shared strings resolved.
    const QString script = QStringLiteral(
        "import html,re,sys,zipfile\n"
        "z=zipfile.ZipFile(sys.argv[1])\n"
        "ss=[html.unescape(re.sub('<[^>]+>','',m)) for m in re.findall(r'<si>(.*?)</si>',"
        "z.read('xl/sharedStrings.xml').decode(),re.S)] if 'xl/sharedStrings.xml' in z.namelist() "
        "else []\n"
        "sh=z.read('xl/worksheets/sheet1.xml').decode()\n"
        "out=[]\n"
        "for a,v in re.findall(r'<c ([^>]*?)(?:/>|>(.*?)</c>)',sh,re.S):\n"
        "  m=re.search(r'<v>(.*?)</v>',v or '')\n"
        "  if not m: continue\n"
        "  out.append(ss[int(m.group(1))] if 't=\"s\"' in a else m.group(1))\n"
        "print(' '.join(out))\n");
    return runReader(QStringLiteral("python3"), { QStringLiteral("-c"), script, file })
        .simplified();
}

// The text of a written web page: its runs in the order printed, tags dropped, entities read.
QString htmlText(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QRegularExpression(
        QStringLiteral("<style>.*</style>"), QRegularExpression::DotMatchesEverythingOption));
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

QString csvText(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // Fields as their values: quotes removed, separators as blanks.
    QString values;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == u'"')
                values += text[++i];
            else
                quoted = !quoted;
        } else {
            values += !quoted && (c == u',' || c == u'\r' || c == u'\n') ? QChar(u' ') : c;
        }
    }
    return values.simplified();
}

// A word of a PDF page with its box, as pdftotext -bbox gives it.
struct PdfWord {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

QList<PdfWord> pdfWords(const QString& file)
{
    const QString xhtml = runReader(
        QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), file, QStringLiteral("-") });
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        words.append({ page, m.captured(1).toDouble(), m.captured(2).toDouble(),
            m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5) });
    }
    return words;
}

// Pairs of words of one page whose boxes overlap by more than a rounding's width.
QStringList overlappingWords(const QList<PdfWord>& words)
{
    constexpr double kSlack = 0.5; // points
    QStringList overlaps;
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (qsizetype j = i + 1; j < words.size() && words[j].page == words[i].page; ++j) {
            const PdfWord& a = words[i];
            const PdfWord& b = words[j];
            const bool across = a.xMin + kSlack < b.xMax && b.xMin + kSlack < a.xMax;
            const bool down = a.yMin + kSlack < b.yMax && b.yMin + kSlack < a.yMax;
            if (across && down)
                overlaps
                    << QStringLiteral("page %1: \"%2\" and \"%3\"").arg(a.page).arg(a.text, b.text);
        }
    }
    return overlaps;
}

// The five figures that follow a label of the totals, however the output wrote the numbers.
QList<double> figuresAfter(const QString& text, const QString& label)
{
    QList<double> figures;
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return figures;
    const QStringList words = text.mid(at + label.size()).split(u' ', Qt::SkipEmptyParts);
    for (const QString& word : words.mid(0, 5)) {
        bool ok = false;
        const double value = QString(word).remove(u',').toDouble(&ok);
        if (ok)
            figures << value;
    }
    return figures;
}

class VarnseyEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folders_ = WriteSuiteFolders({ dir_.path(), { { varnseyPath(), {} } },
            DemoDataOptions{ 1, 400, QDate(2026, 11, 30) } });
        // The first open invoice of the statement gets a site name wider than its column.
        const SqliteHandle db = openSqlite(folders_.dataFolder + QStringLiteral("VYX.db"));
        execSqlite(db.get(),
            QStringLiteral("UPDATE InvoiceMaster SET SiteName = '%1' WHERE InvId = (SELECT InvId "
                           "FROM InvoiceMaster WHERE InvDate <= '%2' AND Status = 'O' AND "
                           "ABS(Balance) > 0.01 ORDER BY InvId LIMIT 1)")
                .arg(kLongSiteName, kStatementDate.toString(Qt::ISODate)));
    }

    // The menu's part: the setup files read, the user signed on, the block published and held.
    void publishPassedBlock()
    {
        ProjectVar = new tProjectVar;
        ProjectVar->ExePath = folders_.programFolder;
        MainIniFile = folders_.programFolder + QStringLiteral("VYX.ini");
        LoadMainIni();
        ProjectVar->Passed = true;
        ProjectVar->PgmNameWoExe = QStringLiteral("Varnsey");
        ProjectVar->UserId = QStringLiteral("DEMO");
        ProjectVar->AuthStr = QStringLiteral("Y");
        ProjectVar->SavePvar();
        blockHolder_ = std::make_unique<tProjectVar>();
        FinalizeVyxGlb();
    }

    QTemporaryDir dir_;
    SuiteFolders folders_;
    std::unique_ptr<tProjectVar> blockHolder_;
};

struct OutputCase {
    const char* name;
    int outputType; // 0 Normal, 1 PDF, 2 HTML; PDF and HTML ask for their output file first
    bool exportRun; // Export instead of Generate Report
    bool oneClientBySite; // one client, chosen through "Select Client", printed by site
    int exportType;
    const char* file;
    QString (*read)(const QString& file);
};

class VarnseyOutputTest : public VarnseyEndToEnd,
                          public ::testing::WithParamInterface<OutputCase> { };

TEST_P(VarnseyOutputTest, WritesTheStatementOfTheDatabase)
{
    const OutputCase& c = GetParam();
    ScopedScriptedPrompts prompts;
    const QString file = dir_.filePath(QString::fromLatin1(c.file));
    const QString outputFile = dir_.filePath(QStringLiteral("output.pdf"));
    if (c.outputType != 0 && c.exportRun)
        prompts->scriptFile(outputFile);
    prompts->scriptFile(file);
    publishPassedBlock();
    TModuleContext context;
    context.programFile = folders_.programFolder + QStringLiteral("Varnsey");
    context.parameters = { QStringLiteral("/CHAINED") };
    SetModuleContext(context);
    InitializeFoundationUnits();
    ASSERT_FALSE(ModuleEnded()) << prompts->shownTexts().join(u'|').toStdString();
    const QString companyName = ProjectVar->CompanyName1;
    {
        Application app;
        VarnseyProgramBody(app);
        ASSERT_TRUE(QTest::qWaitForWindowActive(VarnseyForm));
        Ui::TVarnseyForm& ui = *VarnseyForm->ui();
        const QString database = folders_.dataFolder + QStringLiteral("VYX.db");
        const int client
            = c.oneClientBySite ? expectedStatement(database, kStatementDate).firstClient : 0;
        DialogDriver driver;
        driver.exportType = c.exportType;
        driver.clientId = client;
        if (c.oneClientBySite) {
            QTest::mouseClick(ui.SelClnBtn, Qt::LeftButton);
            ASSERT_EQ(ui.ClnIdLb->text(), QString::number(client));
            ui.StmtPrnBySitCb->click();
        }

        ui.Xe_StatementDate->setFocus();
        ui.Xe_StatementDate->selectAll();
        QTest::keyClicks(ui.Xe_StatementDate, QStringLiteral("30jun2026"));
        QTest::keyClick(ui.Xe_StatementDate, Qt::Key_Tab);
        ASSERT_EQ(ui.Xe_StatementDate->date(), kStatementDate);
        QAbstractButton* outputTypes[] = { ui.OutTypNormal, ui.OutTypPdf, ui.OutTypHtml };
        outputTypes[c.outputType]->click();
        QTest::mouseClick(c.exportRun ? ui.ExportBtn : ui.PrintBtn, Qt::LeftButton);
        // Every scripted file was asked for, in order; the export's own file replaces the output
        // file, which is not written.
        EXPECT_EQ(prompts->pendingAnswers(), 0);
        EXPECT_FALSE(QFile::exists(outputFile));

        ASSERT_TRUE(QFile::exists(file)) << prompts->shownTexts().join(u'|').toStdString();
        const QString text = c.read(file);
        EXPECT_TRUE(text.contains(QStringLiteral("STATEMENT OF ACCOUNT")));
        EXPECT_FALSE(companyName.isEmpty());
        EXPECT_TRUE(text.contains(companyName));
        const ExpectedStatement expected = expectedStatement(database, kStatementDate, client);
        ASSERT_FALSE(expected.clients.isEmpty());
        for (const QString& client : expected.clients)
            EXPECT_TRUE(text.contains(client)) << client.toStdString();
        if (QString::fromLatin1(c.file).endsWith(QStringLiteral(".pdf"))) {
            const QList<PdfWord> words = pdfWords(file);
            ASSERT_FALSE(words.isEmpty());
            EXPECT_EQ(overlappingWords(words), QStringList());
            EXPECT_FALSE(text.contains(kLongSiteName)) << "printed cut to its column";
        } else if (!c.oneClientBySite && c.exportRun) {
            EXPECT_TRUE(text.contains(kLongSiteName)) << "exports keep the whole site name";
        }
        const QString summary = text.mid(text.lastIndexOf(QStringLiteral("Report Summary")));
        const QList<double> counts = figuresAfter(summary, QStringLiteral("No of Invoices:"));
        const QList<double> balances = figuresAfter(summary, QStringLiteral("Balances:"));
        ASSERT_EQ(counts.size(), 5) << summary.toStdString();
        ASSERT_EQ(balances.size(), 5) << summary.toStdString();
        for (int k = 0; k < 5; ++k) {
            const size_t bucket = size_t(k == 4 ? 0 : k + 1); // printed 1, 2, 3, 4, then the total
            EXPECT_EQ(counts[k], expected.counts[bucket]) << k;
            EXPECT_NEAR(balances[k], expected.balances[bucket], 0.005) << k;
        }
        const QStringList success = c.exportRun
            ? QStringList{ QStringLiteral("Export File: %1\rcreated successfully.")
                               .arg(QString::fromLatin1(c.file)) }
            : QStringList{};
        EXPECT_EQ(prompts->shownTexts(), success);
        VarnseyForm->close();
    }
    FinalizeFoundationUnits();
}

INSTANTIATE_TEST_SUITE_P(Outputs, VarnseyOutputTest,
    ::testing::Values(
        OutputCase{ "GenerateReportPdf", 1, false, false, 0, "statement.pdf", pdfText },
        OutputCase{ "GenerateReportHtml", 2, false, false, 0, "statement.html", htmlText },
        OutputCase{ "ExportXlsx", 0, true, false, 1, "statement.xlsx", xlsxText },
        OutputCase{ "ExportCsv", 0, true, false, 2, "statement.csv", csvText },
        OutputCase{ "ExportPdfAfterTheOutputFile", 1, true, false, 0, "export.pdf", pdfText },
        OutputCase{ "OneClientBySitePdf", 1, false, true, 0, "client.pdf", pdfText }),
    [](const auto& info) { return std::string(info.param.name); });

// The real program, started by the launcher as the menu would, runs until the suite's close.
TEST_F(VarnseyEndToEnd, StartedByTheLauncherEndsOnTheSystemClose)
{
    QProcess launcher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString log = dir_.filePath(QStringLiteral("prompts.log"));
    env.insert(QStringLiteral("VYX_PROMPT_LOG"), log);
    launcher.setProcessEnvironment(env);
    launcher.start(launcherProgram(),
        { QStringLiteral("run"), folders_.programFolder + QStringLiteral("Varnsey"),
            QStringLiteral("--user"), QStringLiteral("DEMO") });
    ASSERT_TRUE(launcher.waitForStarted());
    // The launcher keeps running while the program's window is up.
    EXPECT_FALSE(launcher.waitForFinished(3000));
    QProcess close;
    close.setProcessEnvironment(env);
    close.start(launcherProgram(), { QStringLiteral("close") });
    ASSERT_TRUE(close.waitForFinished(20000));
    ASSERT_TRUE(launcher.waitForFinished(20000));
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
    QFile prompts(log);
    EXPECT_FALSE(prompts.exists() && prompts.size() > 0);
}

} // namespace
