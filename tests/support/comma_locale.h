#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// The C library's numeric locale of the process set to a decimal-comma one (de_DE.UTF-8) while
// this lives, as a desktop under that locale gives a Qt program. The system's locale is used when
// it has one; else it is built with localedef into a scratch folder, so the test runs also where
// the locales were never generated.
class CommaNumericLocale {
public:
    CommaNumericLocale();
    ~CommaNumericLocale();
    CommaNumericLocale(const CommaNumericLocale&) = delete;
    CommaNumericLocale& operator=(const CommaNumericLocale&) = delete;

    // Whether printf now writes a decimal comma.
    bool active() const;

private:
    QByteArray savedNumeric_;
    QByteArray savedLocPath_;
    bool hadLocPath_ = false;
    QTemporaryDir built_;
};
