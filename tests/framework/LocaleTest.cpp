/*
 * Checks the texts of the game from two sides. The first group of tests runs the locale service on
 * fixture tables with a preferences file of its own, and covers how a language is chosen and
 * stored, how a new table is laid over the old texts and how labels follow a change. The second
 * group reads the shipped tables straight from disk, without the service, and checks that the
 * languages agree on ids and placeholders and that the shipped fonts can draw each text.
 */
#include "engine/assets/Assets.h"
#include "engine/canvas/FontLibrary.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/TextLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/core/App.h"
#include "framework/locale/LocaleConst.h"
#include "framework/locale/LocaleItem.h"
#include "framework/locale/LocaleService.h"
#include "platform/device/Preferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace framework {
namespace {

class Locale : public ::testing::Test {
protected:
    Locale() {
        engine::World::setCurrent(&world);
        engine::Assets::setCurrent(&assets);
        std::filesystem::remove(prefsFile);
    }
    // This body runs before the members are destroyed, so neither current pointer is left aimed at
    // a dead world or asset store.
    ~Locale() override {
        engine::Assets::setCurrent(nullptr);
        engine::World::setCurrent(nullptr);
        std::filesystem::remove(prefsFile);
    }

    /// The service as the data subsystem starts it, on a device in `systemLanguage`.
    LocaleService& start(std::string systemLanguage) {
        engine::GameObject& app = world.createObject("App");
        LocaleService& service = app.addComponent<LocaleService>();
        // Preferences and device language are the two inputs of the choice of language, so both
        // are in place before the service is started.
        service.setPreferences(&preferences);
        // The lambda holds its own copy of the string, so the service may call it long after this
        // method has returned.
        service.setSystemLanguage([systemLanguage] { return systemLanguage; });
        service.initialize(&App::SharedNotificationDispatcher());
        service.Run();
        return service;
    }
    /// A label with a translating component, bound to the service by injection.
    template <class Item>
    engine::Label& label(ILocaleService& service, std::string id, Item** item = nullptr) {
        engine::GameObject& o = world.createObject("Label");
        // Kept inactive until the id and the service are set, because the translator would
        // otherwise wake without them. The text "authored" lets a test see whether the translator
        // wrote to the label at all.
        o.setActive(false);
        o.addComponent<engine::RectTransform>();
        engine::Label& text = o.addComponent<engine::Label>();
        text.setText("authored");
        Item& translator = o.addComponent<Item>();
        // The two component types name their id field differently. The choice is made at compile
        // time, so the branch that names a field the type lacks is never compiled.
        if constexpr (std::is_same_v<Item, LocaleItem>)
            translator.LocaleId = std::move(id);
        else
            translator.StringId = std::move(id);
        // Each injection point gets the locale service, so this helper suits only components that
        // ask for nothing else.
        for (InjectionPoint* point : translator.injectionPoints()) point->assign(&service);
        o.setActive(true);
        if (item) *item = &translator;
        return text;
    }

