#pragma once

#include <QIcon>

namespace led {

enum class ToolIcon { Open, Save, SaveAs, Parameters };

// The toolbar's pictures, drawn rather than loaded so that they stay sharp at any scale.
QIcon ToolbarIcon(ToolIcon icon);
// The program's icon: an LED on its two leads.
QIcon ProgramIcon();

}  // namespace led
