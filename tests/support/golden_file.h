#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Compares `text` with the golden file at `pathInSource` (relative to the source tree that CTest
// passes in VYX_TEST_SOURCE_DIR). With VYX_UPDATE_GOLDEN=1 it writes the file anew instead.
inline void ExpectGoldenFile(const QString& text, const QString& pathInSource)
{
    QFile golden(qEnvironmentVariable("VYX_TEST_SOURCE_DIR") + u'/' + pathInSource);
    if (qEnvironmentVariableIsSet("VYX_UPDATE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(text.toUtf8());
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    EXPECT_EQ(text, QString::fromUtf8(golden.readAll()));
}
