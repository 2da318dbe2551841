/*
 * Builds a throw-away root with program and data folders holding four copies of the module probe,
 * then starts those copies or the launcher with an environment that points their prompt script,
 * prompt log and trace at files in that root. Before each blocking run, run clears the old log and
 * trace and writes the answers; after the process exits, collect turns the log's box lines and the
 * trace's lines into a Result. useFreshRuntimeFolder takes effect only for processes started after
 * it is called.
 */
#include "suite_run.h"

#include "support/built_programs.h"
#include "support/temp_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

// The log writes "\r", "\n" and "\" of a text as two characters each.
QString unescape(const QString& text)
{
    // Example: the logged text a\rb gives "a", a carriage return and "b", and two backslashes give
    // one backslash.
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end is copied as it stands.
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            plain += next == QLatin1Char('r') ? QChar(u'\r')
                : next == QLatin1Char('n')    ? QChar(u'\n')
                                              : next;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

} // namespace

QString SuiteRun::probePath()
{
    return builtProgram(QStringLiteral("tests/helpers/module_probe/vyx_module_probe"));
}

SuiteRun::SuiteRun(bool withDatabase)
{
    SuiteFolderRequest request;
    // The QTemporaryDir's path is the root, so all folders and files are removed along with the
    // SuiteRun.
    request.root = dir_.path();
    // Resetting the request's database leaves the data folder without the demo database.
    if (!withDatabase)
        request.database.reset();
    // The same probe binary is copied under four names; the start-up's behaviour depends on the
    // name, for example a leading "_" skips the user check.
    for (const char* name : { "Varnsey", "Corlith", "_probe", "VyxV7" })
        request.programs.append({ probePath(), QString::fromLatin1(name) });
    folders_ = WriteSuiteFolders(request);
}

QString SuiteRun::expand(const QString& text) const
{
    QString expanded = text;
    // Example: "{P}VYX.ini" becomes the program folder plus "VYX.ini", because the folder already
    // ends with "/".
    expanded.replace(QLatin1String("{P}"), folders_.programFolder);
    expanded.replace(QLatin1String("{D}"), folders_.dataFolder);
    expanded.replace(QLatin1String("{R}"), root());
    return expanded;
}

QProcessEnvironment SuiteRun::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen lets windows be created without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VYX_PROMPT_SCRIPT"), root() + QStringLiteral("/answers"));
    env.insert(QStringLiteral("VYX_PROMPT_LOG"), root() + QStringLiteral("/prompts.log"));
    env.insert(QStringLiteral("VYX_PROBE_TRACE"), root() + QStringLiteral("/trace"));
    // Unless useFreshRuntimeFolder was called, the inherited XDG_RUNTIME_DIR is used.
    if (!runtimeFolder_.isEmpty())
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder_);
    return env;
}

void SuiteRun::useFreshRuntimeFolder()
{
    runtimeFolder_ = root() + QStringLiteral("/runtime");
    QDir().mkpath(runtimeFolder_);
    // Owner-only rights, so the folder counts as private to the user.
    QFile::setPermissions(runtimeFolder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

SuiteRun::Result SuiteRun::runProgram(
    const QString& name, const QStringList& arguments, const QStringList& answers)
{
    return run(program(name), arguments, answers);
}

SuiteRun::Result SuiteRun::runLauncher(const QStringList& arguments, const QStringList& answers)
{
    return run(launcherProgram(), arguments, answers);
}

SuiteRun::Result SuiteRun::run(
    const QString& program, const QStringList& arguments, const QStringList& answers)
{
    // A stale log or trace would otherwise be read as this run's boxes and window.
    QFile::remove(root() + QStringLiteral("/prompts.log"));
    QFile::remove(root() + QStringLiteral("/trace"));
    // Each answer goes on its own line; an empty list writes just "\n".
    writeFileBytes(root() + QStringLiteral("/answers"), answers.join(u'\n').toUtf8() + '\n');
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits up to 60 seconds; collect then reads whatever the process has left.
    process.waitForFinished(60000);
    return collect(process);
}

SuiteRun::Result SuiteRun::collect(QProcess& process)
{
    Result result;
    // A crashed process reports -1 rather than its exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    // Log lines are split on tabs; only lines whose first field is "box" count, and their third
    // field holds the text.
    for (const QString& line :
        QString::fromUtf8(readFileBytes(root() + QStringLiteral("/prompts.log"))).split(u'\n')) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 3 && fields[0] == QLatin1String("box"))
            result.boxes.append(unescape(fields[2]));
    }
    for (const QString& line :
        QString::fromUtf8(readFileBytes(root() + QStringLiteral("/trace"))).split(u'\n')) {
        if (line == QLatin1String("window"))
            result.windowCreated = true;
        // Splits at the first "=", so values may contain "="; lines with no "=" or starting with
        // one are skipped, and a repeated key keeps its last value.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            result.seen.insert(line.left(equals), line.mid(equals + 1));
    }
    return result;
}

std::unique_ptr<QProcess> SuiteRun::startLauncher(const QStringList& arguments)
{
    // Only the trace is cleared; the prompt log and answers are left as they are.
    QFile::remove(root() + QStringLiteral("/trace"));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(launcherProgram(), arguments);
    process->waitForStarted(10000);
    return process;
}

bool SuiteRun::waitForWindow(int timeoutMs) const
{
    // Polls every 20 ms; the probe writes "window" first, so a trace that starts with it shows
    // that the main form exists.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (QString::fromUtf8(readFileBytes(root() + QStringLiteral("/trace")))
                .startsWith(QLatin1String("window")))
            return true;
        QThread::msleep(20);
    }
    return false;
}
