#pragma once

#include <optional>
#include <string>

namespace data {

/// The player's local options, kept outside the player database.
struct GameOptions {
    float soundVolume = 1;
    float musicVolume = 1;
    int graphicsQuality = 1;
    /// 0 is 30 frames per second, 1 is 60.
    int framerate = 1;
    float sensetivity = 1.5f;
    bool notifications = true;
    bool keepScreenOn = true;
    bool autoSharing = true;

    std::string ToJson() const;
    /// Unreadable text gives the defaults; members that are missing or of the wrong kind keep theirs.
    static GameOptions FromJson(const std::string& text);
};

/// The platform's key-value preferences.
class IPreferences {
public:
    virtual ~IPreferences() = default;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void Save() = 0;
};

/// Where the options take effect: the audio mixer and the engine.
class IOptionsTarget {
public:
    virtual ~IOptionsTarget() = default;
    /// An exposed mixer parameter in decibels.
    virtual void SetMixerParameter(const std::string& name, float decibels) = 0;
    virtual void SetQualityLevel(int level) = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
};

class IGameOptionsService {
public:
    virtual ~IGameOptionsService() = default;
    virtual float SoundVolume() const = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual float MusicVolume() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual int GraphicsQuality() const = 0;
    virtual void SetGraphicsQuality(int quality) = 0;
    virtual int Framerate() const = 0;
    virtual void SetFramerate(int framerate) = 0;
    virtual float Sensetivity() const = 0;
    virtual void SetSensetivity(float sensitivity) = 0;
    virtual void SaveSettings() = 0;
};

/// Loads the options when it runs, applies them, and writes them back when asked.
class GameOptionsService final : public IGameOptionsService {
public:
    static constexpr const char* kPreferenceKey = "LocalGameSettings";
    static constexpr const char* kSoundParameter = "VolumeOfSound";
    static constexpr const char* kMusicParameter = "VolumeOfMusic";

    GameOptionsService(IPreferences& preferences, IOptionsTarget& target) : _preferences(preferences), _target(target) {}

    void Run();
    void LoadSettings();
    GameOptions& GameOptionsObject();
    static float LinearToDecibel(float linear);

    float SoundVolume() const override { return _options.value_or(GameOptions{}).soundVolume; }
    void SetSoundVolume(float volume) override;
    float MusicVolume() const override { return _options.value_or(GameOptions{}).musicVolume; }
    void SetMusicVolume(float volume) override;
    int GraphicsQuality() const override { return _options.value_or(GameOptions{}).graphicsQuality; }
    void SetGraphicsQuality(int quality) override;
    int Framerate() const override { return _options.value_or(GameOptions{}).framerate; }
    void SetFramerate(int framerate) override;
    float Sensetivity() const override { return _options.value_or(GameOptions{}).sensetivity; }
    void SetSensetivity(float sensitivity) override { GameOptionsObject().sensetivity = sensitivity; }
    void SaveSettings() override;

private:
    IPreferences& _preferences;
    IOptionsTarget& _target;
    std::optional<GameOptions> _options;
};

}  // namespace data
