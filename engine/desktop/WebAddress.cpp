#include "engine/desktop/WebAddress.h"

#include <algorithm>

namespace petal {

bool isWebAddress(std::string_view text) {
    std::string_view rest;
    if (text.starts_with("https://"))
        rest = text.substr(8);
    else if (text.starts_with("http://"))
        rest = text.substr(7);
    else
        return false;
    return !rest.empty() && rest.size() < 2048 &&
           std::all_of(rest.begin(), rest.end(), [](char c) { return c > ' ' && c < 127; });
}

}  // namespace petal
