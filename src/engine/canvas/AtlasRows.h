#pragma once

#include <algorithm>

namespace engine {

/// The band of an atlas's rows written since it last went to the graphics card: only these go again, since a
/// whole atlas sent for one new picture costs a software renderer a long frame.
struct AtlasRows {
    int first = 0, end = 0;  ///< Rows [first, end); none when they meet.

    bool empty() const { return first >= end; }
    void add(int from, int to) {
        if (from >= to) return;
        if (empty()) {
            first = from;
            end = to;
        } else {
            first = std::min(first, from);
            end = std::max(end, to);
        }
    }
};

}  // namespace engine
