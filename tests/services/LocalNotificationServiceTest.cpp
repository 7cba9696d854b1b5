/*
 * Checks how the notification service turns a kind and a delay into a scheduled entry, taking icon
 * colour and text ids from a settings table and the words from the locale service. The fixture
 * binds a real scheduler that stores its entries in a temporary file and reads the time from a
 * plain variable, so due times can be compared exactly. The last test opens a second scheduler on
 * the same file with a later clock, to show what remains after the game has quit.
 */
#include "ServicesFixture.h"
#include "platform/PlatformFixture.h"

#include "services/notifications/LocalNotificationService.h"

#include <map>

namespace services::testing {
namespace {

using T = data::LocalNotificationType;

/// The texts of the player's language, from a table of the test's own.
class Texts final : public framework::ILocaleService {
public:
    const std::string& CurrentLanguage() const override { return language; }
    void setCurrentLanguage(std::string name) override { language = std::move(name); }
    const framework::LanguageList& AvailableLanguages() const override { return languages; }
    void SetLanguage(const std::string& name, const std::function<void()>& callback) override {
        language = name;
        // Runs the callback before returning; the check is needed because calling an empty
        // std::function throws.
        if (callback) callback();
    }
    void SetLocale(framework::LocaleVO) override {}
    void SetString(const std::string& id, std::string text) override { texts[id] = std::move(text); }
    void ApplyLocale(framework::LocaleItem&, const std::string&) override {}
    std::string GetString(const std::string& id) const override {
        const auto found = texts.find(id);
        // An unknown id yields an empty text instead of an error, which the case with the missing
        // title relies on.
        return found == texts.end() ? std::string() : found->second;
    }
    std::vector<std::string> GetStringArray(const std::string&, char) const override { return {}; }
    void AddLoacalizedFieldAction(engine::Label&, std::function<std::string()>) override {}

    std::string language = "English";
    framework::LanguageList languages;
    std::map<std::string, std::string> texts{{"notify_free_chest_title", "Free chest"},
                                             {"notify_free_chest", "Your free chest is ready!"},
                                             {"notify_come_back_title", "Your tank waits"},
                                             {"notify_come_back", "Come back to battle"}};
};

// Covers three cases: a complete entry, one that shares its message with another, and one whose
// title id is absent from the texts. KeyBankFull is left out on purpose of the table, so that a
// kind without an entry can be tried.
data::GameSettings Tuning() {
    data::GameSettings settings;
    settings.LocalNotifications = {
        {T::FreeChestReady, "notify_free_chest_title", "notify_free_chest", {1, 0.5f, 0, 1}},
        {T::NextDayLaunch24, "notify_come_back_title", "notify_come_back", {0, 0, 1, 1}},
        {T::NextDayLaunch48, "notify_missing_title", "notify_come_back", {0, 0, 1, 1}},
    };
    return settings;
}

class LocalNotificationServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& map = scene.injections;
        map.bind<platform::LocalNotifications>(&scheduler);
        map.bind<data::GameSettings>(&tuning);
        map.bind<framework::ILocaleService>(&texts);
        service = &scene.object.addComponent<LocalNotificationService>();
        service->injectFrom(map);
    }
    // Keeps the scheduler's order, so the comparisons in the tests check order as well as content.
    std::vector<int> PendingIds() const {
        std::vector<int> ids;
        for (const auto& n : scheduler.pending()) ids.push_back(n.id);
        return ids;
    }

    platform::testing::TempFolder folder;
    // The scheduler reads this through a lambda on each call of its clock. Like the folder and the
    // shown list, it stands before the scheduler, which takes all three into its initialiser.
    std::int64_t now = 1'000'000;
    std::vector<platform::LocalNotification> shown;
    platform::LocalNotifications scheduler{folder.path() / "notifications.json", [this] { return now; },
                                           [this](const auto& n) { shown.push_back(n); }};
    data::GameSettings tuning = Tuning();
    Texts texts;
    ServiceWorld scene;
    LocalNotificationService* service = nullptr;
};

TEST_F(LocalNotificationServiceTest, AKindIsScheduledOnceWithItsTextsColourAndBell) {
    service->AddNotification(T::FreeChestReady, 3600, "");
    service->AddNotification(T::FreeChestReady, 600, "");
    ASSERT_EQ(scheduler.pending().size(), 1u) << "the second replaces the first";
    // Refers into the scheduler's list, so everything read through it comes before the next
    // notification is added.
    const auto& n = scheduler.pending().front();
    EXPECT_EQ(n.id, 2);
    // Due at 1,000,600: the delay of 600 from the second call counts, not the 3600 of the first.
    EXPECT_EQ(n.dueAt, now + 600);
    EXPECT_EQ(n.title, "Free chest");
    EXPECT_EQ(n.message, "Your free chest is ready!");
    // The table's 1, 0.5, 0 becomes FF, 80, 00, as half of 255 is 127.5 and rounds up to 128. Only
    // the first seven characters are compared, so anything after the blue part is left unchecked.
    EXPECT_EQ(n.colour.substr(0, 7), "#FF8000");
    EXPECT_EQ(n.smallIcon, LocalNotificationService::kBellIcon);

    service->AddNotification(T::KeyBankFull, 60, "");
    EXPECT_EQ(PendingIds(), std::vector<int>{2}) << "a kind without an entry schedules nothing";
    service->AddNotification(T::NextDayLaunch48, 48 * 3600.0, "");
    // The new entry is expected at the back, behind the chest notification that is still pending.
    EXPECT_EQ(scheduler.pending().back().title, "") << "an unknown text id gives an empty title";
    EXPECT_EQ(scheduler.pending().back().message, "Come back to battle");
}

TEST_F(LocalNotificationServiceTest, PauseSchedulesResumeCancelsAndTheRemindersOutliveTheGame) {
    auto pause = [&] {
        // Clearing first makes each pause start from an empty list, whatever an earlier one left
        // behind.
        service->CancelAllLocalNotification();
        service->AddNotification(T::FreeChestReady, 2 * 3600.0, "");
        service->AddNotification(T::NextDayLaunch24, 24 * 3600.0, "");
        service->AddNotification(T::NextDayLaunch48, 48 * 3600.0, "");
    };
    pause();
    EXPECT_EQ(PendingIds(), (std::vector<int>{2, 5, 6}));
    service->CancelAllLocalNotification();  // resume
    EXPECT_TRUE(scheduler.pending().empty());
    pause();
    // Removes a single kind; the two reminders must stay, since the next step reads them back from
    // the file.
    service->RemoveNotification(T::FreeChestReady);
    EXPECT_EQ(PendingIds(), (std::vector<int>{5, 6}));

    // The game quits: the device keeps them and shows them when they are due.
    platform::LocalNotifications device{folder.path() / "notifications.json", [this] { return now + 24 * 3600; },
                                        [this](const auto& n) { shown.push_back(n); }};
    // The new scheduler was never given these entries, so finding two shows that they were loaded
    // from the file.
    ASSERT_EQ(device.pending().size(), 2u);
    device.poll();
    // The device's clock stands at 1,086,400, exactly when the 24-hour reminder is due, so
    // reaching the due time is enough to show it. The 48-hour one is due at 1,172,800 and has to
    // wait.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().id, 5);
}

}  // namespace
}  // namespace services::testing
