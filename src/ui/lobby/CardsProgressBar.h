#pragma once

#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace ui::lobby {

/// A tank's cards toward its next upgrade, "7/10", as a filled bar that turns full and shows an arrow once there
/// are enough.
class CardsProgressBar final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(CardsProgressBar)

    void describe(engine::Fields& fields) override;

    int Count() const { return _count; }
    void setCount(int count);
    int MaxCount() const { return _maxCount; }
    void setMaxCount(int maxCount);
    bool IsFull() const { return _count >= _maxCount; }
    /// Shows or hides the arrow only.
    void setIsFull(bool full) { SetArrowVisible(full); }
    void SetArrowVisible(bool visible);
    /// The fill takes the special look until the next count is written (a tank still to be unlocked).
    void SetSpecialFBSprite();

private:
    /// A fill is a sprite and a tint; either may be left empty.
    struct FillLook {
        std::string sprite;
        engine::Color colour{1, 1, 1, 1};
        void describe(engine::Fields& fields) {
            fields.add("sprite", sprite);
            fields.add("colour", colour);
        }
    };
    void apply(const FillLook& look);

    int _count = 0;
    int _maxCount = 10;
    engine::Ref<engine::Label> _countText;
    engine::Ref<engine::Label> _countTextAlternative;
    engine::Ref<engine::Image> _fillImage;
    FillLook _normalFGSprite;
    FillLook _fullFGSprite;
    std::optional<FillLook> _specialFGSprite;
    engine::Ref<engine::GameObject> _arrowSprite;
};

}  // namespace ui::lobby
