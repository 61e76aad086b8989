// The dialogue shown at the start of one task (config/talk.xml): up to eight lines with
// who speaks and on which side.
#pragma once

#include <string>

struct TalkRecord {
    static constexpr int kMaxLines = 8;

    int MAX = 0; // lines in use, 0 to kMaxLines
    int roles[kMaxLines] = {};
    int sides[kMaxLines] = {};
    std::string texts[kMaxLines];
};
