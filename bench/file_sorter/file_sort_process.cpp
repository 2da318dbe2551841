// The file sorter as a whole process, as GNU sort runs: reads lines of text from a file, sorts
// them with a TzFileSorter comparing by UTF-16 code unit (byte order for ASCII, as LC_ALL=C sort
// orders), and writes the sorted lines to a file. Also writes the benchmark's key files.
//
// Usage: bench_file_sort_process <input> <output> <work folder>
//        bench_file_sort_process --write-keys <file> [key count] [distinct values]
#include "report_engine/sorting/file_sorter.h"

#include <QByteArray>
#include <QFile>
#include <QString>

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

bool sortFile(const QString& input, const QString& output, const QString& folder)
{
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = in.readAll();
    in.close();
    std::vector<std::string_view> lines;
    qsizetype longest = 0;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        lines.emplace_back(text.constData() + start, std::size_t(end - start));
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    // Shorter lines are padded with U+0000, which sorts before every character of a text line.
    TzFileSorter sorter(QStringLiteral("Sort"), folder, QStringLiteral("Srt"), qint32(longest));
    sorter.SetCompareFunction([](const QString& a, const QString& b) -> qint32 {
        const std::u16string_view left(
            reinterpret_cast<const char16_t*>(a.constData()), std::size_t(a.size()));
        const std::u16string_view right(
            reinterpret_cast<const char16_t*>(b.constData()), std::size_t(b.size()));
        return left.compare(right);
    });
    for (const std::string_view line : lines)
        sorter.AddRec(QString::fromLatin1(line.data(), qsizetype(line.size())));

    QByteArray sorted;
    sorted.reserve(text.size());
    for (qint32 i = 0; i < sorter.RecCount(); ++i) {
        const QString key = sorter.Get(i);
        qsizetype used = key.size();
        while (used > 0 && key[used - 1].unicode() == 0)
            --used;
        sorted += QStringView(key).first(used).toLatin1();
        sorted += '\n';
    }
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
    if (argc != 4) {
        std::fprintf(stderr,
            "usage: bench_file_sort_process <input> <output> <work folder>\n"
            "       bench_file_sort_process --write-keys <file> [key count] [distinct values]\n");
        return 2;
    }
    const bool ok = sortFile(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
        QString::fromLocal8Bit(argv[3]));
    return ok ? 0 : 1;
}
