#pragma once

#include <cstdint>

namespace engine {

/// The frame clocks. Scaled time follows the time scale (which rewarded videos set to 0); unscaled time does not.
/// Both advance only when the world steps a frame, so a script with a seed replays exactly.
class Time final {
public:
    double time() const { return _time; }
    double unscaledTime() const { return _unscaledTime; }
    /// The frame's scaled step; inside a physics step, the physics step.
    float deltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float unscaledDeltaTime() const { return _unscaledDeltaTime; }
    float fixedDeltaTime() const { return _fixedDeltaTime; }
    double fixedTime() const { return _fixedTime; }
    float timeScale() const { return _timeScale; }
    float maximumDeltaTime() const { return _maximumDeltaTime; }
    std::int64_t frameCount() const { return _frameCount; }
    std::int64_t fixedStepCount() const { return _fixedStepCount; }
    bool inFixedStep() const { return _inFixedStep; }
    int targetFrameRate() const { return _targetFrameRate; }

    void setTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    /// The longest step a frame may take; a slower frame simply runs the game slower.
    void setMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }
    void setFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds; }
    /// Frames a second that the window loop aims at; 0 or less means as fast as it can.
    void setTargetFrameRate(int fps) { _targetFrameRate = fps; }

    /// Starts a frame that took `realSeconds` of real time.
    void beginFrame(double realSeconds);
    void beginFixedStep();
    void endFixedStep();

private:
    double _time = 0;
    double _unscaledTime = 0;
    double _fixedTime = 0;
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    float _fixedDeltaTime = 0.02f;
    float _timeScale = 1;
    float _maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t _frameCount = 0;
    std::int64_t _fixedStepCount = 0;
    bool _inFixedStep = false;
    int _targetFrameRate = 30;
};

}  // namespace engine
