#include "platform/core/numeric_locale.h"

#include <clocale>
#include <new>

void keepCNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

CNumericLocaleScope::CNumericLocaleScope()
{
    // The thread's locale as it is (the process's, unless the thread chose its own), with its
    // numeric part replaced. Only a lack of memory makes either call fail.
    const locale_t base = duplocale(uselocale(nullptr));
    numeric_ = base ? newlocale(LC_NUMERIC_MASK, "C", base) : nullptr;
    if (!numeric_) {
        if (base)
            freelocale(base);
        throw std::bad_alloc();
    }
    previous_ = uselocale(numeric_);
}

CNumericLocaleScope::~CNumericLocaleScope()
{
    uselocale(previous_);
    freelocale(numeric_);
}
