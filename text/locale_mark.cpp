#include "text/locale_mark.h"

#include <langinfo.h>
#include <locale.h>

namespace brenvik {

char decimalMarkFromSymbol(std::string_view symbol)
{
    if (symbol.size() == 1 && static_cast<unsigned char>(symbol[0]) < 0x80) return symbol[0];
    return '.';
}

char systemDecimalMark()
{
    // A private locale object: setlocale would change number handling for
    // the whole process, toolkit included.
    const locale_t user = newlocale(LC_NUMERIC_MASK, "", locale_t{});
    if (user == locale_t{}) return '.';
    const char* symbol = nl_langinfo_l(RADIXCHAR, user);
    const char mark = symbol != nullptr ? decimalMarkFromSymbol(symbol) : '.';
    freelocale(user);
    return mark;
}

}  // namespace brenvik
