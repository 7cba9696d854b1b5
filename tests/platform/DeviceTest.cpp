/*
 * Checks the device services on a real file system, each test in its own temporary folder. A
 * restart is played by opening a second object on the same file, and a crash by forking a child
 * and killing it. Notifications run on a clock and a display function supplied by the test, so no
 * test waits for a delay to pass.
 */
#include "PlatformFixture.h"

#include "platform/device/Files.h"
#include "platform/device/LocalNotifications.h"
#include "platform/device/Preferences.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

namespace platform::testing {
namespace {

TEST(Files, AtomicReplacementLeavesOnlyTheNewFile) {
    TempFolder folder;
    const auto path = folder.path() / "options.json";
    WriteFileAtomically(path, "old");
    WriteFileAtomically(path, "new");
    EXPECT_EQ(ReadWholeFile(path), "new");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1) << "no temporary file stays behind";
    // The parent folder does not exist; the write throws rather than creating it.
    EXPECT_THROW(WriteFileAtomically(folder.path() / "missing" / "x", "bytes"), std::runtime_error);
}

TEST(Files, EachDataFolderHasItsOwnStableOwnerOnlyDeviceId) {
    TempFolder one;
    TempFolder two;
    const std::string first = LoadOrMakeDeviceId(one.path());
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(LoadOrMakeDeviceId(one.path()), first);
    EXPECT_NE(LoadOrMakeDeviceId(two.path()), first);
    struct stat info{};
    ASSERT_EQ(stat((one.path() / "device-id").c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(Files, OneGameAtATimeHoldsADataFolderUntilItEndsHoweverItEnds) {
    TempFolder folder;
    {
        DataFolderLock first(folder.path());
        try {
            // The second lock is refused even inside one process. A lock that belongs to the
            // process, such as an fcntl record lock, would let it through.
            DataFolderLock second(folder.path());
            // FAIL returns from the test instead of throwing, so the catch below cannot swallow
            // it.
            FAIL() << "a second game took a held folder";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(folder.path().string()), std::string::npos) << error.what();
        }
    }
    // The lock lives only for this statement, so the folder is free again for the child below.
    EXPECT_NO_THROW(DataFolderLock again(folder.path()));
    // A game killed outright lets go of the folder too.
    int ready[2];
    // The child writes one byte once it holds the lock, and the parent blocks on reading it.
    // Without this the parent could try the folder before the child has taken it.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock held(folder.path());
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        // Keeps the lock held until the signal comes. SIGKILL cannot be caught, so the lock's
        // destructor never runs and the system has to let go of the folder.
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_THROW(DataFolderLock busy(folder.path()), std::runtime_error);
    kill(child, SIGKILL);
    // Waits until the child has really ended, as kill only sends the signal; trying the folder at
    // once could still find it held.
    waitpid(child, nullptr, 0);
    EXPECT_NO_THROW(DataFolderLock after(folder.path()));
    close(ready[0]);
    close(ready[1]);
}

TEST(Files, DataFoldersFollowTheDataOptionOrXdg) {
    TempFolder folder;
    const auto given = DataFolders::Resolve(folder.path() / "player2");
    EXPECT_EQ(given.data, folder.path() / "player2");
    EXPECT_TRUE(std::filesystem::is_directory(given.cache));
    setenv("XDG_DATA_HOME", (folder.path() / "xdg-data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder.path() / "xdg-cache").c_str(), 1);
    const auto xdg = DataFolders::Resolve();
    EXPECT_EQ(xdg.data, folder.path() / "xdg-data" / "treadline");
    EXPECT_EQ(xdg.cache, folder.path() / "xdg-cache" / "treadline");
    // The variables belong to the whole process; left set, they would point later tests at a
    // folder that has been removed.
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
}

TEST(Files, OpeningAnAddressPassesItAsOneArgumentWithoutAShell) {
    TempFolder folder;
    const auto opener = folder.path() / "opener";
    const auto seen = folder.path() / "seen";
    // A small script takes the place of the desktop's opener and writes down its argument count
    // and first argument, so one whole address gives "1|" and the address.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << seen.string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // The space, the semicolon and $(...) would be split or run by a shell; passed directly they
    // arrive unchanged.
    const std::string address = "https://store.example/app?id=1&x=$(touch pwned); echo";
    ASSERT_TRUE(OpenAddress(address, opener.string()));
    // The opener runs on its own, and the shell creates the file before printf fills it, so its
    // size has to be awaited too.
    ASSERT_TRUE(PollUntil([] {}, [&] { return std::filesystem::exists(seen) && std::filesystem::file_size(seen) > 0; }));
    EXPECT_EQ(ReadWholeFile(seen), "1|" + address);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned"));
    // Refused are schemes other than web ones, an address with a line break, and text with a
    // leading dash, which an opener could read as an option.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "https://a.example/\nrm", "-h"})
        EXPECT_FALSE(OpenAddress(refused, opener.string())) << refused;
}

TEST(PreferencesTest, EveryWriteOutlivesTheProcessWithItsType) {
    TempFolder folder;
    const auto file = folder.path() / "prefs.json";
    {
        Preferences prefs(file);
        EXPECT_FALSE(prefs.hasKey("AdditionalFreeCaseTimeKey"));
        // Larger than 2147483647, so it survives only if integers are kept in more than 32 signed
        // bits.
        prefs.setInt("AdditionalFreeCaseTimeKey", 4102444800LL);
        prefs.setString("language", "th");
        prefs.setInt("gone", 1);
        prefs.deleteKey("gone");
    }
    Preferences again(file);
    EXPECT_EQ(again.getInt("AdditionalFreeCaseTimeKey"), 4102444800LL);
    EXPECT_EQ(again.getString("language"), "th");
    EXPECT_FALSE(again.hasKey("gone"));
    EXPECT_EQ(again.getInt("language", -1), -1) << "a text is no integer";
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before it is read. Such a file counts as having no keys and does not throw.
    std::ofstream(file) << "{ not json";
    EXPECT_FALSE(Preferences(file).hasKey("language"));
}

TEST(Notifications, SameIdReplacesAndPendingOnesSurviveARestart) {
    TempFolder folder;
    const auto file = folder.path() / "notifications.json";
    std::int64_t now = 1000;
    std::vector<std::string> shown;
    auto desktop = [&](const LocalNotification& n) { shown.push_back(n.title); };
    {
        // The clock reads `now` by reference, so changing the variable moves time for this object
        // and for the one opened after it.
        LocalNotifications notes(file, [&] { return now; }, desktop);
        notes.send(5, 3600, "Come back", "24 h", "bell", "#FFAA00");
        notes.send(5, 7200, "Come back!", "replaced", "bell", "#FFAA00");
        notes.send(2, -5, "Chest ready", "now", "bell", "#00FF00");
        notes.send(7, 60, "Keys", "full", "bell", "#0000FF");
        notes.cancel(7);
        // Four sends leave two: the second send with id 5 replaced the first, and id 7 was
        // cancelled.
        ASSERT_EQ(notes.pending().size(), 2u);
    }
    LocalNotifications notes(file, [&] { return now; }, desktop);
    ASSERT_EQ(notes.pending().size(), 2u);
    notes.poll();
    EXPECT_EQ(shown, (std::vector<std::string>{"Chest ready"})) << "a negative delay is due at once";
    // The replaced notification is due at 1000 + 7200 = 8200. This step reaches 8199 and shows
    // nothing; the next second brings it up.
    now += 7199;
    notes.poll();
    EXPECT_EQ(shown.size(), 1u);
    now += 1;
    notes.poll();
    EXPECT_EQ(shown, (std::vector<std::string>{"Chest ready", "Come back!"}));
    notes.send(6, 10, "a", "b", "bell", "#FFFFFF");
    notes.cancelAll();
    // Reads the file through a new object, so cancelAll has to have cleared what is stored and not
    // just the list in memory.
    EXPECT_TRUE(LocalNotifications(file, [&] { return now; }, desktop).pending().empty());
}

}  // namespace
}  // namespace platform::testing
