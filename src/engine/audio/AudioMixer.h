#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Fields.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// At or below this level a gain stage is silent.
inline constexpr float kSilenceDecibels = -144.0f;
/// The linear gain of a level in decibels; 0 at kSilenceDecibels and below.
float DecibelsToGain(float decibels);

/// A tree of groups that sounds are routed to. Each group has its own authored level and any number of exposed
/// parameters, each a separate gain stage in decibels; a group's level is the sum of its stages and those of every
/// group above it. Snapshots hold values for the parameters and are blended to over time; a value set from code
/// overrides the snapshot until it is cleared. Kept in a YAML file:
///
///     groups:
///       - name: Master
///         parameters: {MasterVolume: 0}
///         children:
///           - {name: MusicChannel, parameters: {VolumeOfMusic: 0, MusicVolume: 0}}
///     snapshots:
///       indoor: {MasterVolume: -6}
class AudioMixer final {
public:
    static constexpr int kNoGroup = -1;

    /// Reads the mixer of `document`; `file` names it in errors.
    static std::shared_ptr<AudioMixer> Parse(const FieldValue& document, const std::string& file);

    /// The group with this name, or kNoGroup.
    int findGroup(std::string_view name) const;
    const std::string& groupName(int group) const { return _groups.at(static_cast<std::size_t>(group)).name; }
    int groupParent(int group) const { return _groups.at(static_cast<std::size_t>(group)).parent; }
    /// The level of `group` in decibels: its stages and those of the groups above it, added up.
    float groupDecibels(int group) const;
    float groupGain(int group) const { return DecibelsToGain(groupDecibels(group)); }

    /// Sets an exposed parameter; false when the mixer has none of that name.
    bool setFloat(std::string_view parameter, float decibels);
    /// Reads an exposed parameter's current value; false when there is none of that name.
    bool getFloat(std::string_view parameter, float& decibels) const;
    /// Gives a parameter back to its authored value (or the snapshot's); false when there is none of that name.
    bool clearFloat(std::string_view parameter);

    bool hasSnapshot(std::string_view name) const { return _snapshots.count(std::string(name)) > 0; }
    /// Blends every parameter that the snapshot names to its value over `seconds`; false for an unknown snapshot.
    bool transitionTo(std::string_view snapshot, float seconds);

    /// Moves snapshot blends on by `seconds` of real time.
    void advance(float seconds);
    /// Moves every live mixer on; the audio system calls it once a frame.
    static void AdvanceAll(float seconds);

private:
    struct Group {
        std::string name;
        int parent = kNoGroup;
        float volume = 0;  ///< Its own fader, in decibels.
        std::vector<std::string> parameters;
    };
    struct Parameter {
        float authored = 0;
        float from = 0, to = 0;    ///< The snapshot blend.
        std::optional<float> set;  ///< A value from code.
        float current(float blend) const { return set ? *set : from + (to - from) * blend; }
    };

    float blend() const { return _transitionLength > 0 ? 1.0f - _transitionLeft / _transitionLength : 1.0f; }

    std::vector<Group> _groups;
    std::map<std::string, Parameter, std::less<>> _parameters;
    std::map<std::string, std::map<std::string, float>> _snapshots;
    float _transitionLeft = 0;
    float _transitionLength = 0;
};

/// A group of a mixer asset, written "Audio/MainMixer:MusicChannel".
struct AudioMixerGroup {
    std::shared_ptr<AudioMixer> mixer;
    int group = AudioMixer::kNoGroup;
    explicit operator bool() const { return mixer && group != AudioMixer::kNoGroup; }
    float gain() const { return *this ? mixer->groupGain(group) : 1.0f; }
};

/// A snapshot of a mixer asset, written "Audio/MainMixer:indoor".
struct AudioMixerSnapshot {
    std::shared_ptr<AudioMixer> mixer;
    std::string name;
    explicit operator bool() const { return mixer && !name.empty(); }
    /// Blends the mixer to this snapshot over `seconds`.
    void transitionTo(float seconds) const {
        if (mixer) mixer->transitionTo(name, seconds);
    }
};

namespace detail {
/// Splits "path:name" and loads the mixer at path; fails at the value's line.
std::pair<std::shared_ptr<AudioMixer>, std::string> LoadMixerPart(const FieldValue& value, FieldContext& context);
std::string MixerPath(const std::shared_ptr<AudioMixer>& mixer);
}  // namespace detail

template <>
struct FieldTraits<AudioMixerGroup> {
    static FieldValue Save(const AudioMixerGroup& v) {
        if (!v) return {};
        return FieldValue::Text(detail::MixerPath(v.mixer) + ":" + v.mixer->groupName(v.group));
    }
    static void Load(AudioMixerGroup& v, const FieldValue& value, FieldContext& context);
};

template <>
struct FieldTraits<AudioMixerSnapshot> {
    static FieldValue Save(const AudioMixerSnapshot& v) {
        return v ? FieldValue::Text(detail::MixerPath(v.mixer) + ":" + v.name) : FieldValue{};
    }
    static void Load(AudioMixerSnapshot& v, const FieldValue& value, FieldContext& context);
};

}  // namespace engine
