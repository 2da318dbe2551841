#include "platform/report/text_width_cache.h"

#include <QString>

#include <gtest/gtest.h>

TEST(TextWidthCache, FindsEachTextItWasGiven)
{
    // Texts that share beginnings, differ in length only, or hold no characters at all are
    // different keys; the table grows several times on the way.
    TextWidthCache cache;
    const QString texts[] = { QString(), QStringLiteral("1"), QStringLiteral("12"),
        QStringLiteral("12 "), QStringLiteral(" 12"), QStringLiteral("Massachusetts"),
        QStringLiteral("Łódź"), QStringLiteral("12345678"), QStringLiteral("123456789") };
    int width = 100;
    for (const QString& text : texts)
        cache.insert(text, width++);
    for (int i = 0; i < 5000; ++i)
        cache.insert(QStringLiteral("INV-%1").arg(i), i);
    width = 100;
    for (const QString& text : texts)
        EXPECT_EQ(cache.find(text), width++) << text.toStdString();
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(cache.find(QStringLiteral("INV-%1").arg(i)), i);
    EXPECT_EQ(cache.find(QStringLiteral("INV-5000")), std::nullopt);
    EXPECT_EQ(cache.find(QStringLiteral("123")), std::nullopt);
}

TEST(TextWidthCache, StartsEmptyWhenFullAndKeepsWorking)
{
    TextWidthCache cache(100);
    for (int i = 0; i < 100; ++i)
        cache.insert(QString::number(i), i);
    EXPECT_EQ(cache.size(), 100u);
    EXPECT_EQ(cache.find(QStringLiteral("99")), 99);
    cache.insert(QStringLiteral("new"), -1);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find(QStringLiteral("new")), -1);
    EXPECT_EQ(cache.find(QStringLiteral("99")), std::nullopt);
    for (int i = 0; i < 250; ++i)
        if (!cache.find(QString::number(i)))
            cache.insert(QString::number(i), i * 2);
    EXPECT_EQ(cache.find(QStringLiteral("249")), 498);
}

TEST(TextWidthCache, FindsTheEmptyTextWhenItIsAllTheCacheHolds)
{
    // The block of texts is still empty then: the look-up compares no units, whether the empty
    // text has storage or none (a null text, as an empty cell hands in).
    TextWidthCache cache;
    EXPECT_EQ(cache.find(QString()), std::nullopt);
    cache.insert(QString(), 0);
    EXPECT_EQ(cache.find(QString()), 0);
    EXPECT_EQ(cache.find(QStringView(u"")), 0);
    EXPECT_EQ(cache.find(QStringLiteral("0")), std::nullopt);
}
