#pragma once
// The base of a data module: a non-visual holder of a program's tables, owned by the application.
// Its class builds its tables in the constructor, binds its handlers and then calls created(),
// which runs OnCreate.
#include "platform/forms/event.h"

#include <QObject>

class DataModule : public QObject {
    Q_OBJECT
public:
    explicit DataModule(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    Event<> OnCreate;

protected:
    void created() { OnCreate.fire(); }
};
