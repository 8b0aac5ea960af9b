/*
 * Helpers for tests that read station files: a fixed save time, GBK bytes turned into UTF-8 lines,
 * and a search for a line by how it starts.
 */
#include "support/station_file_text.h"

#include <gtest/gtest.h>

#include "common/gbk.h"
#include "common/text_file.h"

namespace led::testing {

std::tm FixedSaveTime() {
    std::tm time{};
    // tm_year counts from 1900 and tm_mon from 0, so 4 is May.
    time.tm_year = 2024 - 1900;
    time.tm_mon = 4;
    time.tm_mday = 7;
    time.tm_hour = 9;
    time.tm_min = 3;
    return time;
}

std::vector<std::string> Utf8Lines(std::string_view gbkBytes) {
    std::vector<std::string> lines = SplitLines(gbkBytes);
    for (std::string& line : lines)
        line = GbkToUtf8(line);
    return lines;
}

size_t LineStarting(const std::vector<std::string>& lines, std::string_view start, size_t from) {
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].starts_with(start))
            return i;
    }
    ADD_FAILURE() << "no line starts with " << start;
    return 0;
}

}  // namespace led::testing
