#pragma once

#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace framework::testing {

/// The label fits its rectangle at the size it is drawn at: no taller, and no wider unless it wraps.
inline void ExpectLabelFits(engine::Label& label, const std::string& where) {
    const float size = label.fontSize(), shown = label.shownFontSize();
    const engine::vec2 box = label.rectTransform().size();
    label.setFontSize(shown);
    const float width = label.preferredWidth(), height = label.preferredHeight();
    label.setFontSize(size);
    const bool wrapped = height >= 1.8f * shown;
    EXPECT_LE(height, box.y + 1) << where << ": '" << label.text() << "' is too tall";
    EXPECT_TRUE(wrapped || width <= box.x + 1) << where << ": '" << label.text() << "' is too wide";
}

}  // namespace framework::testing
