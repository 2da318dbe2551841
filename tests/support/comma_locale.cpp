/*
 * Switches the process's C numeric locale to one that writes a decimal comma for as long as the
 * object lives. If the system lacks that locale, localedef builds it into a scratch folder and
 * LOCPATH is pointed there. The destructor restores both the locale and LOCPATH.
 */
#include "support/comma_locale.h"

#include <QFile>
#include <QProcess>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

const char* const kCommaLocale = "de_DE.UTF-8";

} // namespace

CommaNumericLocale::CommaNumericLocale()
    : savedNumeric_(std::setlocale(LC_NUMERIC, nullptr))
    , savedLocPath_(qgetenv("LOCPATH"))
    , hadLocPath_(qEnvironmentVariableIsSet("LOCPATH"))
    , built_()
{
    // The system already has the locale, so nothing needs to be built.
    if (std::setlocale(LC_NUMERIC, kCommaLocale))
        return;
    const QString path = built_.filePath(QString::fromLatin1(kCommaLocale));
    // If the build fails, the locale is left unchanged, and active() reports false.
    if (QProcess::execute(QStringLiteral("localedef"),
            { QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                QStringLiteral("UTF-8"), path })
        != 0)
        return;
    qputenv("LOCPATH", QFile::encodeName(built_.path()));
    std::setlocale(LC_NUMERIC, kCommaLocale);
}

CommaNumericLocale::~CommaNumericLocale()
{
    std::setlocale(LC_NUMERIC, savedNumeric_.constData());
    if (hadLocPath_)
        qputenv("LOCPATH", savedLocPath_);
    else
        qunsetenv("LOCPATH");
}

bool CommaNumericLocale::active() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    // True only if 0.5 is now written as "0,5".
    return std::strcmp(text, "0,5") == 0;
}
