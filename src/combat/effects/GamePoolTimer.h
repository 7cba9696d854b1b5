#pragma once

#include "engine/core/Component.h"

namespace combat {

/// Sends a pooled instance back to its pool `TimeToReturn` seconds after it was handed out.
class GamePoolTimer final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(GamePoolTimer)

    void describe(engine::Fields& fields) override {
        fields.add("isTimerEnabled", isTimerEnabled);
        fields.add("TimeToReturn", TimeToReturn);
    }

    void SetTimer(float seconds) { _timeToReturn = seconds; }
    float GetProgress() const { return TimeToReturn > 0 ? 1 - _timeToReturn / TimeToReturn : 1; }

    void onMessage(std::string_view message, const std::any& argument) override;

    bool isTimerEnabled = true;
    float TimeToReturn = 1;

protected:
    void update() override;

private:
    float _timeToReturn = 0;
};

}  // namespace combat
