/*
 * Checks that a browser prints the program's HTML output the same way the program writes its PDF.
 * The HTML is printed to a second PDF by headless Chromium. Then the page count, each sheet's size
 * (within 0.5 point) and each page's words are compared with the original PDF. Words are matched
 * by text to the nearest box with the same text. expectBrowserPrintsThePages first writes both
 * forms from one PageModel and then makes this comparison.
 */
#include "support/browser_print.h"

#include "platform/files/atomic_file_writer.h"
#include "platform/report/html_output.h"
#include "platform/report/pdf_output.h"
#include "support/pdf_text.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

QString printHtmlInBrowser(const QString& htmlFile, const QString& pdfFile)
{
    // A profile of its own, so that tests running side by side do not share one.
    QTemporaryDir profile;
    if (!profile.isValid())
        return QStringLiteral("no folder for the browser's profile");
    QProcess browser;
    // Merging the output channels puts the browser's error output into the failure message too.
    browser.setProcessChannelMode(QProcess::MergedChannels);
    // The sandbox cannot start as root (CI); the file printed is the test's own.
    browser.start(QStringLiteral("chromium-headless-shell"),
        { QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
            QStringLiteral("--no-pdf-header-footer"),
            QStringLiteral("--user-data-dir=") + profile.path(),
            QStringLiteral("--print-to-pdf=") + pdfFile,
            QUrl::fromLocalFile(QDir(htmlFile).absolutePath()).toString() });
    if (!browser.waitForStarted())
        return QStringLiteral("chromium-headless-shell does not start (tools/setup/"
                              "install-packages.sh installs it)");
    // The wait lasts up to 180000 ms (three minutes). A zero exit code is not enough on its own:
    // the PDF file must also exist.
    if (!browser.waitForFinished(180000) || browser.exitCode() != 0 || !QFile::exists(pdfFile))
        return QStringLiteral("chromium-headless-shell failed: ")
            + QString::fromLocal8Bit(browser.readAll());
    return {};
}

namespace {

// The words of one page by their text.
using PageWords = std::multimap<QString, PdfWord>;

// A multimap is used because a word such as "Total" can appear several times on one page.
std::map<int, PageWords> wordsByPage(const QString& pdfFile)
{
    std::map<int, PageWords> pages;
    for (const PdfWord& word : pdfWords(pdfFile))
        pages[word.page].emplace(word.text, word);
    return pages;
}

// The largest of the four edge differences, so the slack limits every edge. For example, boxes
// that differ by 0.3 in xMin and 2 in yMax are 2 apart, which is over the default slack of 1.5.
double distance(const PdfWord& a, const PdfWord& b)
{
    return std::max({ std::abs(a.xMin - b.xMin), std::abs(a.xMax - b.xMax),
        std::abs(a.yMin - b.yMin), std::abs(a.yMax - b.yMax) });
}

QString place(const PdfWord& word)
{
    return QStringLiteral("(%1-%2, %3)").arg(word.xMin).arg(word.xMax).arg(word.yMax);
}

// What differs between the words of a page in the PDF and in the browser's print of it: a word
// on one only, or one whose box moved by more than the slack.
QStringList differences(int page, PageWords pdf, const PageWords& browser, double slack)
{
    QStringList found;
    for (const auto& [text, word] : browser) {
        auto [first, last] = pdf.equal_range(text);
        auto nearest = last;
        for (auto it = first; it != last; ++it)
            if (nearest == last || distance(it->second, word) < distance(nearest->second, word))
                nearest = it;
        if (nearest == last) {
            found << QStringLiteral("page %1: \"%2\" %3 only in the browser's print")
                         .arg(page)
                         .arg(text, place(word));
            continue;
        }
        if (distance(nearest->second, word) > slack)
            found << QStringLiteral("page %1: \"%2\" at %3 in the PDF, %4 in the browser's print")
                         .arg(page)
                         .arg(text, place(nearest->second), place(word));
        pdf.erase(nearest);
    }
    for (const auto& [text, word] : pdf)
        found << QStringLiteral("page %1: \"%2\" %3 missing from the browser's print")
                     .arg(page)
                     .arg(text, place(word));
    return found;
}

} // namespace

void expectBrowserPrintsAsThePdf(
    const QString& htmlFile, const QString& pdfFile, double slackPoints)
{
    const std::string what = QFileInfo(htmlFile).fileName().toStdString();
    const QString printed = htmlFile + QStringLiteral("-browser.pdf");
    const QString failure = printHtmlInBrowser(htmlFile, printed);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

    // Sizes are compared first. Both are asserts, so words are never compared across page lists of
    // different lengths.
    const QList<QSizeF> pages = pdfPageSizes(pdfFile);
    const QList<QSizeF> sheets = pdfPageSizes(printed);
    ASSERT_FALSE(pages.isEmpty()) << what;
    ASSERT_EQ(sheets.size(), pages.size()) << what;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        EXPECT_NEAR(sheets[i].width(), pages[i].width(), 0.5) << what << " page " << i + 1;
        EXPECT_NEAR(sheets[i].height(), pages[i].height(), 0.5) << what << " page " << i + 1;
    }
    const std::map<int, PageWords> pdfWords = wordsByPage(pdfFile);
    const std::map<int, PageWords> browserWords = wordsByPage(printed);
    QStringList found;
    for (int page = 1; page <= pages.size(); ++page) {
        const auto inPdf = pdfWords.find(page);
        const auto inBrowser = browserWords.find(page);
        // A page with no words on one side is compared against an empty set, so every word on the
        // other side is reported.
        found << differences(page, inPdf == pdfWords.end() ? PageWords{} : inPdf->second,
            inBrowser == browserWords.end() ? PageWords{} : inBrowser->second, slackPoints);
    }
    // Only the first 30 differences are shown, but the count covers all of them.
    EXPECT_TRUE(found.isEmpty()) << what << ": " << found.size() << " differences:\n"
                                 << found.mid(0, 30).join(u'\n').toStdString();
}

void expectBrowserPrintsThePages(
    const PageModel& pages, const QString& folder, const QString& name, double slackPoints)
{
    const QDir dir(folder);
    const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
    const QString html = dir.filePath(name + QStringLiteral(".html"));
    writeFileAtomically(pdf, [&](QIODevice& device) { writePdf(pages, device); });
    writeFileAtomically(html, [&](QIODevice& device) { writeHtml(pages, device); });
    expectBrowserPrintsAsThePdf(html, pdf, slackPoints);
}
