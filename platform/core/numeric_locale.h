#pragma once

#include <locale.h>

// The C library writes and reads numbers (printf, strtod, std::to_string) by the numeric locale,
// and a Qt application takes the desktop's locale when it starts: under a decimal-comma desktop
// "%.2f" gives "467,78". What the suite writes must be the same file in every locale, so its
// processes keep the C numeric locale; the desktop's language, collation and character set stay.

// Puts the process's numeric locale back to "C"; called right after the application object is
// made, which takes the desktop's.
void keepCNumericLocale();

// The C numeric locale for the calling thread while it lives, whatever the process's locale is:
// around other libraries that write numbers with the C library (the spreadsheet library).
class CNumericLocaleScope {
public:
    CNumericLocaleScope();
    ~CNumericLocaleScope();
    CNumericLocaleScope(const CNumericLocaleScope&) = delete;
    CNumericLocaleScope& operator=(const CNumericLocaleScope&) = delete;

private:
    locale_t numeric_ = nullptr;
    locale_t previous_ = nullptr;
};
