#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace led {

// Whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Splits at LF and drops a CR before it; a last line without LF is kept when not empty.
std::vector<std::string> SplitLines(std::string_view bytes);

// A station text file (GBK, CR LF or LF) as UTF-8 lines; nullopt when it cannot be read.
std::optional<std::vector<std::string>> ReadGbkLines(const std::filesystem::path& path);

// Collects UTF-8 lines and yields the file bytes: GBK, every line ended by CR LF.
class GbkTextBuilder {
public:
    void Line(std::string_view utf8);
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace led
