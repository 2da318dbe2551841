// vyx-launcher: a command-line stand-in for the suite's menu program.
//
//   vyx-launcher folders <root> [--program <file>[=<name>]]... [--invoices <n>] [--seed <n>]
//                        [--no-database] [--pictures]
//       Writes <root>/Program and <root>/Data with valid setup files and the demo database (500
//       invoices, seed 1 unless told), copying the given program files into the program folder;
//       the employees' pictures when Pellidor is among the programs or --pictures asks for them.
//   vyx-launcher run <program file> --user <id> [--rights <flags>] [--first <name>]
//                    [--last <name>] [--for <program name>] [--set <Field>=<value>]...
//                    [-- <further arguments>]
//       Reads the program folder's VYX.ini and the data folder's setup files through the
//       foundation, signs the user on, publishes the passed-variable block for the program (by
//       default the program file's own name), starts the program with /CHAINED and the further
//       arguments, keeps the block while the program runs, and exits with the program's exit code.
//       Runs started together take turns: each publishes its block only once the program of the
//       run before has read its own (see RunHandOver).
//       A LoginBrnId set without LoginBrnName takes the branch's name from the branch table.
//   vyx-launcher close | release
//       Broadcasts "Zarc VyxV7 System Close" (every suite program closes its tables and ends) or
//       "Zarc VyxV7 Release Resource" (every suite program but the suite's menu program ends).
//   vyx-launcher show <program file>
//       Broadcasts "Zarc VyxV7 ShowWindow <program file>" when a suite program runs that file;
//       otherwise says that it is not running, exit code 1.
//   vyx-launcher block
//       Prints the passed-variable block as this process sees it, one "<Field>=<value>" a line.
//   vyx-launcher --help | -h   (also after a command)
//       Prints the usage.
//
// Messages of the foundation go to the standard error, unless the environment asks for the
// scripted prompts (VYX_PROMPT_SCRIPT, VYX_PROMPT_LOG). A wrong command line (an unknown command
// or option, a missing value or one out of range) prints what is wrong and the usage, exit code 2,
// before anything is written.
#include "foundation/launching/chained_list.h"
#include "foundation/project_vars/passed_variable_block.h"
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/register_msg.h"
#include "foundation/shared_memory/share_str.h"
#include "foundation/startup/module_end.h"
#include "foundation/startup/suite_programs.h"
#include "foundation/startup/vyx_glb.h"
#include "platform/app/application.h"
#include "platform/app/prompt_service.h"
#include "platform/core/exceptions.h"
#include "platform/core/numeric_locale.h"
#include "platform/ipc/message_bus.h"
#include "tools/launcher/login_branch.h"
#include "tools/launcher/run_hand_over.h"
#include "tools/launcher/suite_folders.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unistd.h>
#include <utility>

