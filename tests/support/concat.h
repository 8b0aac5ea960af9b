#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace led::testing {

// The lists one after the other: call lists and column headings built from named parts.
inline std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace led::testing
