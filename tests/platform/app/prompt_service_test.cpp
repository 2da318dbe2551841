/*
 * Tests two ways of answering prompts. The scripted service hands back queued buttons, file paths
 * with filter indexes, and fonts in order, and records every request it is shown. The Qt service
 * is tested for its text, sizing and filter helpers. A scripted service is either built directly
 * and fed through script calls, or installed from a script file named in the environment, which
 * can also write a tab-separated log. Each question takes the next queued answer; an answer of the
 * wrong kind throws Exception, and an empty script gives the default button or a cancelled dialog.
 * Save dialogs ask the request's canClose check and move on to the next file when it refuses.
 */
#include "platform/app/prompt_service.h"
#include "platform/app/title_bar.h"
#include "platform/core/exceptions.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ScriptedPrompts, RecordEveryPromptAndAnswerQuestionsFromTheScript)
{
    ScriptedPromptService prompts;
    // Three answers are queued in order: a button, a file, then a cancelled file dialog; each
    // question below takes the one at the front.
    prompts.scriptButton(PromptButton::No);
    prompts.scriptFile(QStringLiteral("/data/out.pdf"));
    prompts.scriptCancelFile();

    const QList<PromptButton> yesNo{ PromptButton::Yes, PromptButton::No };
    // A one-button box takes nothing from the script.
    EXPECT_EQ(prompts.ask({ PromptKind::Information, "Info", "Done\rAll", { PromptButton::Ok } }),
        PromptButton::Ok);
    EXPECT_EQ(prompts.ask({ PromptKind::Warning, "Warning", "Create ?", yesNo }), PromptButton::No);
    // The file dialog takes the second queued answer, because Create ? used up the No; chooseFile
    // gives back only the path.
    EXPECT_EQ(prompts.chooseFile({ FileDialogRequest::Mode::Save, "Save", "/data", "", "" }),
        std::optional<QString>(QStringLiteral("/data/out.pdf")));
    EXPECT_EQ(prompts.chooseFile({}), std::nullopt);
    // Script used up: the default button, a cancelled file dialog.
    EXPECT_EQ(prompts.ask({ PromptKind::Warning, "", "Again ?", yesNo, PromptButton::No }),
        PromptButton::No);
    // With no default named, this box answers Yes.
    EXPECT_EQ(prompts.ask({ PromptKind::Warning, "", "Third ?", yesNo }), PromptButton::Yes);
    EXPECT_EQ(prompts.chooseFile({}), std::nullopt);

    EXPECT_EQ(prompts.shownTexts(), (QStringList{ "Done\rAll", "Create ?", "Again ?", "Third ?" }));
    // There are seven entries, four boxes and three file dialogs, in the order asked, so entry 2
    // is the Save dialog; shownTexts lists only the boxes' texts.
    EXPECT_EQ(prompts.shown().size(), 7);
    EXPECT_TRUE(prompts.shown()[2].isFileDialog);
    EXPECT_EQ(prompts.shown()[2].fileRequest.folder, QStringLiteral("/data"));
    EXPECT_EQ(prompts.pendingAnswers(), 0);
}

TEST(ScriptedPrompts, AScriptThatDoesNotFitTheQuestionFailsLoudly)
{
    ScriptedPromptService prompts;
    // Retry is not one of Yes and No, so the question throws instead of returning it.
    prompts.scriptButton(PromptButton::Retry);
    EXPECT_THROW(prompts.ask({ PromptKind::Confirmation, "", "Delete ?",
                     { PromptButton::Yes, PromptButton::No } }),
        Exception);
    // A queued file where a button is due throws, and so does a queued button where a file is due.
    prompts.scriptFile(QStringLiteral("x"));
    EXPECT_THROW(prompts.ask({ PromptKind::Confirmation, "", "Delete ?",
                     { PromptButton::Yes, PromptButton::No } }),
        Exception);
    prompts.scriptButton(PromptButton::Yes);
    EXPECT_THROW(prompts.chooseFile({}), Exception);
}

