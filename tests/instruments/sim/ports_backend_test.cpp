// The handler's ports on the virtual fixture and the choice of backend.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "instruments/backend.h"
#include "instruments/sim/handler_ports.h"
#include "instruments/sim/virtual_fixture.h"

namespace led {
namespace {

using namespace std::chrono_literals;

// Tests HandlerPorts and MakeInstruments. HandlerPorts keeps an input byte and an output byte per
// port, queues each station write with a sequence number that WaitForWrite resumes from, and runs
// a write listener within Write. It also tracks whether the station has read an input since it was
// last set. The backend tests check that default options give a virtual clock and the white lot,
// and that real time gives a steady clock. They also check that unknown backends, lots or drawings
// are refused with a message and no unit, and that a seed fixes the readings.
TEST(HandlerPorts, IdleValuesAndTheHandlersBits) {
    HandlerPorts ports;
    EXPECT_EQ(ports.Read(kControlPort), 0x00);  // no start request, no drop check
    EXPECT_EQ(ports.Read(kCodePort), 0x00);
    EXPECT_EQ(ports.Output(kControlPort), 0xFF);
    EXPECT_EQ(ports.Output(kCodePort), 0xFF);
    // SetInputBits sets or clears only the masked bits. Setting 0x01 and 0x80 reads 0x81, clearing
    // 0x01 then leaves 0x80, and the code port stays untouched.
    ports.SetInputBits(kControlPort, 0x01, true);
    ports.SetInputBits(kControlPort, 0x80, true);
    EXPECT_EQ(ports.Read(kControlPort), 0x81);
    ports.SetInputBits(kControlPort, 0x01, false);
    EXPECT_EQ(ports.Read(kControlPort), 0x80);
    EXPECT_EQ(ports.Read(kCodePort), 0x00);
    // Another address is an empty bus.
    EXPECT_EQ(ports.Read(0x252), 0xFF);
    // A write to an address other than the two ports is not queued.
    ports.Write(0x252, 0x12);
    EXPECT_EQ(ports.WriteCount(), 0u);
}

TEST(HandlerPorts, TheHandlerSeesTheStationsWritesInOrder) {
    HandlerPorts ports;
    ports.Write(kCodePort, 255 - 5);
    // Only the low byte of 0x1FE is kept.
    ports.Write(kControlPort, 0x1FE);  // one byte: 0xFE
    EXPECT_EQ(ports.Output(kControlPort), 0xFE);
    // Returns the first write after the given sequence, where 0 means from the start. With a wait
    // of 0 ms, the call returns at once.
    const auto first = ports.WaitForWrite(0, 0ms);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->port, kCodePort);
    EXPECT_EQ(first->value, 250);
    const auto second = ports.WaitForWrite(first->sequence, 0ms);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->port, kControlPort);
    EXPECT_EQ(second->value, 0xFE);
    // There is no third write, so the call waits the 5 ms and returns empty.
    EXPECT_FALSE(ports.WaitForWrite(second->sequence, 5ms));

    // A handler on its own thread answers a write; a listener may set inputs at once.
    std::thread handler([&] {
        // The thread waits from the last sequence already seen, so it finds the 0xFF write whether
        // that write happens before or after the wait begins.
        const auto write = ports.WaitForWrite(second->sequence, 5s);
        ASSERT_TRUE(write);
        ports.SetInputBits(kControlPort, 0x01, write->value == 0xFF);
    });
    ports.Write(kControlPort, 0xFF);
    handler.join();
    // join makes the handler thread's SetInputBits complete before this read.
    EXPECT_EQ(ports.Read(kControlPort), 0x01);

    ports.SetWriteListener([&](const HandlerPorts::PortWrite& write) {
        if (write.port == kControlPort && write.value == 254) {
            ports.SetInput(kControlPort, 0x00);
        }
    });
    // The listener runs inside Write, so the read straight after it already sees the cleared
    // input.
    ports.Write(kControlPort, 254);
    EXPECT_EQ(ports.Read(kControlPort), 0x00);
}

TEST(HandlerPorts, TheHandlerLearnsWhenTheStationHasReadWhatItSet) {
    HandlerPorts ports;
    std::vector<int> seen;
    // Reports a port the first time it is read after its input was last set. The code port is
    // reported on its first read, even though this test never sets it.
    ports.SetInputSeenListener([&](int port) { seen.push_back(port); });
    ports.SetInput(kControlPort, 0x01);
    EXPECT_FALSE(ports.InputSeen(kControlPort));
    ports.Read(kCodePort);
    EXPECT_FALSE(ports.InputSeen(kControlPort));
    ports.Read(kControlPort);
    // A second read of the same setting adds no report.
    ports.Read(kControlPort);
    EXPECT_TRUE(ports.InputSeen(kControlPort));
    EXPECT_EQ(seen, (std::vector<int>{kCodePort, kControlPort}));  // once per setting
    // Changing any bit counts as a new setting, so the flag clears and the next read reports the
    // port again.
    ports.SetInputBits(kControlPort, 0x80, true);
    EXPECT_FALSE(ports.InputSeen(kControlPort));
    ports.Read(kControlPort);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Backend, ChoosesTheVirtualFixtureAndRefusesWhatItDoesNotKnow) {
    Instruments fast = MakeInstruments({});
    ASSERT_TRUE(fast) << fast.error;
    ASSERT_TRUE(fast.fixture);
    EXPECT_NE(dynamic_cast<VirtualClock*>(fast.clock.get()), nullptr);
    EXPECT_EQ(fast.fixture->lot().description().name, "white");
    // The unit reaches the fixture's ports.
    fast.fixture->ports().SetInputBits(kControlPort, 0x01, true);
    // SmuReadPort reads the same HandlerPorts that the fixture exposes.
    EXPECT_EQ(fast.smu->SmuReadPort(kControlPort), 0x01);

    Instruments real =
        MakeInstruments({.lot = "bicolour", .drawing = 12, .realTime = true, .keepSameLed = true});
    ASSERT_TRUE(real) << real.error;
    EXPECT_NE(dynamic_cast<SteadyClock*>(real.clock.get()), nullptr);
    EXPECT_EQ(real.fixture->CurrentLed()->drawing, 12);
    real.fixture->PresentNextLed();
    EXPECT_EQ(real.fixture->CurrentLed()->serial, 1u);

    const BackendOptions refused[] = {
        {.backend = "serial"}, {.lot = "purple"}, {.lot = "white", .drawing = 17}};
    for (const BackendOptions& options : refused) {
        Instruments none = MakeInstruments(options);
        EXPECT_FALSE(none);
        EXPECT_FALSE(none.error.empty());
        EXPECT_EQ(none.smu, nullptr);
    }
}

TEST(Backend, TheSameSeedMeasuresTheSameLeds) {
    // Each call builds a fresh instrument set and records 20 VF readings, one per LED. Equal seeds
    // must repeat them exactly, and different seeds must change them.
    const auto readings = [](uint64_t seed) {
        Instruments instruments = MakeInstruments({.lot = "white", .seed = seed});
        std::vector<double> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(instruments.smu->SmuMeasureVF(10.0, 20.0, 0));
            instruments.fixture->PresentNextLed();
        }
        return values;
    };
    EXPECT_EQ(readings(5), readings(5));
    EXPECT_NE(readings(5), readings(6));
}

}  // namespace
}  // namespace led
