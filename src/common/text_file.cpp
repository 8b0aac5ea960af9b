/*
 * Reads and writes station text files. ReadGbkLines loads the whole file, cuts it with SplitLines
 * and converts each line to UTF-8. GbkTextBuilder converts each appended UTF-8 line to GBK and
 * ends it with CR LF.
 */
#include "common/text_file.h"

#include <fstream>
#include <iterator>

#include "common/gbk.h"

namespace led {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file stops the iterator without setting badbit, so only a real read
    // error gives nullopt.
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool has_newline = end != std::string_view::npos;
        if (!has_newline) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        // Examples: "a\r\nb" gives "a" and "b"; "a\n" gives only "a"; "a\n\nb" keeps the empty
        // middle line; empty input gives no lines.
        start = has_newline ? end + 1 : end;
    }
    return lines;
}

std::optional<std::vector<std::string>> ReadGbkLines(const std::filesystem::path& path) {
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    std::vector<std::string> lines = SplitLines(*bytes);
    // Each line is converted on its own, so a '?' from a bad byte stays within that line.
    for (std::string& line : lines) line = GbkToUtf8(line);
    return lines;
}

void GbkTextBuilder::Line(std::string_view utf8) {
    bytes_ += Utf8ToGbk(utf8);
    bytes_ += "\r\n";
}

}  // namespace led
