#include "cli/fit.h"

#include <iostream>

namespace brenvik::cli {

int runFit(const Options&, const FieldTexts&, char)
{
    std::cerr << "brenvik-cli: --fit is not available yet" << std::endl;
    return 2;
}

}  // namespace brenvik::cli