TEST(ScriptedPrompts, AnUnattendedRunTakesItsScriptAndLogFromTheEnvironment)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("script.txt");
    const QString log = dir.filePath("log.txt");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each line holds one answer: a button's name, "file:" followed by the path with its spaces
    // kept, or "cancel-file".
    f.write("Yes\nfile:/tmp/a b.csv\ncancel-file\n");
    f.close();
    qputenv("VYX_PROMPT_SCRIPT", script.toLocal8Bit());
    qputenv("VYX_PROMPT_LOG", log.toLocal8Bit());
    // install hands back the service it replaces, so the test can put that service back once it is
    // done.
    auto saved = PromptService::install(nullptr);
    ASSERT_TRUE(ScriptedPromptService::installFromEnvironment());
    // The variables are unset right after installation: the script and log are already taken, and
    // later tests see neither.
    qunsetenv("VYX_PROMPT_SCRIPT");
    qunsetenv("VYX_PROMPT_LOG");

    auto& prompts = PromptService::current();
    EXPECT_EQ(prompts.ask({ PromptKind::Warning, "W", "Go\ron ?",
                  { PromptButton::Yes, PromptButton::No } }),
        PromptButton::Yes);
    EXPECT_EQ(prompts.chooseFile({}), std::optional<QString>("/tmp/a b.csv"));
    EXPECT_EQ(
        prompts.chooseFile({ FileDialogRequest::Mode::Open, "Open", "", "", "" }), std::nullopt);
    PromptService::install(std::move(saved));

    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A box line holds "box", the caption, the text with each carriage return written as \r, and
    // the button, separated by tabs. A file line holds "file", the caption, and the path or
    // <cancel>. An empty request leaves the caption field empty.
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
        QStringLiteral("box\tW\tGo\\ron ?\tYes\nfile\t\t/tmp/a b.csv\nfile\tOpen\t<cancel>\n"));
}

TEST(QtPrompts, DisplayTurnsCarriageReturnsIntoLineBreaks)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        { "Unable to locate Main\rini file:x\r", "Unable to locate Main\nini file:x\n" },
        { "a\r\nb", "a\nb" },
        { "\r\r", "\n\n" },
        { "plain", "plain" },
    };
    // Every carriage return becomes a line break, and a CR LF pair becomes a single one, as in
    // "a\r\nb".
    for (const auto& c : cases)
        EXPECT_EQ(
            QtPromptService::displayText(QString::fromLatin1(c.text)), QString::fromLatin1(c.shown))
            << c.text;
}

// A short message under a long caption ("Export File: a.csv created successfully." under the
// program's title) shows the whole caption; a long message keeps the width it needs.
TEST(QtPrompts, AMessageBoxIsWideEnoughForItsCaption)
{
    const struct {
        const char* caption;
        const char* text;
    } cases[] = {
        { "Invoices Report - Sales Report", "Export File: all.xlsx\ncreated successfully." },
        { "Variance Report (Billed vs. Paid)", "No records to print" },
        { "Statement of Account", "x" },
        { "A", "A message much longer than its caption, which sets the width by itself alone" },
    };
    for (const auto& c : cases) {
        QMessageBox box(QMessageBox::Information, QString::fromLatin1(c.caption),
            QString::fromLatin1(c.text), QMessageBox::Ok);
        QMessageBox plain(QMessageBox::Information, QString::fromLatin1(c.caption),
            QString::fromLatin1(c.text), QMessageBox::Ok);
        makeRoomForTitle(box);
        box.show();
        plain.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
        // The widened box covers its title bar and is never narrower than plain, which is built
        // the same way but not widened.
        EXPECT_GE(box.width(), titleBarWidth(box)) << c.caption;
        EXPECT_GE(box.width(), plain.width()) << c.caption;
    }
}

TEST(FileDialogFilter, TurnsPipeFiltersIntoQtFiltersMatchingEitherCase)
{
    const struct {
        QString pipe;
        QString qt;
    } cases[] = {
        { "PDF Files (*.pdf)|*.pdf", "PDF Files (*.pdf *.PDF)" },
        { "HTML files (*.html,*.htm)|*.HTML;*.HTM", "HTML files (*.HTML *.html *.HTM *.htm)" },
        { "Excel Files (*.Csv)|*.Csv", "Excel Files (*.Csv *.csv *.CSV)" },
        { "Text|*.txt|All files|*", "Text (*.txt *.TXT);;All files (*)" },
        { "", "" },
    };
    // Pipe text alternates descriptions and patterns; patterns split on ';'. Each pair becomes
    // "description (patterns)", with any bracketed part of the description replaced, and pairs are
    // joined by ";;". Each pattern keeps its written form and gains its lower- and upper-case
    // forms where they differ, so "*.Csv" gives "*.Csv *.csv *.CSV".
    for (const auto& c : cases)
        EXPECT_EQ(fileDialogFilter(c.pipe), c.qt) << c.pipe.toStdString();
}

