#pragma once

#include <string_view>

namespace led {

inline constexpr int kLimitPairWidth = 2;
inline constexpr int kQuadrangleWidth = 8;

// A bin-table column is named "C<chip>-<item>"; a group of columns shares one name.

// The item part of a column name: the text after its first hyphen (empty without one).
std::string_view ItemOfColumnName(std::string_view column_name);

// True for an item name whose type (the part before "(") is XYZ: its group is a quadrangle.
bool IsQuadrangleItem(std::string_view item_name);

// The width of the group a column name starts: 8 for a quadrangle, else 2.
int GroupWidthOfColumnName(std::string_view column_name);

}  // namespace led
