#include "framework/startup/TipsSettings.h"

#include "framework/util/MyRandom.h"

namespace framework {

TL_SETTINGS(TipsSettings);

std::string TipsSettings::GetRandomTip() const {
    // No tips is a gap in the settings, not a reason to stop start-up: show none.
    if (TipsList.empty()) return {};
    return TipsList[static_cast<std::size_t>(URandom::global().Range(0, static_cast<int>(TipsList.size())))].Text;
}

}  // namespace framework
