// The file sorter as a whole process, as GNU sort runs: reads lines of text from a file, sorts
// them with a TzFileSorter comparing by UTF-16 code unit (byte order for ASCII, as LC_ALL=C sort
// orders; SetCompareByCodeUnit, as GNU sort knows its byte order too), and writes the sorted lines
// to a file. With --compare-function the same order comes from a compare method, as the temporary
// index and the reports give theirs. Also writes the benchmark's key files.
//
// Usage: bench_file_sort_process <input> <output> <work folder> [--compare-function]
//        bench_file_sort_process --write-keys <file> [key count] [distinct values]
#include "report_engine/sorting/file_sorter.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string_view>

namespace {

constexpr int kKeyLength = 20;

// `count` lines of kKeyLength capitals and digits drawn from `distinct` values: about
// count / distinct equal keys each.
bool writeKeys(const QString& file, int count, int distinct)
{
    std::mt19937 random(20261212);
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<QByteArray> values;
    for (int v = 0; v < distinct; ++v) {
        QByteArray value(kKeyLength, ' ');
        for (char& c : value)
            c = alphabet[std::uniform_int_distribution<int>(0, 35)(random)];
        values.push_back(value);
    }
    QByteArray lines;
    lines.reserve(qsizetype(count) * (kKeyLength + 1));
    for (int i = 0; i < count; ++i)
        lines += values[std::uniform_int_distribution<int>(0, distinct - 1)(random)] + '\n';
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(lines) == lines.size();
}

bool sortFile(
    const QString& input, const QString& output, const QString& folder, bool compareFunction)
{
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = in.readAll();
    in.close();
    // Each line of the text in turn, without the line feed.
    auto forEachLine = [&text](auto action) {
        for (qsizetype start = 0; start < text.size();) {
            qsizetype end = text.indexOf('\n', start);
            if (end < 0)
                end = text.size();
            action(std::string_view(text.constData() + start, std::size_t(end - start)));
            start = end + 1;
        }
    };
    qsizetype longest = 0;
    qsizetype lineCount = 0;
    forEachLine([&](std::string_view line) {
        longest = std::max(longest, qsizetype(line.size()));
        ++lineCount;
    });
    // Shorter lines are padded with U+0000, which sorts before every character of a text line.
    TzFileSorter sorter(QStringLiteral("Sort"), folder, QStringLiteral("Srt"), qint32(longest));
    if (compareFunction)
        sorter.SetCompareFunction(&TzFileSorter::CompareByCodeUnit);
    else
        sorter.SetCompareByCodeUnit();
    QString key; // one buffer for every line, as a program reading records reuses its own
    forEachLine([&](std::string_view line) {
        key.resize(qsizetype(line.size()));
        std::copy(line.begin(), line.end(), reinterpret_cast<char16_t*>(key.data()));
        sorter.AddRec(key);
    });

    // Every sorted line is as long as it was read, so the output is as large as the input.
    QByteArray sorted(lineCount + text.size(), Qt::Uninitialized);
    char* next = sorted.data();
    for (qint32 i = 0; i < sorter.RecCount(); ++i) {
        const QStringView sortedKey = sorter.KeyView(i);
        qsizetype used = sortedKey.size();
        while (used > 0 && sortedKey[used - 1].unicode() == 0)
            --used;
        for (const QChar c : sortedKey.first(used))
            *next++ = char(c.unicode());
        *next++ = '\n';
    }
    sorted.truncate(next - sorted.constData());
    QFile out(output);
    return out.open(QIODevice::WriteOnly) && out.write(sorted) == sorted.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string_view(argv[1]) == "--write-keys") {
        const int count = argc > 3 ? std::atoi(argv[3]) : 1000000;
        const int distinct = argc > 4 ? std::atoi(argv[4]) : 50000;
        return writeKeys(QString::fromLocal8Bit(argv[2]), count, distinct) ? 0 : 1;
    }
    const bool compareFunction = argc == 5 && std::string_view(argv[4]) == "--compare-function";
    if (argc != 4 && !compareFunction) {
        std::fprintf(stderr,
            "usage: bench_file_sort_process <input> <output> <work folder> [--compare-function]\n"
            "       bench_file_sort_process --write-keys <file> [key count] [distinct values]\n");
        return 2;
    }
    const bool ok = sortFile(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
        QString::fromLocal8Bit(argv[3]), compareFunction);
    return ok ? 0 : 1;
}
