// Reads 50 keys of a large setup file, as a program start does with a VyxSys.ini that has grown
// to megabytes, and compares the time with one plain read of the file's bytes.
//
//   bench_ini_file [megabytes] [folder]
#include "platform/ini/ini_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <utime.h>

namespace {

// Sections of 20 keys each until the file has the size; the keys read are spread over it.
QByteArray largeFile(qint64 bytes, int sections)
{
    QByteArray content = "; setup file grown by years of exports\r\n";
    const qint64 perSection = bytes / sections;
    for (int s = 0; s < sections; ++s) {
        content += "[Section" + QByteArray::number(s) + "]\r\n";
        const qsizetype start = content.size();
        for (int k = 0; content.size() - start < perSection; ++k)
            content += "Key" + QByteArray::number(k) + "=C:\\Reports\\Export "
                + QByteArray::number(s * 1000 + k) + ".xlsx\r\n";
    }
    return content;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const QString name = folder + QStringLiteral("/VyxSys.ini");
    constexpr int kSections = 500;
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(largeFile(megabytes * 1024 * 1024, kSections)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    // The file was written before the program started.
    const utimbuf old{ std::time(nullptr) - 3600, std::time(nullptr) - 3600 };
    ::utime(QFile::encodeName(name).constData(), &old);

    QElapsedTimer plain;
    plain.start();
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    const qint64 size = file.readAll().size();
    const qint64 plainMs = plain.elapsed();

    QElapsedTimer timer;
    timer.start();
    IniFile ini(name);
    int found = 0;
    for (int i = 0; i < 50; ++i) {
        const QString section = QStringLiteral("section%1").arg(i * kSections / 50);
        found += ini.value(section, QStringLiteral("KEY3")).has_value() ? 1 : 0;
    }
    const qint64 iniMs = timer.elapsed();
    std::printf("%lld bytes; plain read %lld ms; 50 keys through IniFile %lld ms; %d found\n",
        static_cast<long long>(size), static_cast<long long>(plainMs),
        static_cast<long long>(iniMs), found);
    return found == 50 ? 0 : 1;
}