namespace {

void print(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
    std::fflush(stream);
}

// Shows the foundation's boxes on the standard error and answers with the default button.
class ConsolePromptService : public PromptService {
public:
    PromptButton ask(const PromptRequest& request) override
    {
        print(stderr, QtPromptService::displayText(request.text));
        if (request.defaultButton != PromptButton::None)
            return request.defaultButton;
        return request.buttons.isEmpty() ? PromptButton::Ok : request.buttons.first();
    }
    std::optional<QString> chooseFile(const FileDialogRequest&) override { return std::nullopt; }
};

const QString kUsage = QStringLiteral(
    "usage: vyx-launcher <command> ...\n"
    "  folders <root> [--program <file>[=<name>]]... [--invoices <n>] [--seed <n>]\n"
    "          [--no-database] [--pictures]\n"
    "      write <root>/Program and <root>/Data with setup files and a demo database, copying\n"
    "      the given program files into the program folder; the employees' pictures when\n"
    "      Pellidor is among the programs or with --pictures\n"
    "  run <program file> --user <id> [--rights <flags>] [--first <name>] [--last <name>]\n"
    "      [--for <program name>] [--set <Field>=<value>]... [-- <arguments>]\n"
    "      sign the user on, publish the passed variables for the program, start it with\n"
    "      /CHAINED and stay until it ends, with its exit code\n"
    "  close      end every suite program, the menu program too\n"
    "             (\"Zarc VyxV7 System Close\")\n"
    "  release    end every suite program but the suite's menu program\n"
    "             (\"Zarc VyxV7 Release Resource\")\n"
    "  show <program file>\n"
    "      raise the window of that running program; one that does not run is named,\n"
    "      exit code 1\n"
    "  block      print the passed variables the programs see, one <Field>=<value> a line\n"
    "  --help, -h print this usage");

struct UsageError {
    QString text;
};

bool isHelpOption(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

// True when the command line asks for the usage before the arguments passed on to a program.
bool asksForHelp(const QStringList& args)
{
    for (const QString& argument : args) {
        if (argument == QLatin1String("--"))
            return false;
        if (isHelpOption(argument))
            return true;
    }
    return false;
}

// A command's folder or program file: an option in its place is an option the command does not
// know, never a name ("folders --x" must not make a folder "--x").
QString takeName(const QString& command, QStringList& args, const QString& what)
{
    if (args.isEmpty())
        throw UsageError{ command + QStringLiteral(": ") + what + QStringLiteral(" is missing") };
    const QString name = args.takeFirst();
    if (name.startsWith(QLatin1Char('-')))
        throw UsageError{ command + QStringLiteral(": unknown option ") + name };
    return name;
}

void refuseArguments(const QString& command, const QStringList& args)
{
    if (!args.isEmpty())
        throw UsageError{ command
            + (args.first().startsWith(QLatin1Char('-'))
                    ? QStringLiteral(": unknown option ")
                    : QStringLiteral(": takes no argument, not "))
            + args.first() };
}

// The next argument as the value of `option`; none left is a value missing.
QString takeValue(const QString& command, QStringList& args, const QString& option)
{
    if (args.isEmpty())
        throw UsageError{ command + QStringLiteral(": a value is missing after ") + option };
    return args.takeFirst();
}

// Every value is checked before anything is written: a wrong one leaves no half-written folder.
int folders(QStringList args)
{
    const QString command = QStringLiteral("folders");
    SuiteFolderRequest request;
    request.root = takeName(command, args, QStringLiteral("the root folder"));
    DemoDataOptions database;
    bool noDatabase = false;
    QString sizedBy;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--no-database")) {
            noDatabase = true;
        } else if (option == QLatin1String("--pictures")) {
            request.pictures = true;
        } else if (option == QLatin1String("--program")) {
            const QString value = takeValue(command, args, option);
            const qsizetype equals = value.indexOf(QLatin1Char('='));
            request.programs.append(equals < 0
                    ? ProgramCopy{ value, QString() }
                    : ProgramCopy{ value.left(equals), value.mid(equals + 1) });
        } else if (option == QLatin1String("--invoices") || option == QLatin1String("--seed")) {
            const QString problem = takeDemoDataOption(
                database, QStringView(option).mid(2), takeValue(command, args, option));
            if (!problem.isEmpty())
                throw UsageError{ command + QStringLiteral(": ") + problem };
            sizedBy = option;
        } else {
            throw UsageError{ command + QStringLiteral(": unknown option ") + option };
        }
    }
    if (noDatabase) {
        if (!sizedBy.isEmpty())
            throw UsageError{ command + QStringLiteral(": ") + sizedBy
                + QStringLiteral(" is for the database, which --no-database leaves out") };
        request.database.reset();
    } else {
        if (const QString problem = demoDataOptionsProblem(database); !problem.isEmpty())
            throw UsageError{ command + QStringLiteral(": ") + problem };
        request.database = database;
    }
    const SuiteFolders written = WriteSuiteFolders(request);
    print(stdout, QStringLiteral("program folder ") + written.programFolder);
    print(stdout, QStringLiteral("data folder ") + written.dataFolder);
    return 0;
}

// Runs the program with /CHAINED and the further arguments, waiting while it runs; its exit code
// (1 when it crashed or could not start). The turn passes to the next run once the program has
// read its block.
int startAndWait(const QString& program, const QStringList& arguments, RunHandOver& handOver)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, QStringList{ QStringLiteral("/CHAINED") } + arguments);
    if (!process.waitForStarted(-1)) {
        print(stderr,
            QStringLiteral("Cannot start ") + program + QStringLiteral(": ")
                + process.errorString());
        return 1;
    }
    handOver.passAfterStartUp(pid_t(process.processId()), program);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
}

// A "--set <Field>=<value>" whose field the block has not, or whose value the field cannot take,
// is a wrong command line, refused before anything is read or written.
void checkSetting(const QString& setting)
{
    const qsizetype equals = setting.indexOf(QLatin1Char('='));
    try {
        if (equals < 0 || !CheckPassedVariableText(setting.left(equals), setting.mid(equals + 1)))
            throw UsageError{ QStringLiteral("run: no such variable: ") + setting };
    } catch (const Exception& e) {
        throw UsageError{ QStringLiteral("run: not a value of %1: %2 (%3)")
                              .arg(setting.left(equals), setting.mid(equals + 1), e.message()) };
    }
}

