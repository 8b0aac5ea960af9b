#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace led {

// Every message the operator sees goes through here, with the station's own texts. The GUI
// shows message boxes, the command line prints, tests record.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void Inform(const std::string& text) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool Confirm(const std::string& text) = 0;
};

class StderrNotifier final : public Notifier {
public:
    void Inform(const std::string& text) override;
    bool Confirm(const std::string& text) override;  // prints the question, answers OK
};

// Keeps every message; answers questions with a preset answer. Safe from several threads.
class RecordingNotifier final : public Notifier {
public:
    explicit RecordingNotifier(bool confirm_answer = true) : answer_(confirm_answer) {}
    void Inform(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    std::vector<std::string> Messages() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
    bool answer_;
};

}  // namespace led
