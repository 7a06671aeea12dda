/*
 * Fills a template in one left-to-right pass over its characters, so a "%2" inside an argument is
 * copied as is.
 */
#include "text/message.h"

namespace brenvik {

std::string fillMessage(std::string_view text, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t k = static_cast<std::size_t>(text[i + 1] - '1');
            if (k < args.size()) {
                out += args[k];
                // Steps past the digit too; "%10" thus gives args[0] followed by '0'.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace brenvik
