#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace led::testing {

// A compact call list expanded to the calls as the fake records them: G<n>, C<n> and P<n> are
// the relay calls (pin group, channel, polarity); `words` gives the call of every other word.
// A word that is neither fails the test.
inline std::vector<std::string> ExpandCalls(const std::string& compact,
                                            const std::map<std::string, std::string>& words) {
    static const std::map<char, std::string> kRelayCalls = {
        {'G', "SmuSelectPinGroup"}, {'C', "SmuSelectChannel"}, {'P', "SmuSetPolarity"}};
    std::vector<std::string> calls;
    std::istringstream in(compact);
    for (std::string w; in >> w;) {
        if (const auto word = words.find(w); word != words.end()) {
            calls.push_back(word->second);
        } else if (const auto relay = kRelayCalls.find(w[0]); relay != kRelayCalls.end()) {
            calls.push_back(relay->second + "(" + w.substr(1) + ")");
        } else {
            ADD_FAILURE() << "no call for \"" << w << "\" in \"" << compact << "\"";
        }
    }
    return calls;
}

}  // namespace led::testing
