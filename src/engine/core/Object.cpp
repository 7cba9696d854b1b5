/*
 * Numbers objects from 1 upward and gives each a shared life record, cleared on destruction so
 * that references outliving the object read as empty.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
std::int64_t NextInstanceId() {
    static std::int64_t next = 0;
    return ++next;
}
}  // namespace

Object::Object() : _life(std::make_shared<Life>(Life{this})), _instanceId(NextInstanceId()) {}

Object::~Object() { _life->target = nullptr; }

}  // namespace engine
