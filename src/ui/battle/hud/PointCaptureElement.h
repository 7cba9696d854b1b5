#pragma once

#include "engine/core/GameObject.h"
#include "ui/battle/hud/BasePointCapture.h"

namespace ui {

/// One capture point's element of the score panel: each of its fill's events pops the element's parent.
class PointCaptureElement final : public BasePointCapture {
public:
    TL_OWN_FRAME_STEPS(PointCaptureElement)

protected:
    void onAppInitialized() override { Init(); }
    void OnStartResetProgress() override { PopParent(); }
    void OnFillProgress() override { PopParent(); }
    void OnResetProgress() override { PopParent(); }
    void OnChangeProgressSide() override { PopParent(); }

private:
    void PopParent() {
        if (engine::GameObject* parent = gameObject().parent()) Pop(*parent);
    }
};

}  // namespace ui