TEST(ScriptedPrompts, ASaveDialogTakesTheNextFileWhenTheCheckRefusesOne)
{
    QTemporaryDir dir;
    ScriptedPromptService prompts;
    prompts.setLogFile(dir.filePath("log.txt"));
    auto* shown = &prompts;
    prompts.scriptFile(QStringLiteral("/elsewhere/a.bmp"));
    // The 2 is the filter index reported with this path; a path queued without one reports the
    // request's filterIndex.
    prompts.scriptFile(QStringLiteral("/pics/b.jpg"), 2);
    prompts.scriptFile(QStringLiteral("/pics/unused.bmp"));

    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.caption = QStringLiteral("Save Picture");
    request.filterIndex = 1;
    QList<ChosenFile> asked;
    // Only paths under /pics/ pass. Any other path shows a message through the same service, so
    // the message is recorded between the refused file and the next one.
    request.canClose = [&](const ChosenFile& file) {
        asked.append(file);
        if (file.path.startsWith(QLatin1String("/pics/")))
            return true;
        shown->showMessage(
            QStringLiteral("Picture must be saved in the following directory:\r/pics/"));
        return false;
    };

    const std::optional<ChosenFile> chosen = prompts.chooseFileAndFilter(request);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, "/pics/b.jpg");
    EXPECT_EQ(chosen->filterIndex, 2);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].filterIndex, 1); // the request's filter when the script names none
    // The third queued file stays unused, because the check accepted the second.
    EXPECT_EQ(prompts.pendingAnswers(), 1);

    // Recorded in order: the refused file, its message, the accepted file.
    const QList<ShownPrompt>& log = prompts.shown();
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].isFileDialog);
    EXPECT_TRUE(log[0].fileRefused);
    EXPECT_EQ(log[0].fileAnswer, std::optional<QString>("/elsewhere/a.bmp"));
    EXPECT_EQ(log[1].request.text, "Picture must be saved in the following directory:\r/pics/");
    EXPECT_FALSE(log[2].fileRefused);
    EXPECT_EQ(log[2].filterAnswer, 2);
    QFile written(dir.filePath("log.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The log writes the refused file first as an ordinary file answer, then the message box
    // answered Ok, then a "refused" line, then the accepted file. shown() instead marks its first
    // entry as refused, so it holds three entries against four log lines.
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
        "file\tSave Picture\t/elsewhere/a.bmp\n"
        "box\t\tPicture must be saved in the following directory:\\r/pics/\tOk\n"
        "refused\tSave Picture\t/elsewhere/a.bmp\n"
        "file\tSave Picture\t/pics/b.jpg\n");

    // Refused with the script used up: the dialog ends cancelled.
    prompts.clear();
    prompts.scriptFile(QStringLiteral("/elsewhere/c.bmp"));
    EXPECT_EQ(prompts.chooseFileAndFilter(request), std::nullopt);
    // After clear, the only queued file is refused and nothing follows it, so the dialog ends with
    // no file; the plain chooseFile then finds the script empty.
    EXPECT_EQ(prompts.chooseFile(request), std::nullopt);
}

TEST(ScriptedPrompts, AFontDialogAnswersFaceSizeStyleAndColour)
{
    ScriptedPromptService prompts;
    FontDescription chosen;
    chosen.name = QStringLiteral("Liberation Serif");
    chosen.points = 14;
    chosen.italic = true;
    chosen.underline = true;
    chosen.color = 255;
    prompts.scriptFont(chosen);
    prompts.scriptCancelFont();

    FontDialogRequest request{ QStringLiteral("Company Name Font"), FontDescription{} };
    EXPECT_EQ(prompts.chooseFont(request), std::optional<FontDescription>(chosen));
    EXPECT_EQ(prompts.chooseFont(request), std::nullopt);
    EXPECT_EQ(prompts.chooseFont(request), std::nullopt); // script used up
    ASSERT_EQ(prompts.shown().size(), 3);
    EXPECT_TRUE(prompts.shown()[0].isFontDialog);
    EXPECT_EQ(prompts.shown()[0].fontRequest.caption, "Company Name Font");
    // Font dialogs are recorded in shown() but add nothing to shownTexts, which holds box texts
    // only.
    EXPECT_TRUE(prompts.shownTexts().isEmpty());

    // A button where a font is due fails loudly.
    prompts.scriptButton(PromptButton::Yes);
    EXPECT_THROW(prompts.chooseFont(request), Exception);
}

TEST(ScriptedPrompts, AnUnattendedScriptAnswersFontsAndFilters)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("script.txt");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "font:" lists the name, points, style letters ("bi" gives bold and italic) and a colour,
    // separated by '|'; "file@2:" queues a path with filter index 2.
    file.write("font:Arial|12|bi|-2147483640\ncancel-font\nfile@2:/pics/x.jpg\n");
    file.close();
    qputenv("VYX_PROMPT_SCRIPT", script.toLocal8Bit());
    ASSERT_TRUE(ScriptedPromptService::installFromEnvironment());
    qunsetenv("VYX_PROMPT_SCRIPT");
    // Installing nothing takes the scripted service back out of the global slot, so the test holds
    // it directly and casts it to reach the scripted type.
    auto service = PromptService::install(nullptr);
    auto& prompts = dynamic_cast<ScriptedPromptService&>(*service);

    FontDescription expected;
    expected.points = 12;
    expected.bold = true;
    expected.italic = true;
    EXPECT_EQ(prompts.chooseFont({}), std::optional<FontDescription>(expected));
    EXPECT_EQ(prompts.chooseFont({}), std::nullopt);
    const auto chosen = prompts.chooseFileAndFilter({});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, "/pics/x.jpg");
    EXPECT_EQ(chosen->filterIndex, 2);
}
