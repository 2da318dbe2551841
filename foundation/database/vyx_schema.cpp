#include "foundation/database/vyx_schema.h"

#include "platform/core/exceptions.h"

#include <QFile>

QString vyxSchemaSql()
{
    // The resource lives in a static library: registering it here keeps the linker from dropping
    // it from programs that never name it otherwise.
    Q_INIT_RESOURCE(vyx_schema);
    QFile file(QStringLiteral(":/foundation/database/vyx_schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw EStreamError(QStringLiteral("The database schema is missing from the program"));
    return QString::fromUtf8(file.readAll());
}
