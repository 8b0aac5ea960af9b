#pragma once

#include <optional>

#include "common/xy_point.h"
#include "engine/led_measurement.h"
#include "engine/test_counters.h"
#include "handler/drop_entry.h"

namespace led {

// Everything the displays and the data log need of one finished LED. Made by the test cycle on
// the thread that tested the LED and handed on as std::shared_ptr<const LedReport>: it is never
// changed afterwards, so any thread may read it.
struct LedReport {
    int index = 0;               // running number of the LED, from 0 after a clear
    int chipCount = 1;           // chips in use by the recipe: the result row's chip columns
    LedMeasurement measurement;  // the values, verdicts, stop points, spectra and flags
    int judgedBin = 0;  // the bin the judgement gave, as the recipe holds it (may be 500 or more)
    // The bin shown and recorded: the judged bin, or 0 when it is not a bin of the machine
    // (below 0 or not below MachineType).
    int shownBin = 0;
    int box = 0;  // the box the LED goes to (the judged bin unless box tracking allocates one)
    bool good = false;      // the LED passed every item it was judged on
    double testTimeMs = 0;  // from the start of the cycle to the judgement
    // Chip 1's corrected colour (its XYZ item), handed to the chromaticity grading view. Absent
    // when chip 1's XYZ item was not measured, or when the recipe mixes light and not all three
    // chips completed their lists.
    std::optional<XyPoint> gradingPoint;
    CounterSnapshot counters;  // after this LED
    // Automatic test with box tracking: the earlier LED whose drop the handler called back just
    // before this one was tested. The counters above no longer count it.
    std::optional<DropEntry> undoneDrop;

    // A dead LED gets a dead-LED row instead of a result row.
    bool DeadLed() const { return measurement.deadLed; }
};

}  // namespace led
