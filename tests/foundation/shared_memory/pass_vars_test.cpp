#include "foundation/shared_memory/pass_vars.h"
#include "platform/ipc/named_mutex.h"
#include "platform/ipc/shared_memory.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test starts on an empty passed-command memory with scripted prompts.
class PassVarsTest : public ::testing::Test {
protected:
    void SetUp() override { vars = std::make_unique<TzVyxPassVars>(); }
    void TearDown() override { vars.reset(); }

    // Puts raw text into the memory, as another module might have left it.
    void putRaw(const QString& text, bool terminate = true)
    {
        SharedMemory view(QStringLiteral("VyxV7_Passed_Variables_File.PSS"), 8193);
        std::memcpy(view.data(), text.utf16(), text.size() * 2);
        if (terminate)
            reinterpret_cast<char16_t*>(view.data())[text.size()] = 0;
    }

    ScopedScriptedPrompts prompts;
    std::unique_ptr<TzVyxPassVars> vars;
};

} // namespace

TEST_F(PassVarsTest, BlocksAreAppendedAndTakenByTheirAddressee)
{
    ASSERT_TRUE(vars->SetClnCmd(1234, pvcmdFind, 56));
    EXPECT_EQ(vars->Text(), QStringLiteral("Begin=1234\r\n4\r\n56\r\n"));
    ASSERT_TRUE(vars->SetClnCmd(777, pvcmdClose, -3));
    ASSERT_TRUE(vars->SetClnCmd(1234, pvcmdShow, 9));

    PassedCmdTypes cmd = pvcmdOpen;
    qint32 client = 1;
    ASSERT_TRUE(vars->GetClnCmd(1234, cmd, client));
    EXPECT_EQ(cmd, pvcmdFind);
    EXPECT_EQ(client, 56);
    EXPECT_EQ(vars->Text(), QStringLiteral("Begin=777\r\n5\r\n-3\r\nBegin=1234\r\n7\r\n9\r\n"));

    ASSERT_TRUE(vars->GetClnCmd(777, cmd, client));
    EXPECT_EQ(cmd, pvcmdClose);
    EXPECT_EQ(client, -3);
    ASSERT_TRUE(vars->GetClnCmd(1234, cmd, client));
    EXPECT_EQ(cmd, pvcmdShow);
    EXPECT_EQ(vars->Text(), QString());
    EXPECT_TRUE(prompts->shown().isEmpty());

    EXPECT_FALSE(vars->GetClnCmd(1234, cmd, client));
    EXPECT_EQ(cmd, pvcmdUnknown);
    EXPECT_EQ(client, 0);
    EXPECT_EQ(prompts->shownTexts(), QStringList{ "unable to Get Passed Variables" });
}

TEST_F(PassVarsTest, BlocksWrittenByOthersAreReadByTheRules)
{
    struct Case {
        const char* text;
        bool found;
        PassedCmdTypes cmd;
        qint32 client;
        const char* left;
    };
    const Case cases[] = {
        { "begin=1234\r\n2\r\n8\r\n", true, pvcmdAdd, 8, "" },
        { "Begin= 1234\r\n2\r\n8\r\n", false, pvcmdUnknown, 0, "Begin= 1234\r\n2\r\n8\r\n" },
        { "Begin=1234\r\n9\r\n8\r\n", true, pvcmdUnknown, 8, "" },
        { "Begin=1234\r\n-1\r\nx\r\n", true, pvcmdUnknown, 0, "" },
        { "Begin=1234\r\n3\r\n", false, pvcmdUnknown, 0, "" }, // two lines: taken, not accepted
        { "Begin=1234\r\n3\r\n8\r\nextra\r\nBegin=5\r\n1\r\n1\r\n", false, pvcmdUnknown, 0,
            "Begin=5\r\n1\r\n1\r\n" },
    };
    for (const auto& c : cases) {
        putRaw(QString::fromLatin1(c.text));
        PassedCmdTypes cmd = pvcmdOpen;
        qint32 client = -1;
        EXPECT_EQ(vars->GetClnCmd(1234, cmd, client), c.found) << c.text;
        EXPECT_EQ(cmd, c.cmd) << c.text;
        EXPECT_EQ(client, c.client) << c.text;
        EXPECT_EQ(vars->Text(), QString::fromLatin1(c.left)) << c.text;
    }
}

TEST_F(PassVarsTest, AFullMemoryRefusesTheBlockAndKeepsItsText)
{
    const QString full = QString(4090, QLatin1Char('x'));
    putRaw(full);
    EXPECT_FALSE(vars->SetClnCmd(1234, pvcmdFind, 56));
    EXPECT_EQ(prompts->shownTexts(),
        (QStringList{ "Passing Memory File Overflow", "unable to add Passed Variables" }));
    EXPECT_EQ(vars->Text(), full);

    // A text that lost its zero unit reads as 4095 characters at most.
    putRaw(QString(4096, QLatin1Char('y')), false);
    EXPECT_EQ(vars->Text().size(), 4095);
}

// Regression test for taking a block from a nearly full text whose lines another writer ended
// with LF alone: the rest, written back with CR LF line ends, would no longer fit, and the whole
// text was emptied. It must stay whole, the block asked for included.
TEST_F(PassVarsTest, TakingFromANearlyFullTextWhoseRewriteWouldNotFitKeepsItWhole)
{
    QString lfLines;
    while (lfLines.size() < 4060)
        lfLines += QStringLiteral("filler\n");
    lfLines += QStringLiteral("Begin=777\n5\n-3\n");
    for (const LongWord handle : { 1234u, 777u }) {
        SCOPED_TRACE(handle);
        putRaw(lfLines);
        prompts->clear();
        PassedCmdTypes cmd = pvcmdOpen;
        qint32 client = 1;
        EXPECT_FALSE(vars->GetClnCmd(handle, cmd, client));
        EXPECT_EQ(prompts->shownTexts(),
            (QStringList{ "Passing Memory File Overflow", "unable to Get Passed Variables" }));
        EXPECT_EQ(vars->Text(), lfLines);
    }
}

TEST_F(PassVarsTest, AppendingAndTakingWaitForTheMutexOfTheText)
{
    ASSERT_TRUE(vars->SetClnCmd(1234, pvcmdOpen, 1));
    // Another process is in the middle of its read-modify-write: neither operation may touch the
    // text meanwhile.
    NamedMutex other(QStringLiteral("VyxV7_Passed_Variables_File.PSSMutex"));
    ASSERT_TRUE(other.lock(0));
    PassedCmdTypes cmd = pvcmdUnknown;
    qint32 client = 0;
    EXPECT_FALSE(vars->SetClnCmd(777, pvcmdAdd, 2));
    EXPECT_FALSE(vars->GetClnCmd(1234, cmd, client));
    EXPECT_EQ(vars->Text(), QStringLiteral("Begin=1234\r\n1\r\n1\r\n"));
    EXPECT_EQ(prompts->shownTexts(),
        (QStringList{ "unable to add Passed Variables", "unable to Get Passed Variables" }));
    other.unlock();
    EXPECT_TRUE(vars->GetClnCmd(1234, cmd, client));
}
