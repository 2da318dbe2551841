#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Compares a text with a golden file of the source tree (a path below the repository's folder).
// With VYX_UPDATE_GOLDEN=1 in the environment the file is written anew instead.
inline void expectGoldenText(const QString& relativePath, const QString& actual)
{
    QFile golden(qEnvironmentVariable("VYX_TEST_SOURCE_DIR") + QStringLiteral("/") + relativePath);
    if (qEnvironmentVariableIsSet("VYX_UPDATE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly)) << golden.fileName().toStdString();
        golden.write(actual.toUtf8());
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    EXPECT_EQ(actual, QString::fromUtf8(golden.readAll())) << relativePath.toStdString();
}
