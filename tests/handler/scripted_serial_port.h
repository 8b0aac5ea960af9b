#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "handler/serial_port.h"

namespace led::test {

// One read of the line: the bytes it returns, or nullopt for a failing read.
using Chunk = std::optional<std::vector<uint8_t>>;

// A serial line whose answers are scripted: each write arms the next answer, which the
// following reads return chunk by chunk.
class ScriptedSerialPort final : public SerialPort {
  public:
    void AnswerNextWrite(std::vector<Chunk> chunks) {
        answers_.emplace_back(chunks.begin(), chunks.end());
    }
    int WriteCount() const { return static_cast<int>(writes_.size()); }
    const std::vector<std::vector<uint8_t>>& Writes() const { return writes_; }
    int Reads() const { return reads_; }

    bool openResult = true;
    std::function<void()> onRead;  // runs before every read

    bool Open() override { return openResult; }
    void Purge() override { readable_.clear(); }
    bool Write(std::span<const uint8_t> bytes) override {
        writes_.emplace_back(bytes.begin(), bytes.end());
        if (!answers_.empty()) {
            readable_ = std::move(answers_.front());
            answers_.pop_front();
        }
        return true;
    }
    std::optional<std::vector<uint8_t>> ReadQueued(size_t maxBytes) override {
        if (onRead)
            onRead();
        ++reads_;
        if (readable_.empty())
            return std::vector<uint8_t>{};
        Chunk chunk = std::move(readable_.front());
        readable_.pop_front();
        if (chunk && chunk->size() > maxBytes) {
            readable_.push_front(std::vector<uint8_t>(chunk->begin() + maxBytes, chunk->end()));
            chunk->resize(maxBytes);
        }
        return chunk;
    }

  private:
    std::deque<std::deque<Chunk>> answers_;
    std::deque<Chunk> readable_;
    std::vector<std::vector<uint8_t>> writes_;
    int reads_ = 0;
};

}  // namespace led::test
