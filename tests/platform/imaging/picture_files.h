#pragma once
// Picture files for the loading tests: encoded by Qt's writers, written into a folder of the test.
#include "support/temp_folder.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

inline QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, format).write(image)) << format;
    return bytes;
}

class PictureFileTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.path(name);
        EXPECT_TRUE(writeFileBytes(path, bytes)) << name.toStdString();
        return path;
    }
    TempFolder folder;
};
