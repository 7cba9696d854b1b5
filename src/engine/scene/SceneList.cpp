#include "engine/scene/SceneList.h"

namespace engine {

TL_SETTINGS(SceneList);

}  // namespace engine
