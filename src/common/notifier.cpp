/*
 * Holds two Notifier implementations. StderrNotifier prints each text as a line on stderr and
 * confirms every question. RecordingNotifier appends each text to its list under its mutex and
 * answers every question with the value given at construction.
 */
#include "common/notifier.h"

#include <cstdio>

namespace led {

void StderrNotifier::Inform(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

bool StderrNotifier::Confirm(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return true;
}

void RecordingNotifier::Inform(const std::string& text) {
    std::lock_guard lock(mutex_);
    messages_.push_back(text);
}

bool RecordingNotifier::Confirm(const std::string& text) {
    std::lock_guard lock(mutex_);
    messages_.push_back(text);
    return answer_;
}

std::vector<std::string> RecordingNotifier::Messages() const {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so later messages do not change it.
    return messages_;
}

void RecordingNotifier::Clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

}  // namespace led
