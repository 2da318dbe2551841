// The other process of the multi-process tests. Every command prints what it did on its standard
// output, one line at a time, for the test to read:
//   write-pvar <UserId> <DataPath> <hold>  writes the passed-variable block, prints "written",
//                                          then with hold=1 keeps the block until killed or until
//                                          its standard input ends
//   read-pvar                              prints the fields it read, "<name>=<value>"
//   listen <name> <seconds>                prints "id <n>", then "got <n> <wParam> <lParam>" for
//                                          each message of that name until killed or time is up
//   broadcast <name> <wParam>              prints "id <n>", broadcasts and ends
//   program <seconds>                      runs as a started suite program: reports ready, and on
//                                          its "ShowWindow" message posts "Test Peer Activated"
//                                          (wParam = its process id) to the process that started it
#include "foundation/project_vars/project_var.h"
#include "foundation/routines/register_msg.h"
#include "foundation/shared_memory/share_str.h"
#include "platform/app/application.h"
#include "platform/ipc/message_bus.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString showWindowName()
{
    return QStringLiteral("Zarc VyxV7 ShowWindow ") + QCoreApplication::applicationFilePath();
}

int writePvar(const QStringList& args)
{
    tProjectVar vars;
    vars.UserId = args.value(0);
    vars.AuthStr = QStringLiteral("Y");
    vars.DataPath = args.value(1);
    vars.PgmNameWoExe = QStringLiteral("Varnsey");
    vars.WeeksInSch = 2;
    vars.DaysInSch = 14;
    vars.PayrollMaxRegHrs = 40.5;
    vars.DispatchTimeZone = -5;
    vars.BranchesEnabled = true;
    vars.CompanyName1 = QStringLiteral("Caf\u00e9 \u20ac Ltd");
    vars.SavePvar();
    say(QStringLiteral("written"));
    if (args.value(2) == QLatin1String("1")) {
        while (std::getchar() != EOF) { }
    }
    return 0;
}

int readPvar()
{
    tProjectVar vars;
    vars.CopyIn();
    say(QStringLiteral("UserId=") + vars.UserId);
    say(QStringLiteral("DataPath=") + vars.DataPath);
    say(QStringLiteral("PgmNameWoExe=") + vars.PgmNameWoExe);
    say(QStringLiteral("WeeksInSch=%1").arg(vars.WeeksInSch));
    say(QStringLiteral("DaysInSch=%1").arg(vars.DaysInSch));
    say(QStringLiteral("PayrollMaxRegHrs=%1").arg(vars.PayrollMaxRegHrs));
    say(QStringLiteral("DispatchTimeZone=%1").arg(vars.DispatchTimeZone));
    say(QStringLiteral("BranchesEnabled=%1").arg(vars.BranchesEnabled));
    say(QStringLiteral("CompanyName1=") + vars.CompanyName1);
    return 0;
}

void endAfter(const QString& seconds)
{
    QTimer::singleShot(seconds.toInt() * 1000, [] { Application::instance().terminate(); });
}

int listen(Application& app, const QStringList& args)
{
    const Word id = RegisterMsg(args.value(0));
    app.setMessageHandler([id](AppMessage& m, bool&) {
        if ((m.id & 0xFFFF) == id)
            say(QStringLiteral("got %1 %2 %3").arg(m.id).arg(m.wParam).arg(m.lParam));
    });
    endAfter(args.value(1));
    QObject::connect(
        &app, &Application::loopStarted, [id] { say(QStringLiteral("id %1").arg(id)); });
    return app.run();
}

int broadcast(const QStringList& args)
{
    const Word id = RegisterMsg(args.value(0));
    say(QStringLiteral("id %1").arg(id));
    BroadcastMsg(id, args.value(1).toULongLong(), ::getpid());
    return 0;
}

int program(Application& app, const QStringList& args)
{
    const Word showWindow = RegisterMsg(showWindowName());
    const Word activated = RegisterMsg(QStringLiteral("Test Peer Activated"));
    app.setMessageHandler([=](AppMessage& m, bool&) {
        if ((m.id & 0xFFFF) == showWindow)
            MessageBus::instance().postToProcess(::getppid(), activated, quint64(::getpid()), 0);
    });
    endAfter(args.value(0));
    return app.run();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    Application app;
    InitializeSharStr();
    QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    try {
        if (command == QLatin1String("write-pvar"))
            return writePvar(args);
        if (command == QLatin1String("read-pvar"))
            return readPvar();
        if (command == QLatin1String("listen"))
            return listen(app, args);
        if (command == QLatin1String("broadcast"))
            return broadcast(args);
        if (command == QLatin1String("program"))
            return program(app, args);
    } catch (const std::exception& e) {
        say(QStringLiteral("error ") + QString::fromUtf8(e.what()));
        return 2;
    }
    say(QStringLiteral("unknown command"));
    return 3;
}
