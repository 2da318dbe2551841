#pragma once
// How far the process's resident memory rose at its peak since the object was made: the kernel's
// peak (VmHWM) is reset to the current use on construction (writing "5" to /proc/self/clear_refs),
// so earlier tests of the same program do not count.
#include <QByteArray>
#include <QFile>

class PeakMemory {
public:
    PeakMemory()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        start_ = field("VmRSS:");
    }
    qint64 riseMegabytes() const { return (field("VmHWM:") - start_) / 1024; }

private:
    // A "Vm..." line of /proc/self/status, in kB.
    static qint64 field(const QByteArray& name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(name))
                return line.mid(name.size()).trimmed().split(' ').first().toLongLong();
        return 0;
    }

    qint64 start_ = 0;
};
