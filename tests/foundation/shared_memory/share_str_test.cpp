#include "foundation/shared_memory/share_str.h"
#include "platform/app/application.h"
#include "platform/ipc/shared_memory.h"
#include "support/message_recorder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <utility>

namespace {

class ShareStrTest : public ::testing::Test {
protected:
    ShareStrTest() { InitializeSharStr(); }

    // The ShareMsg broadcasts of this program that reached its message handler since the last
    // call.
    int shareMessagesDelivered()
    {
        Application::instance().processMessages();
        int count = 0;
        for (const AppMessage& m : std::exchange(recorder.got, {}))
            count += m.lParam == ::getpid() ? 1 : 0;
        return count;
    }

    MessageRecorder recorder{ ShareMsg };
};

} // namespace

TEST_F(ShareStrTest, ANewMemoryIsFilledWithHashUnitsAndEndsWithAZeroByte)
{
    TShareStr memory(QStringLiteral("FreshMemory"), 8);
    EXPECT_TRUE(memory.Created());
    EXPECT_EQ(memory.MemLength(), 16);
    QByteArray content;
    memory.GetValue(content);
    EXPECT_EQ(content, QByteArray("#\0#\0#\0#\0#\0#\0#\0#\0", 16));

    TShareStr again(QStringLiteral("FreshMemory"), 8);
    EXPECT_FALSE(again.Created());
}

TEST_F(ShareStrTest, SetValueStaysInsideTheMappingAndAnnouncesEachWrite)
{
    // Memory of 4 characters: 8 bytes of content and one more.
    struct Case {
        QByteArray written;
        QByteArray expected; // all 9 bytes of the mapping
    };
    const Case cases[] = {
        { "ab", QByteArray("ab\0\0\0\0\0\0\0", 9) }, // zero unit at byte 4
        { "abcd", QByteArray("abcd\0\0\0\0\0", 9) }, // zero byte at 8 (the last); 9 is outside
        { "abcdefgh", QByteArray("abcdefgh\0", 9) }, // zero unit at 16: outside, not written
        { "abcdefghijkl", QByteArray("abcdefghi", 9) }, // longer than the mapping: cut at its end
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("Bounds%1").arg(n++);
        TShareStr memory(name, 4);
        SharedMemory view(name, 9);
        std::memset(view.data(), 0, 9);
        memory.SetValue(c.written);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(view.data()), 9), c.expected)
            << c.written.constData();
        EXPECT_EQ(shareMessagesDelivered(), 1);
    }

    TShareStr memory(QStringLiteral("Exclusive"), 4);
    memory.ExclusiveSetValue("wxyz0123456789");
    QByteArray content;
    memory.ExclusiveGetValue(content);
    EXPECT_EQ(content, QByteArray("wxyz0123"));
    EXPECT_EQ(shareMessagesDelivered(), 1);
}

TEST_F(ShareStrTest, AMemoryMadeTooSmallBySomeoneElseIsRefused)
{
    SharedMemory small(QStringLiteral("MadeSmall"), 100);
    try {
        TShareStr memory(QStringLiteral("MadeSmall"), 100);
        FAIL() << "a 100-byte mapping cannot hold 201 bytes";
    } catch (const Exception& e) {
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Unable to create shared memory. Error #")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QLatin1Char('.')));
    }
    // A larger one is used as it is.
    SharedMemory large(QStringLiteral("MadeLarge"), 1000);
    TShareStr memory(QStringLiteral("MadeLarge"), 100);
    EXPECT_FALSE(memory.Created());
}
