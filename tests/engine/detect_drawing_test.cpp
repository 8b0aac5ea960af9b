/*
 * Checks that DetectDrawing answers some mounting and arrangement pairs without a reading and
 * works out the rest by walking a tree of conduction readings. Each case scripts the answers of
 * the conduction readings in order, runs the detection on a fresh fake and compares both the
 * drawing returned and the exact relay and reading calls made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "compact_calls.h"
#include "engine/detect_drawing.h"
#include "fake_instruments.h"

namespace led::testing {
namespace {

using ::testing::ElementsAreArray;

// Compact calls: G group, C channel, P polarity, M a conduction reading with the page's drive.
std::vector<std::string> Expand(const std::string& compact) {
    // M stands for the reading with the drive passed below (2.8, 5, 4). For example "G1 C3 P1 M"
    // expands to SmuSelectPinGroup(1), SmuSelectChannel(3), SmuSetPolarity(1),
    // SmuMeasureIF(2.8,5,4).
    return ExpandCalls(compact, {{"M", "SmuMeasureIF(2.8,5,4)"}});
}

// mounting 0 is through-hole and 1 is surface-mount, per the groups below. calls is a compact list
// as read by Expand.
struct DetectCase {
    int mounting;
    int arrangement;
    std::vector<bool> conducts;  // the answers of the readings, in order
    int drawing;                 // -1: the drawing cannot be told
    const char* calls;
};

// Each conducting answer moves the walk to another channel or group, and each non-conducting one
// first tries the other polarity. The number of answers is the path's depth, from 2 readings up to
// 5 in trees B and C.
TEST(DetectDrawingTest, WalksTheConductionTreeOfTheArrangement) {
    const DetectCase cases[] = {
        // Direct answers.
        {0, 0, {}, 0, ""},
        {0, 1, {}, 1, ""},
        {0, 3, {}, -1, ""},
        {0, 5, {}, -1, ""},
        {1, 0, {}, 10, ""},
        {1, 1, {}, 11, ""},
        {1, 2, {}, -1, ""},
        {1, 3, {}, 12, ""},
        {1, 5, {}, 17, ""},
        // Tree A: through-hole, three pins, two chips.
        {0, 2, {true, true}, 2, "G1 C3 P1 M C1 M"},
        {0, 2, {true, false}, 5, "G1 C3 P1 M C1 M"},
        {0, 2, {false, true, true}, 4, "G1 C3 P1 M P0 M C1 M"},
        {0, 2, {false, true, false}, 3, "G1 C3 P1 M P0 M C1 M"},
        {0, 2, {false, false, true}, 3, "G1 C3 P1 M P0 M G2 C3 P1 M"},
        {0, 2, {false, false, false}, 5, "G1 C3 P1 M P0 M G2 C3 P1 M"},
        // Tree B: through-hole, four pins, three chips.
        {0, 4, {true, true}, 6, "G1 C3 P1 M C2 M"},
        {0, 4, {true, false}, 9, "G1 C3 P1 M C2 M"},
        {0, 4, {false, true, true}, 8, "G1 C3 P1 M P0 M C2 M"},
        {0, 4, {false, true, false}, 7, "G1 C3 P1 M P0 M C2 M"},
        {0, 4, {false, false, true}, 7, "G1 C3 P1 M P0 M C2 M"},
        {0, 4, {false, false, false, true}, 9, "G1 C3 P1 M P0 M C2 M P1 M"},
        {0, 4, {false, false, false, false, true}, 8, "G1 C3 P1 M P0 M C2 M P1 M C1 M"},
        {0, 4, {false, false, false, false, false}, 6, "G1 C3 P1 M P0 M C2 M P1 M C1 M"},
        // Tree C: surface-mount, three chips.
        {1, 4, {true, true}, 13, "G1 C3 P1 M C2 M"},
        {1, 4, {true, false}, 16, "G1 C3 P1 M C2 M"},
        {1, 4, {false, true, true}, 15, "G1 C3 P1 M P0 M C2 M"},
        {1, 4, {false, true, false}, 14, "G1 C3 P1 M P0 M C2 M"},
        {1, 4, {false, false, true}, 13, "G1 C3 P1 M P0 M C2 M"},
        {1, 4, {false, false, false, true}, 15, "G1 C3 P1 M P0 M C2 M P1 M"},
        {1, 4, {false, false, false, false, true}, 16, "G1 C3 P1 M P0 M C2 M P1 M C1 M"},
        {1, 4, {false, false, false, false, false}, 14, "G1 C3 P1 M P0 M C2 M P1 M C1 M"},
    };
    // A fresh fake per case means its call record and scripted queue hold only that case.
    for (const DetectCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mounting " << c.mounting << " arrangement "
                                          << c.arrangement << " path " << c.calls);
        FakeInstruments fake;
        std::vector<double> readings;
        for (bool conducts : c.conducts)
            readings.push_back(conducts ? 5.5 : 6.0);  // I + 1 is out
        fake.Script("SmuMeasureIF", readings);
        const std::optional<int> drawing = DetectDrawing(
            fake, c.mounting, c.arrangement, {.volts = 2.8, .milliamps = 5, .delayMs = 4});
        // A drawing that cannot be told comes back empty and is compared as -1.
        EXPECT_EQ(drawing.value_or(-1), c.drawing);
        EXPECT_THAT(fake.calls, ElementsAreArray(Expand(c.calls)));
    }
}

}  // namespace
}  // namespace led::testing
