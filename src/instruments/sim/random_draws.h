#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace led {

// Draws for sampling LEDs from a lot. The normal draws are computed here (Box-Muller on the raw
// 64-bit output) so that a seed gives the same LEDs with every standard library.
class LotRandom {
  public:
    explicit LotRandom(uint64_t seed) : engine_(seed) {}

    // Uniform in the open interval (0, 1).
    double Uniform() { return (static_cast<double>(engine_() >> 11) + 0.5) * 0x1.0p-53; }

    double Normal() {
        if (hasSpare_) {
            hasSpare_ = false;
            return spare_;
        }
        const double radius = std::sqrt(-2.0 * std::log(Uniform()));
        const double angle = 2.0 * std::numbers::pi * Uniform();
        spare_ = radius * std::sin(angle);
        hasSpare_ = true;
        return radius * std::cos(angle);
    }

    double Normal(double mean, double sd) { return mean + sd * Normal(); }
    bool Chance(double probability) { return Uniform() < probability; }
    // Uniform over [low, high).
    double Between(double low, double high) { return low + (high - low) * Uniform(); }
    int Index(int count) { return static_cast<int>(Uniform() * count) % count; }

  private:
    std::mt19937_64 engine_;
    double spare_ = 0.0;
    bool hasSpare_ = false;
};

// Measurement noise: cheap enough for every detector pixel of every acquisition. The normal
// deviate is the sum of four 16-bit uniforms, scaled to unit variance (tails end near 3.5 sd).
class FastNoise {
  public:
    explicit FastNoise(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    float Normal() {
        const uint64_t r = Next();
        const uint32_t sum = static_cast<uint32_t>(r & 0xFFFF) + ((r >> 16) & 0xFFFF) +
                             ((r >> 32) & 0xFFFF) + (r >> 48);
        // Mean 4 * 32767.5; standard deviation sqrt(4 * (65536^2 - 1) / 12).
        return (static_cast<float>(sum) - 131070.0f) * (1.0f / 37837.23f);
    }

  private:
    uint64_t state_;
};

// Unit normal deviates for the detector's pixels: a fixed table, read from a random start, so
// that a noisy spectrum costs one load per pixel.
class NormalTable {
  public:
    static constexpr std::size_t kSize = 1u << 16;
    static constexpr std::size_t kLongestRun = 4096;

    static const NormalTable& Instance();
    // A run of up to kLongestRun deviates, starting where `random` says.
    const float* Run(uint64_t random) const { return values_.data() + (random & (kSize - 1)); }

  private:
    NormalTable();
    std::vector<float> values_;
};

}  // namespace led