    // One file per test: the tests may run side by side.
    const std::filesystem::path prefsFile =
        std::filesystem::path(TREADLINE_BINARY_DIR) /
        (std::string("locale-prefs-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    engine::World world;
    engine::Assets assets{TREADLINE_SOURCE_DIR "/tests/framework/fixtures"};
    // Declared after prefsFile, because members are initialised in order of declaration and this
    // one reads the path.
    platform::Preferences preferences{prefsFile};
};

TEST_F(Locale, TheFirstStartTakesTheDevicesLanguageWhenTheGameHasIt) {
    // German is a language the game has and is taken as it is; Japanese, which it lacks, and a
    // device that reports no language both end up with English.
    for (auto [device, chosen, yes] :
         {std::tuple{"German", "German", "Ja"}, {"Japanese", "English", "Yes"}, {"", "English", "Yes"}}) {
        // The round before stored its choice, and a stored choice would win over the device's
        // language.
        preferences.deleteKey("Language");
        ILocaleService& service = start(device);
        EXPECT_EQ(service.CurrentLanguage(), chosen) << device;
        EXPECT_EQ(preferences.getString("Language"), chosen) << device;
        EXPECT_EQ(service.GetString("ids_yes"), yes) << device;
    }
}

TEST_F(Locale, AStoredChoiceWinsAndAChoiceIsStoredAndLoadsItsOwnTable) {
    preferences.setString("Language", "Portuguese(BR)");
    ILocaleService& service = start("German");
    // "Sim" comes from the stored Portuguese; the device's German would have given "Ja".
    EXPECT_EQ(service.GetString("ids_yes"), "Sim");
    service.SetLanguage("German");
    // A second Preferences object reads the file anew, which proves that the choice has reached
    // the disk and not just the memory of the first one.
    EXPECT_EQ(platform::Preferences(prefsFile).getString("Language"), "German") << "kept across restarts";
    service.SetLanguage("Klingon");
    EXPECT_EQ(service.GetString("ids_yes"), "Yes") << "an unknown name loads the English table";
    // The name is kept as it was asked for, even though the texts now come from the English table.
    EXPECT_EQ(service.CurrentLanguage(), "Klingon");
}

TEST_F(Locale, AnIdMissingFromTheNewTableKeepsTheTextOfTheOldOne) {
    ILocaleService& service = start("English");
    service.SetLanguage("German");
    EXPECT_EQ(service.GetString("ids_yes"), "Ja");
    // A new table is laid over the texts already loaded instead of replacing them. An id that both
    // tables have changes to German, one that only English has keeps its English text, and one
    // that no table ever had gives an empty string.
    EXPECT_EQ(service.GetString("ids_only_english"), "Only in English");
    EXPECT_EQ(service.GetString("ids_never_loaded"), "");
    EXPECT_EQ(service.GetString("ids_blank"), " ") << "an entry without a text is blank, not its id";
}

TEST_F(Locale, AreaTablesBesideTheMainOneAddTheirTextsInTheirLanguage) {
    ILocaleService& service = start("English");
    EXPECT_EQ(service.GetString("ids_area_only"), "From an area");
    service.SetLanguage("German");
    EXPECT_EQ(service.GetString("ids_area_only"), "Aus einem Bereich");
    EXPECT_EQ(service.GetString("ids_yes"), "Ja") << "the main table still loads";
}

TEST_F(Locale, ABrokenTableLeavesTheTextsAsTheyWere) {
    ILocaleService& service = start("German");
    // A language whose table cannot be loaded leaves the old texts in place. An unknown name
    // behaves differently: it brings in the English table.
    service.SetLanguage("Turkish");
    EXPECT_EQ(service.GetString("ids_yes"), "Ja");
    service.SetLanguage("Thai");  // no table at all
    EXPECT_EQ(service.GetString("ids_yes"), "Ja");
}

TEST_F(Locale, TextArraysSplitAtEveryDelimiter) {
    ILocaleService& service = start("English");
    EXPECT_EQ(service.GetStringArray("ids_list", ';'), (std::vector<std::string>{"a", "b", "c"}));
    // An unknown id has an empty text, and splitting that gives a list with one empty string, not
    // an empty list.
    EXPECT_EQ(service.GetStringArray("ids_unknown", ';'), (std::vector<std::string>{""}));
}

TEST_F(Locale, LabelsFollowTheLanguageOnlyWhenTheyAskTo) {
    LocaleService& service = start("English");
    LocaleItem* once = nullptr;
    // LocaleItem translates its label once, when it wakes, and ignores later changes.
    // LocalizedItem keeps following the language, so the two differ only after SetLanguage below.
    engine::Label& fixed = label<LocaleItem>(service, "ids_yes", &once);
    engine::Label& unknownOnce = label<LocaleItem>(service, "ids_new");
    engine::Label& following = label<LocalizedItem>(service, "ids_yes");
    engine::Label& pending = label<LocalizedItem>(service, "ids_new");
    EXPECT_EQ(fixed.text(), "Yes");
    EXPECT_EQ(unknownOnce.text(), "authored") << "an unknown id leaves the label alone";
    EXPECT_EQ(pending.text(), "ids_new") << "shows its id until a table has it";

    engine::Label& bound = label<LocalizedItem>(service, "");
    // Counts how often the bound function runs: once when it is bound, giving "Yes 1", and once
    // for the change of language, giving "Ja 2".
    int calls = 0;
    service.AddLoacalizedFieldAction(bound, [&] { return service.GetString("ids_yes") + " " + std::to_string(++calls); });
    EXPECT_EQ(bound.text(), "Yes 1");
    engine::Label& gone = label<LocalizedItem>(service, "");
    service.AddLoacalizedFieldAction(gone, [] { return std::string("x"); });
    gone.gameObject().destroy();
    // Lets the destruction take effect, so that the label is really gone before the language
    // changes.
    world.frame(0.01, false);

    service.SetLanguage("German");
    EXPECT_EQ(fixed.text(), "Yes");
    EXPECT_EQ(following.text(), "Ja");
    EXPECT_EQ(pending.text(), "Neu");
    EXPECT_EQ(bound.text(), "Ja 2");
    // Two labels were bound and one was destroyed, so a single binding is left.
    EXPECT_EQ(service.boundLabelCount(), 1u) << "a destroyed label is dropped";
}

/// The game's own tables, which every label and message of the game reads.
class Tables : public ::testing::Test {
protected:
    // Merges a language's main table with the table of the same name in each subfolder: for DE,
    // text_DE.json in the folder itself and in each area. An id may occur once in all of them
    // together; a repeated one fails the test and the first text is kept. A missing file also
    // fails the test but is skipped, so the other files are still read.
    static std::map<std::string, std::string> Read(const std::string& code) {
        const std::filesystem::path folder = std::filesystem::path(TREADLINE_SOURCE_DIR) / "assets/localization";
        const std::string name = "text_" + code + ".json";
        std::vector<std::filesystem::path> files{folder / name};
        for (const auto& area : std::filesystem::directory_iterator(folder))
            if (area.is_directory()) files.push_back(area.path() / name);
        std::map<std::string, std::string> texts;
        for (const std::filesystem::path& file : files) {
            std::ifstream in(file);
            EXPECT_TRUE(in) << file;
            if (!in) continue;
            for (const auto& entry : nlohmann::json::parse(in))
                EXPECT_TRUE(texts.emplace(entry.at("id"), entry.at("text")).second) << file << " repeats " << entry["id"];
        }
        return texts;
    }
    // Collects placeholders such as {0} or {1:00}, format included, so {0} and {0:00} count as
    // different. The multiset ignores order but not number: "{0} of {1}" matches "{1}: {0}", while
    // "{0} {0}" does not match "{0}".
    static std::multiset<std::string> Placeholders(const std::string& text) {
        static const std::regex placeholder(R"(\{\d+(:[^}]*)?\})");
        std::multiset<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
            found.insert(it->str());
        return found;
    }
    /// Every id named by the interface's templates and settings.
    static std::set<std::string> IdsInAssets() {
        std::set<std::string> ids;
        // The leading \b stops a match from starting inside a longer word: since an underscore is
        // a word character, nothing is found in my_ids_x.
        static const std::regex id(R"(\bids_[a-z0-9_]+)");
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(TREADLINE_SOURCE_DIR) / "assets")) {
            // Files are searched as plain text and not parsed, so an id in a YAML comment counts
            // as named too.
            if (entry.path().extension() != ".yaml") continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it)
                ids.insert(it->str());
        }
        return ids;
    }
};

