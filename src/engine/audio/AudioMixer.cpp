/*
 * Builds a mixer's group tree from a YAML document and works out levels from it while snapshots
 * blend. Parsing flattens the tree into an array linked by parent index and gathers the parameters
 * of all groups in one map; level queries climb the parents and read that map at the current
 * blend. Each parsed mixer joins a list of weak pointers, through which AdvanceAll reaches it for
 * as long as something owns it. The field loaders near the end resolve "path:name" text to a mixer
 * and one of its groups or snapshots.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/assets/YamlFile.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// How a group is written in the mixer file.
struct GroupEntry {
    std::string name;
    float volume = 0;
    std::map<std::string, float> parameters;
    std::vector<GroupEntry> children;
    void describe(Fields& fields) {
        fields.add("name", name);
        fields.add("volume", volume);
        fields.add("parameters", parameters);
        fields.add("children", children);
    }
};

struct MixerEntry {
    std::vector<GroupEntry> groups;
    // Snapshot name, then parameter name, to a level in decibels.
    std::map<std::string, std::map<std::string, float>> snapshots;
    void describe(Fields& fields) {
        fields.add("groups", groups);
        fields.add("snapshots", snapshots);
    }
};

// Weak pointers let a mixer die with its last owner. The list is a function-local static, so it
// exists from the first call on, whenever that comes.
std::vector<std::weak_ptr<AudioMixer>>& LiveMixers() {
    static std::vector<std::weak_ptr<AudioMixer>> mixers;
    return mixers;
}

}  // namespace

float DecibelsToGain(float decibels) {
    // The formula is for amplitude: 0 gives 1, -6 about 0.5 and -20 gives 0.1. It would stay
    // slightly above zero at the threshold, so silence is returned as an exact 0.
    if (decibels <= kSilenceDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::Parse(const FieldValue& document, const std::string& file) {
    FileFieldContext context(file);
    MixerEntry entry;
    LoadFields(entry, document, context, "a mixer");
    auto mixer = std::make_shared<AudioMixer>();
    // Groups in depth-first order, each after its parent.
    // Groups in depth-first order, each after its parent; `written` is the group as the file has it, for its line.
    std::function<void(const GroupEntry&, const FieldValue&, int)> add = [&](const GroupEntry& group, const FieldValue& written,
                                                                             int parent) {
        if (group.name.empty()) context.fail(written.line, "a mixer group needs a name");
        // The search covers the whole mixer, so names must differ even between separate branches:
        // a "path:name" reference carries no parent to tell two groups apart.
        if (mixer->findGroup(group.name) != kNoGroup) context.fail(written.line, "two mixer groups are named " + group.name);
        Group made{group.name, parent, group.volume, {}};
        for (const auto& [name, decibels] : group.parameters) {
            if (mixer->_parameters.count(name)) context.fail(written.line, "parameter " + name + " is exposed twice");
            made.parameters.push_back(name);
            // The authored value, both ends of the blend and the current value start out equal,
            // with no override from code.
            mixer->_parameters[name] = Parameter{decibels, decibels, decibels, std::nullopt};
        }
        // The group takes its index and enters the array before its children are added, so they
        // can refer to it. With Master holding MusicChannel, Master gets 0 and MusicChannel gets 1
        // with parent 0.
        const int index = static_cast<int>(mixer->_groups.size());
        mixer->_groups.push_back(std::move(made));
        // Null when the file gives no children, but then the loop below has nothing to visit and
        // never reads it.
        const FieldValue* children = written.member("children");
        for (std::size_t i = 0; i < group.children.size(); ++i) add(group.children[i], children->items[i], index);
    };
    const FieldValue* groups = document.member("groups");
    for (std::size_t i = 0; i < entry.groups.size(); ++i) add(entry.groups[i], groups->items[i], kNoGroup);
    // Runs after all groups are added, since a snapshot may set a parameter of any of them.
    for (const auto& [name, values] : entry.snapshots)
        for (const auto& [parameter, decibels] : values)
            if (!mixer->_parameters.count(parameter))
                context.fail(document.member("snapshots")->member(name)->member(parameter)->line,
                             "snapshot " + name + " sets " + parameter + ", which no group exposes");
    mixer->_snapshots = entry.snapshots;
    auto& live = LiveMixers();
    std::erase_if(live, [](const auto& weak) { return weak.expired(); });
    live.push_back(mixer);
    return mixer;
}

int AudioMixer::findGroup(std::string_view name) const {
    for (std::size_t i = 0; i < _groups.size(); ++i)
        if (_groups[i].name == name) return static_cast<int>(i);
    return kNoGroup;
}

float AudioMixer::groupDecibels(int group) const {
    float sum = 0;
    const float mix = blend();
    // Adding decibels multiplies gains: a group at -6 under a parent at -6 comes to -12, about a
    // quarter of the amplitude. The parameter lookup needs no check, because Parse registers each
    // name that it gives to a group. For kNoGroup the sum is 0, which is full level.
    for (int at = group; at != kNoGroup; at = _groups.at(static_cast<std::size_t>(at)).parent) {
        const Group& g = _groups[static_cast<std::size_t>(at)];
        sum += g.volume;
        for (const std::string& name : g.parameters) sum += _parameters.find(name)->second.current(mix);
    }
    return sum;
}

bool AudioMixer::setFloat(std::string_view parameter, float decibels) {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) return false;
    // The override sits beside the blend, which keeps moving underneath; once cleared, the
    // parameter shows wherever the blend has got to.
    it->second.set = decibels;
    return true;
}

bool AudioMixer::getFloat(std::string_view parameter, float& decibels) const {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) return false;
    decibels = it->second.current(blend());
    return true;
}

bool AudioMixer::clearFloat(std::string_view parameter) {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) return false;
    it->second.set.reset();
    return true;
}

bool AudioMixer::transitionTo(std::string_view snapshot, float seconds) {
    auto it = _snapshots.find(std::string(snapshot));
    if (it == _snapshots.end()) return false;
    // Read before the timers below are reset, since it measures progress through the blend that is
    // being replaced.
    const float mix = blend();
    for (auto& [name, parameter] : _parameters) {
        // Starting from the level reached so far avoids a jump: a blend from 0 to -6 that is half
        // done restarts at -3. Overrides from code play no part in this.
        parameter.from = parameter.from + (parameter.to - parameter.from) * mix;
        auto value = it->second.find(name);
        // A parameter that the snapshot leaves out heads back to its authored value instead of
        // keeping one from an earlier snapshot.
        parameter.to = value == it->second.end() ? parameter.authored : value->second;
    }
    _transitionLength = std::max(seconds, 0.0f);
    _transitionLeft = _transitionLength;
    // A zero or negative duration leaves advance nothing to finish, so the blend is settled here.
    if (_transitionLength == 0)
        for (auto& [name, parameter] : _parameters) parameter.from = parameter.to;
    return true;
}

void AudioMixer::advance(float seconds) {
    if (_transitionLeft <= 0) return;
    _transitionLeft = std::max(0.0f, _transitionLeft - seconds);
    // The clamp above yields exactly 0 at the end, so this comparison catches it. Until then the
    // mix follows from the time left: 1.5 of 2 seconds remaining gives 0.25.
    if (_transitionLeft == 0) {
        for (auto& [name, parameter] : _parameters) parameter.from = parameter.to;
        _transitionLength = 0;
    }
}

void AudioMixer::AdvanceAll(float seconds) {
    auto& live = LiveMixers();
    std::erase_if(live, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : live)
        if (auto mixer = weak.lock()) mixer->advance(seconds);
}

namespace detail {

std::pair<std::shared_ptr<AudioMixer>, std::string> LoadMixerPart(const FieldValue& value, FieldContext& context) {
    const std::string& text = value.asText();
    // The last colon separates the two, so the path may contain colons but the name may not:
    // "A:B:C" means C in the mixer A:B.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) context.fail(value.line, "expected MIXER:NAME, not '" + text + "'");
    Assets* assets = Assets::current();
    if (!assets) context.fail(value.line, "no asset folder to load a mixer from");
    auto mixer = assets->load<AudioMixer>(text.substr(0, colon));
    if (!mixer) context.fail(value.line, "no mixer '" + text.substr(0, colon) + "'");
    return {mixer, text.substr(colon + 1)};
}

std::string MixerPath(const std::shared_ptr<AudioMixer>& mixer) {
    Assets* assets = Assets::current();
    return assets ? assets->pathOf(mixer.get()) : std::string();
}

}  // namespace detail

void FieldTraits<AudioMixerGroup>::Load(AudioMixerGroup& v, const FieldValue& value, FieldContext& context) {
    // Cleared first, so that a null value, or a load that throws, leaves an empty reference.
    v = {};
    if (value.isNull()) return;
    auto [mixer, name] = detail::LoadMixerPart(value, context);
    const int group = mixer->findGroup(name);
    if (group == AudioMixer::kNoGroup) context.fail(value.line, "the mixer has no group '" + name + "'");
    // Keeping an index is enough, because groups are added only in Parse and their order never
    // changes afterwards.
    v = {mixer, group};
}

void FieldTraits<AudioMixerSnapshot>::Load(AudioMixerSnapshot& v, const FieldValue& value, FieldContext& context) {
    v = {};
    if (value.isNull()) return;
    auto [mixer, name] = detail::LoadMixerPart(value, context);
    if (!mixer->hasSnapshot(name)) context.fail(value.line, "the mixer has no snapshot '" + name + "'");
    v = {mixer, name};
}

namespace {
// The constant exists for its initializer, which registers the loader during static
// initialization; its value is not used.
[[maybe_unused]] const bool kRegistered = [] {
    Assets::registerLoader<AudioMixer>({".yaml"}, [](const std::filesystem::path& file, Assets& assets) {
        const std::string name = assets.folder().describe(file);
        return AudioMixer::Parse(ReadYamlFile(file, name), name);
    });
    return true;
}();
}  // namespace

}  // namespace engine
