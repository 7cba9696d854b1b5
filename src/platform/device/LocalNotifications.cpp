/*
 * Keeps a list of timed reminders in memory and mirrors it to a JSON file, from which the
 * constructor fills it again. Scheduling and cancelling change the list and then rewrite the whole
 * file. Nothing fires by itself: the owner has to call poll(), which compares due times with the
 * injected clock and hands over what has come due. The default way to show a reminder starts an
 * external program and does not wait for it.
 */
#include "platform/device/LocalNotifications.h"

#include "engine/core/Log.h"
#include "platform/device/Files.h"

#include <spawn.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

extern char** environ;

namespace platform {

LocalNotifications::LocalNotifications(std::filesystem::path file, Clock clock, Desktop desktop)
    : _file(std::move(file)), _clock(std::move(clock)), _desktop(desktop ? std::move(desktop) : Desktop(ShowOnDesktop)) {
    const auto text = ReadWholeFile(_file);
    if (!text) return;
    // With exceptions off, damaged text parses to a discarded value. That is no array, so the list
    // simply starts empty.
    const auto stored = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!stored.is_array()) return;
    for (const auto& entry : stored) {
        if (!entry.is_object()) continue;
        LocalNotification n;
        n.id = entry.value("id", 0);
        n.dueAt = entry.value("dueAt", std::int64_t{0});
        n.title = entry.value("title", "");
        n.message = entry.value("message", "");
        n.smallIcon = entry.value("smallIcon", "");
        n.colour = entry.value("colour", "");
        _pending.push_back(std::move(n));
    }
}

void LocalNotifications::send(int id, std::int64_t delaySeconds, std::string title, std::string message, std::string smallIcon,
                              std::string colour) {
    // Removing first keeps one entry per id: sending id 7 twice leaves just the second, with its
    // new due time.
    std::erase_if(_pending, [id](const auto& n) { return n.id == id; });
    _pending.push_back({id, _clock() + std::max<std::int64_t>(0, delaySeconds), std::move(title), std::move(message),
                        std::move(smallIcon), std::move(colour)});
    save();
}

void LocalNotifications::cancel(int id) {
    if (std::erase_if(_pending, [id](const auto& n) { return n.id == id; })) save();
}

void LocalNotifications::cancelAll() {
    if (_pending.empty()) return;
    _pending.clear();
    save();
}

void LocalNotifications::poll() {
    const std::int64_t now = _clock();
    std::vector<LocalNotification> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->dueAt <= now) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return;
    // The shortened list is written before anything is shown, so a crash while showing cannot
    // bring the same reminders back at the next start. `due` is a separate list, so a handler may
    // schedule or cancel without disturbing the loop below.
    save();
    for (const auto& notification : due) _desktop(notification);
}

void LocalNotifications::save() const {
    nlohmann::ordered_json stored = nlohmann::ordered_json::array();
    for (const auto& n : _pending)
        stored.push_back({{"id", n.id},
                          {"dueAt", n.dueAt},
                          {"title", n.title},
                          {"message", n.message},
                          {"smallIcon", n.smallIcon},
                          {"colour", n.colour}});
    // dump() throws on text that is not valid UTF-8, so it belongs inside the try too. After a
    // failure the list in memory stands, and the next save writes all of it again.
    try {
        WriteFileAtomically(_file, stored.dump(2));
    } catch (const std::exception& error) {
        engine::Log::error("LocalNotifications: {}", error.what());
    }
}

void LocalNotifications::ShowOnDesktop(const LocalNotification& notification) {
    std::vector<std::string> words = {"notify-send", "--app-name=Treadline"};
    if (!notification.smallIcon.empty()) words.push_back("--icon=" + notification.smallIcon);
    words.push_back(notification.title.empty() ? "Treadline" : notification.title);
    words.push_back(notification.message);
    std::vector<char*> argv;
    // These pointers lead into the strings of `words`, so `words` must not change from here until
    // the spawn.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "notify-send", nullptr, nullptr, argv.data(), environ) != 0) {
        engine::Log::info("LocalNotifications: no desktop notification tool; \"{}\" not shown", notification.title);
        return;
    }
    // A child that has ended stays a zombie until someone waits for it; the detached thread does
    // so without holding up the caller.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace platform
