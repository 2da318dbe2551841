/*
 * The peer's standard error is forwarded to the test's own, so only its standard output is read
 * back. It is read line by line while the peer runs, or all that remains once it has ended.
 */
#include "support/test_peer.h"

#include "support/built_programs.h"

#include <QDeadlineTimer>

QString TestPeer::programPath()
{
    return builtProgram(QStringLiteral("tests/helpers/peer/vyx_test_peer"));
}

TestPeer::TestPeer(const QStringList& arguments)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(programPath(), arguments);
    process_.waitForStarted(10000);
    // The id is kept here because QProcess reports 0 once the process has ended.
    pid_ = process_.processId();
}

TestPeer::~TestPeer()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString TestPeer::readLine(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return {};
        process_.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    // chopped(1) drops only the newline that canReadLine guaranteed.
    return QString::fromUtf8(process_.readLine()).chopped(1);
}

QStringList TestPeer::readAllUntilEnd(int timeoutMs)
{
    process_.waitForFinished(timeoutMs);
    QStringList lines
        = QString::fromUtf8(process_.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Output ending in a newline splits into a final empty string, which is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
