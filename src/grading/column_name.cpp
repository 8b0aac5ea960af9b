/*
 * Splits column names at their first hyphen and gives the width of the group a name starts.
 */
#include "grading/column_name.h"

namespace led {

std::string_view ItemOfColumnName(std::string_view column_name) {
    const size_t hyphen = column_name.find('-');
    return hyphen == std::string_view::npos ? std::string_view() : column_name.substr(hyphen + 1);
}

bool IsQuadrangleItem(std::string_view item_name) {
    // Without "(", find gives npos and substr keeps the whole name, so a bare "XYZ" also counts.
    return item_name.substr(0, item_name.find('(')) == "XYZ";
}

int GroupWidthOfColumnName(std::string_view column_name) {
    return IsQuadrangleItem(ItemOfColumnName(column_name)) ? kQuadrangleWidth : kLimitPairWidth;
}

}  // namespace led
