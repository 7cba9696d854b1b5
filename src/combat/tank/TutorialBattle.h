#pragma once

namespace data {
struct DataContext;
}
namespace services {
class ITutorialService;
}

namespace combat {

/// Which battle of the tutorial is being fought, for the handicaps that bots and abilities take in it.
enum class TutorialBattle {
    None,   ///< the tutorial does not run
    First,  ///< the player has finished no tutorial battle yet
    Later,
};

/// The tutorial battle of the match: none without a tutorial service or while the tutorial is off; the first while
/// the player's record counts no tutorial battle (and when there is no record to ask).
TutorialBattle CurrentTutorialBattle(const services::ITutorialService* tutorial, const data::DataContext* data);

}  // namespace combat
