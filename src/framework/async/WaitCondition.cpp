#include "framework/async/WaitCondition.h"

namespace framework {

engine::Wait WaitOn(std::shared_ptr<WaitCondition> condition) {
    return engine::whileTrue([condition = std::move(condition)] { return condition->keepWaiting(); });
}

}  // namespace framework
