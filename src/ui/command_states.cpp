/*
 * Decides from one StationActivity whether each command, top menu, side-panel button, toolbar
 * command and the rights button may be used. Every function is a plain test of the phase and the
 * stopping, clearing and box-tracking flags, so the window can ask again whenever the activity
 * changes. Testing() groups the three running phases, and most rules key off it.
 */
#include "ui/command_states.h"

namespace led {

// Idle and Tested are the only phases that are not testing; the stopping flag does not end
// testing, only a change of phase does.
bool StationActivity::Testing() const {
    return phase == TestPhase::Continuous || phase == TestPhase::Retest ||
           phase == TestPhase::Automatic;
}

bool CommandEnabled(Command command, const StationActivity& activity) {
    const bool testing = activity.Testing();
    const bool automatic = activity.phase == TestPhase::Automatic;
    // Checked before the switch: a command whose menu item has handler set stays off without box
    // tracking, whatever its case below would give.
    if (MenuItemOf(command).handler && !activity.boxTracking)
        return false;
    switch (command) {
        case Command::StopTest:
            // Off once stop was given: Continuous with stopping true gives false, so no second
            // stop is given while the LED in hand finishes.
            return testing && !activity.stopping;
        case Command::SingleTest:
        case Command::ContinuousTest:
        case Command::KeepLight:
            return !testing;
        case Command::AutomaticTest:
            // An automatic test also waits for the clearing of the boxes to end.
            return !testing && !activity.clearing;
        // Nothing to test again or to clear before the first LED.
        case Command::Retest:
        case Command::ClearTestData:
            return !testing && activity.phase != TestPhase::Idle;
        case Command::StartClearing:
            // Clearing may start during a continuous test or a retest, but not during an automatic
            // run.
            return !activity.clearing && !automatic;
        case Command::StopClearing:
            return activity.clearing;
        case Command::ClearBoxes:
            return !automatic;
        default:
            return true;
    }
}

bool MenuEnabled(TopMenu menu, const StationActivity& activity) {
    switch (menu) {
        case TopMenu::File:
        case TopMenu::Settings:
        case TopMenu::Rights:
            return !activity.Testing();
        default:
            return true;
    }
}

bool PanelButtonEnabled(PanelButton button, const StationActivity& activity) {
    const bool testing = activity.Testing();
    switch (button) {
        case PanelButton::StopTest:
            return testing && !activity.stopping;
        case PanelButton::Retest:
            return !testing && activity.phase != TestPhase::Idle;
        default:
            return !testing;
    }
}

bool ToolEnabled(Command command, const StationActivity& activity) {
    return (command != Command::OpenFile && command != Command::TestParameters) ||
           !activity.Testing();
}

bool RightsButtonEnabled(const StationActivity& activity) {
    return activity.phase != TestPhase::Retest && activity.phase != TestPhase::Automatic;
}

}  // namespace led
