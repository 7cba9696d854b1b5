/*
 * Components and settings that tests fill from fixture files and then inspect. In describe() a
 * type ties each key to one of its members, and the key, not the member's name, is what files and
 * overrides must use. TestWake also notes the state it finds on waking, so that a test can check
 * it afterwards.
 */
#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

/// The asset folder of the engine's tests.
inline std::filesystem::path FixtureFolder() { return std::filesystem::path(TREADLINE_SOURCE_DIR) / "tests/engine/fixtures"; }

class TestLabel final : public Component {
public:
    void describe(Fields& fields) override {
        fields.add("text", text);
        fields.add("size", size);
    }
    std::string text;
    int size = 12;
};

class TestCountdown final : public Component {
public:
    void describe(Fields& fields) override {
        fields.add("label", label);
        fields.add("leadTextId", leadTextId);
        fields.add("seconds", seconds);
        fields.add("extras", extras);
    }
    // Written in a template as $ and a path, and set to the label found there in the same
    // instance.
    Ref<TestLabel> label;
    std::vector<Ref<TestLabel>> extras;
    std::string leadTextId;
    int seconds = 0;
};

/// Writes "object.awake" into a shared journal, noting whether its link was already set and which scene was active.
class TestWake final : public Component {
public:
    void describe(Fields& fields) override { fields.add("peer", peer); }
    Ref<GameObject> peer;
    bool peerSetAtAwake = false;
    // No scene has this index, so a component that never woke differs from one that woke in scene
    // 0.
    int activeSceneAtAwake = -100;
    static std::vector<std::string>& journal();

protected:
    void awake() override;
    void onDestroy() override;
};

struct CaptureSettings {
    int winScore = 0;
    int killScore = 0;
    void describe(Fields& fields) {
        fields.add("winScore", winScore);
        fields.add("killScore", killScore);
    }
};

class TestSettings final : public SettingsAsset {
public:
    void describe(Fields& fields) override {
        fields.add("appVersion", appVersion);
        fields.add("appVersionCode", appVersionCode);
        fields.add("Production", production);
        fields.add("capture", capture);
        fields.add("loader", loader);
    }
    // Unlike the version in the fixtures, so a value that was read can be told from the default.
    std::string appVersion = "0.0.0";
    std::string appVersionCode;
    bool production = false;
    CaptureSettings capture;
    // Points to the template that Assets also hands out, so no copy is made.
    std::shared_ptr<Template> loader;
};

}  // namespace engine::testing
