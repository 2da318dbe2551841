#pragma once
// An event filter that watches every event of the application, installed once per application
// object: a process may make several in turn (a test program does), and each needs its own.
#include <QCoreApplication>
#include <QPointer>

// Installs a new Filter(application) on the current application object unless `installedOn`
// already names it; nothing without an application object.
template <typename Filter> void installOncePerApplication(QPointer<QCoreApplication>& installedOn)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || application == installedOn)
        return;
    installedOn = application;
    application->installEventFilter(new Filter(application));
}