TEST_F(Tables, AllTenHoldTheSameIdsAndPlaceholdersAndEveryIdTheGameNames) {
    const auto english = Read("EN");
    for (const char* id : LocaleConst::All) EXPECT_TRUE(english.contains(id)) << id;
    for (const std::string& id : IdsInAssets()) EXPECT_TRUE(english.contains(id)) << id;
    for (const char* code : {"RU", "DE", "ES", "FR", "ES(LATAM)", "PT", "PT(BR)", "TR", "TH"}) {
        const auto texts = Read(code);
        // The equal count and the lookup of each English id below together prove that both tables
        // hold the same ids; the lookup alone would let an extra id in a translation pass.
        EXPECT_EQ(texts.size(), english.size()) << code;
        for (const auto& [id, text] : english) {
            auto it = texts.find(id);
            // Ends the whole test at the first missing id, because the lines below read through
            // the iterator.
            ASSERT_NE(it, texts.end()) << code << " lacks " << id;
            EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << code << " " << id;
            EXPECT_FALSE(it->second.empty()) << code << " " << id;
        }
    }
}

TEST_F(Tables, EveryTextOfEveryLanguageIsDrawnWithTheShippedFonts) {
    // Must come before the first layout. The library is shared by the process, so the folder stays
    // registered after this test.
    engine::FontLibrary::shared().addSearchFolder(std::filesystem::path(TREADLINE_SOURCE_DIR) / "assets/Fonts");
    for (const char* code : {"EN", "RU", "DE", "ES", "FR", "ES(LATAM)", "PT", "PT(BR)", "TR", "TH"}) {
        for (const auto& [id, text] : Read(code)) {
            // as a body text and as a heading or a button: bold capitals
            for (const bool heading : {false, true}) {
                // The heading form is checked separately because capitals turn letters into other
                // characters, which a font may lack even when it has the small ones.
                engine::TextSettings settings;
                settings.text = text;
                settings.bold = heading;
                settings.capitals = heading;
                const engine::TextBlock block = engine::LayOutText(settings);
                // Glyph index 0 is by convention the glyph a font shows for a character it does
                // not have, so each one counted here is a character without a drawing.
                const auto missing = std::count_if(block.glyphs.begin(), block.glyphs.end(),
                                                   [](const engine::PlacedGlyph& g) { return g.index == 0; });
                EXPECT_EQ(missing, 0) << code << " " << id << (heading ? " (heading)" : "") << ": " << text;
            }
        }
    }
}

}  // namespace
}  // namespace framework
