/*
 * Holds the player's options in memory, passes them to the mixer and the engine, and stores them
 * as one JSON text in the preferences. Run loads first and then applies the loaded values through
 * the setters. A setter changes memory and the target only; nothing is stored until SaveSettings.
 */
#include "data/services/GameOptionsService.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace data {

std::string GameOptions::ToJson() const {
    // The ordered type writes the members in the order they are assigned here.
    nlohmann::ordered_json json;
    json["soundVolume"] = soundVolume;
    json["musicVolume"] = musicVolume;
    json["graphicsQuality"] = graphicsQuality;
    json["framerate"] = framerate;
    json["sensetivity"] = sensetivity;
    json["notifications"] = notifications;
    json["keepScreenOn"] = keepScreenOn;
    json["autoSharing"] = autoSharing;
    return json.dump();
}

GameOptions GameOptions::FromJson(const std::string& text) {
    GameOptions options;
    // With exceptions turned off, bad text yields a discarded value, which fails the object test
    // below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::warn("Unreadable local options; the defaults are used");
        return options;
    }
    auto number = [&](const char* key, auto& field) {
        auto it = json.find(key);
        // Integers and fractions both pass and are converted to the field's type; no range is
        // checked.
        if (it != json.end() && it->is_number()) field = it->get<std::decay_t<decltype(field)>>();
    };
    auto flag = [&](const char* key, bool& field) {
        auto it = json.find(key);
        if (it != json.end() && it->is_boolean()) field = it->get<bool>();
    };
    number("soundVolume", options.soundVolume);
    number("musicVolume", options.musicVolume);
    number("graphicsQuality", options.graphicsQuality);
    number("framerate", options.framerate);
    number("sensetivity", options.sensetivity);
    flag("notifications", options.notifications);
    flag("keepScreenOn", options.keepScreenOn);
    flag("autoSharing", options.autoSharing);
    return options;
}

// Full volume 1 gives 0 dB and 0.1 gives -20 dB. Zero is handled apart because its logarithm is
// minus infinity.
float GameOptionsService::LinearToDecibel(float linear) { return linear == 0 ? -144.0f : 20.0f * std::log10(linear); }

// Creates the defaults on first use, so setters work even before LoadSettings.
GameOptions& GameOptionsService::GameOptionsObject() {
    if (!_options) _options.emplace();
    return *_options;
}

void GameOptionsService::Run() {
    LoadSettings();
    // A copy, because the setters write to the live object while these values are being read.
    const GameOptions loaded = GameOptionsObject();
    SetSoundVolume(loaded.soundVolume);
    SetMusicVolume(loaded.musicVolume);
    SetGraphicsQuality(loaded.graphicsQuality);
    SetFramerate(loaded.framerate);
}

void GameOptionsService::LoadSettings() {
    const auto stored = _preferences.GetString(kPreferenceKey);
    // On the first start the defaults are stored at once, so the key exists from then on.
    if (!stored) {
        _options = GameOptions{};
        SaveSettings();
        return;
    }
    _options = GameOptions::FromJson(*stored);
}

void GameOptionsService::SaveSettings() {
    _preferences.SetString(kPreferenceKey, GameOptionsObject().ToJson());
    _preferences.Save();
}

void GameOptionsService::SetSoundVolume(float volume) {
    GameOptionsObject().soundVolume = volume;
    _target.SetMixerParameter(kSoundParameter, LinearToDecibel(volume));
}

void GameOptionsService::SetMusicVolume(float volume) {
    GameOptionsObject().musicVolume = volume;
    _target.SetMixerParameter(kMusicParameter, LinearToDecibel(volume));
}

void GameOptionsService::SetGraphicsQuality(int quality) {
    GameOptionsObject().graphicsQuality = quality;
    _target.SetQualityLevel(quality);
}

void GameOptionsService::SetFramerate(int framerate) {
    GameOptionsObject().framerate = framerate;
    // A value other than 0 or 1 is remembered but leaves the engine's frame rate as it was.
    if (framerate == 1)
        _target.SetTargetFrameRate(60);
    else if (framerate == 0)
        _target.SetTargetFrameRate(30);
}

}  // namespace data
