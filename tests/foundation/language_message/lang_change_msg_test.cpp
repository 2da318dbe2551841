#include "foundation/language/lang_change_msg.h"
#include "foundation/language/translation.h"
#include "foundation/routines/register_msg.h"
#include "support/message_recorder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LanguageMessage, SettingTheLanguageFileBroadcastsTheChangeOnce)
{
    QTemporaryDir folder;
    QFile table(folder.filePath("French.txt"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("Hello~|~Bonjour\r\n");
    table.close();

    InitializeLanguageMessage();
    EXPECT_EQ(LangChangeMsg, RegisterMsg("Zarc International Language Changing"));
    MessageRecorder recorder(LangChangeMsg);
    SetLanguageIniFileName(folder.filePath("Language.INI"));
    SetLanguageFile(folder.filePath("French.txt"));
    recorder.waitFor(2, 300);
    ASSERT_EQ(recorder.got.size(), 1);
    EXPECT_EQ(recorder.got[0].wParam, 0u);
    EXPECT_EQ(recorder.got[0].lParam, 0);
    EXPECT_EQ(Translate("Hello"), "Bonjour");
}
