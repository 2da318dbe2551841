/*
 * Compares a text with a file below VYX_TEST_SOURCE_DIR or, when VYX_UPDATE_GOLDEN is set at all,
 * overwrites that file with the text as UTF-8 instead.
 */
#include "support/golden_file.h"

#include <QFile>

#include <gtest/gtest.h>

void ExpectMatchesGoldenFile(const QString& text, const QString& relativePath)
{
    QFile golden(qEnvironmentVariable("VYX_TEST_SOURCE_DIR") + u'/' + relativePath);
    if (qEnvironmentVariableIsSet("VYX_UPDATE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly)) << golden.fileName().toStdString();
        golden.write(text.toUtf8());
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    EXPECT_EQ(text, QString::fromUtf8(golden.readAll())) << golden.fileName().toStdString();
}