int run(QStringList args)
{
    const QString program
        = QFileInfo(takeName(QStringLiteral("run"), args, QStringLiteral("the program file")))
              .absoluteFilePath();
    QString user, rights = QStringLiteral("Y"), first, last;
    QString target = ProgramNameWoExe(program);
    QString setting;
    QStringList settings, further;
    // An unknown option is named as unknown, also when no value follows it.
    const std::pair<const char*, QString*> options[]
        = { { "--user", &user }, { "--rights", &rights }, { "--first", &first },
              { "--last", &last }, { "--for", &target }, { "--set", &setting } };
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--")) {
            further = args;
            break;
        }
        const auto known = std::find_if(std::begin(options), std::end(options),
            [&](const auto& entry) { return option == QLatin1String(entry.first); });
        if (known == std::end(options))
            throw UsageError{ QStringLiteral("run: unknown option ") + option };
        *known->second = takeValue(QStringLiteral("run"), args, option);
        if (known->second == &setting) {
            checkSetting(setting);
            settings.append(setting);
        }
    }

    // The menu's own start: the program folder's main ini and the data folder's setup files.
    ProjectVar = new tProjectVar;
    ProjectVar->ExePath = QFileInfo(program).absolutePath() + QLatin1Char('/');
    MainIniFile = ProjectVar->ExePath + QStringLiteral("VYX.ini");
    try {
        LoadMainIni();
    } catch (const ModuleEndUnwind&) {
        return 1;
    }
    ProjectVar->Passed = true;
    ProjectVar->PgmNameWoExe = target;
    ProjectVar->UserId = user;
    ProjectVar->AuthStr = rights;
    ProjectVar->UserFirstName = first;
    ProjectVar->UserLastName = last;
    bool branchNamed = false;
    for (const QString& setting : settings) {
        const qsizetype equals = setting.indexOf(QLatin1Char('='));
        SetPassedVariableText(*ProjectVar, setting.left(equals), setting.mid(equals + 1));
        branchNamed
            |= setting.left(equals).compare(QLatin1String("LoginBrnName"), Qt::CaseInsensitive)
            == 0;
    }
    // A user held to a branch signs on with its name, from the branch table unless given.
    if (ProjectVar->LoginBrnId != 0 && !branchNamed) {
        const std::optional<QString> name
            = LoginBranchName(ProjectVar->DataPath, ProjectVar->LoginBrnId);
        if (!name)
            throw UsageError{ QStringLiteral("run: no branch %1 in the branch table of %2")
                                  .arg(ProjectVar->LoginBrnId)
                                  .arg(ProjectVar->DataPath) };
        ProjectVar->LoginBrnName = *name;
    }
    RunHandOver handOver;
    ProjectVar->SavePvar();
    return startAndWait(program, further, handOver);
}

int broadcast(const QString& name)
{
    BroadcastMsg(RegisterMsg(name), 0, ::getpid());
    return 0;
}

// The program file `program` by the path a process of the desktop that takes the suite's messages
// runs it under, which is the path it names its "ShowWindow" message after; empty when no such
// process runs it.
QString runningProgramPath(const QString& program)
{
    const QString file = QFileInfo(program).canonicalFilePath();
    if (file.isEmpty())
        return QString();
    for (const pid_t pid : MessageBus::instance().liveProcesses())
        if (pid != ::getpid()
            && QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) == file)
            return file;
    return QString();
}

// Raises the window of the running program; a program that does not run has no window to raise,
// which is said, with exit code 1.
int show(const QString& program)
{
    const QString running = runningProgramPath(program);
    if (running.isEmpty()) {
        print(stderr,
            QStringLiteral("vyx-launcher: show: %1 is not running")
                .arg(QFileInfo(program).absoluteFilePath()));
        return 1;
    }
    return broadcast(ShowWindowMsgName(running));
}

int block()
{
    // Created here, the block was never published (or its last holder has ended): its content
    // would be the fill of a new memory, not variables.
    const TShareStr memory(QString::fromLatin1(kPassedVariableMemName), kPassedVariableBlockSize);
    if (memory.Created()) {
        print(stdout,
            QStringLiteral("No passed variables are published: no launcher or program holds the "
                           "block."));
        return 0;
    }
    tProjectVar vars;
    vars.CopyIn();
    for (const QString& name : PassedVariableNames())
        print(stdout, name + QLatin1Char('=') + PassedVariableText(vars, name));
    return 0;
}

int dispatch(QStringList args)
{
    if (asksForHelp(args)) {
        print(stdout, kUsage);
        return 0;
    }
    if (args.isEmpty())
        throw UsageError{ QStringLiteral("a command is missing") };
    const QString command = args.takeFirst();
    if (command == QLatin1String("folders"))
        return folders(args);
    if (command == QLatin1String("run"))
        return run(args);
    if (command == QLatin1String("show")) {
        const QString program = takeName(command, args, QStringLiteral("the program file"));
        refuseArguments(command, args);
        return show(program);
    }
    if (command == QLatin1String("close") || command == QLatin1String("release")
        || command == QLatin1String("block")) {
        refuseArguments(command, args);
        if (command == QLatin1String("close"))
            return broadcast(QLatin1String(kSysCloseMsgName));
        if (command == QLatin1String("release"))
            return broadcast(QLatin1String(kReleaseResourceMsgName));
        return block();
    }
    throw UsageError{ (command.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option ")
                                                            : QStringLiteral("unknown command "))
        + command };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    keepCNumericLocale();
    if (!ScriptedPromptService::installFromEnvironment())
        PromptService::install(std::make_unique<ConsolePromptService>());
    int exitCode = 1;
    try {
        Application app;
        InitializeSharStr();
        exitCode = dispatch(QCoreApplication::arguments().mid(1));
    } catch (const UsageError& e) {
        print(stderr, QStringLiteral("vyx-launcher: ") + e.text + QLatin1Char('\n') + kUsage);
        exitCode = 2;
    } catch (const std::exception& e) {
        print(stderr, QString::fromUtf8(e.what()));
    }
    FinalizeVyxGlb();
    return exitCode;
}
