/*
 * Converts text between GBK and UTF-8 with iconv. Each public function returns pure-ASCII input as
 * a plain copy, because ASCII bytes are the same in both encodings. Any other input goes through
 * Convert. Convert throws std::runtime_error only when no converter can be opened, and otherwise
 * turns each byte it cannot convert into '?'.
 */
#include "common/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace led {
namespace {

std::string Convert(std::string_view input, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    std::string output;
    output.reserve(input.size() * 2);
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    size_t in_left = input.size();
    while (in_left > 0) {
        char* out = buffer;
        size_t out_left = sizeof buffer;
        const size_t result = iconv(cd, &in, &in_left, &out, &out_left);
        output.append(buffer, static_cast<size_t>(out - buffer));
        if (result == static_cast<size_t>(-1)) {
            // E2BIG only means the 4096-byte buffer filled up. Its bytes were already appended, so
            // the loop refills the same buffer from where the input stopped.
            if (errno == E2BIG) continue;
            // Invalid or truncated sequence: mark it and step over one byte.
            output.push_back('?');
            ++in;
            --in_left;
            // Resets the converter's shift state so that the next byte starts a fresh sequence.
            // For example, "A", one bad byte and then "B" come out as "A?B".
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return output;
}

bool IsAscii(std::string_view text) {
    for (const unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    if (IsAscii(gbk)) return std::string(gbk);
    return Convert(gbk, "UTF-8", "GBK");
}

std::string Utf8ToGbk(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    return Convert(utf8, "GBK", "UTF-8");
}

}  // namespace led
