#include "foundation/language/lang_change_msg.h"
#include "foundation/language/translation.h"
#include "support/message_recorder.h"
#include "support/test_peer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Choosing another language file tells every program of the suite, this one and the others
// running beside it, exactly once; the others know the message by its name alone.
TEST(LanguageMessage, SettingTheLanguageFileTellsEveryProgramOnce)
{
    QTemporaryDir folder;
    QFile table(folder.filePath("French.txt"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("Hello~|~Bonjour\r\n");
    table.close();

    TestPeer other({ "listen", "Zarc International Language Changing", "20" });
    const QString otherId = other.readLine();
    ASSERT_TRUE(otherId.startsWith(QStringLiteral("id "))) << otherId.toStdString();

    InitializeLanguageMessage();
    MessageRecorder recorder(LangChangeMsg);
    SetLanguageIniFileName(folder.filePath("Language.INI"));
    SetLanguageFile(folder.filePath("French.txt"));

    EXPECT_EQ(other.readLine(), QStringLiteral("got %1 0 0").arg(otherId.mid(3)))
        << "the other program hears it";
    EXPECT_EQ(other.readLine(300), QString()) << "once";
    recorder.waitFor(2, 300);
    ASSERT_EQ(recorder.got.size(), 1) << "this program hears it once too";
    EXPECT_EQ(recorder.got[0].wParam, 0u);
    EXPECT_EQ(recorder.got[0].lParam, 0);
    EXPECT_EQ(Translate("Hello"), "Bonjour");
}
