#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

/// One reminder as the scheduler keeps it.
struct LocalNotification {
    int id = 0;
    std::int64_t dueAt = 0;  ///< UTC Unix seconds.
    std::string title;
    std::string message;
    std::string smallIcon;
    std::string colour;  ///< "#RRGGBB" or "#RRGGBBAA".
};

/// The device's reminders. Pending ones are kept in a readable JSON file, so they outlive the game; while the game
/// runs, poll() hands each due one to the desktop.
class LocalNotifications final {
public:
    using Clock = std::function<std::int64_t()>;
    using Desktop = std::function<void(const LocalNotification&)>;

    /// `desktop` shows a due notification; the default passes it to the desktop's notification tool.
    LocalNotifications(std::filesystem::path file, Clock clock, Desktop desktop = {});

    /// Schedules `delaySeconds` from now (0 or less: due at once), replacing a pending one with the same id.
    void send(int id, std::int64_t delaySeconds, std::string title, std::string message, std::string smallIcon,
              std::string colour);
    void cancel(int id);
    void cancelAll();
    const std::vector<LocalNotification>& pending() const { return _pending; }

    /// Shows and drops the notifications that are due.
    void poll();

    /// Shows a notification with the desktop's notification tool, started without a shell.
    static void ShowOnDesktop(const LocalNotification& notification);

private:
    void save() const;

    std::filesystem::path _file;
    Clock _clock;
    Desktop _desktop;
    std::vector<LocalNotification> _pending;
};

}  // namespace platform
