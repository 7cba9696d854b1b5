/*
 * Lends database connections to threads, up to a fixed number. acquire() takes an idle one, opens
 * another while the capacity allows, or waits until one is freed; a Lease gives its connection
 * back through release() when it is destroyed. One mutex guards the idle list and the count of
 * opened connections. A lease points at its pool, so the pool must outlive it.
 */
#include "server/backend/SqlConnection.h"

#include <condition_variable>
#include <mutex>

namespace server {

struct SqlConnectionPool::State {
    Factory factory;
    std::size_t capacity = 1;
    std::size_t opened = 0;
    std::vector<std::unique_ptr<SqlConnection>> idle;
    std::mutex mutex;
    std::condition_variable freed;
};

SqlConnectionPool::SqlConnectionPool(Factory factory, std::size_t capacity) : _state(std::make_unique<State>()) {
    _state->factory = std::move(factory);
    _state->capacity = capacity == 0 ? 1 : capacity;
    // Open one at once, so that a database that cannot be opened fails at start and not at the first request.
    _state->idle.push_back(_state->factory());
    _state->opened = 1;
}

SqlConnectionPool::~SqlConnectionPool() = default;

SqlConnectionPool::Lease::Lease(SqlConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
    : _pool(&pool), _connection(std::move(connection)) {}

SqlConnectionPool::Lease::~Lease() {
    // A lease that was moved from holds no connection, so each connection goes back once.
    if (_connection) _pool->release(std::move(_connection));
}

SqlConnectionPool::Lease SqlConnectionPool::acquire() {
    std::unique_lock lock(_state->mutex);
    for (;;) {
        if (!_state->idle.empty()) {
            auto connection = std::move(_state->idle.back());
            _state->idle.pop_back();
            return Lease(*this, std::move(connection));
        }
        if (_state->opened < _state->capacity) {
            // The place is taken before the mutex is let go, so threads opening at the same time
            // cannot exceed the capacity, and a slow connect does not block the others. A failed
            // open gives the place back.
            ++_state->opened;
            lock.unlock();
            try {
                return Lease(*this, _state->factory());
            } catch (...) {
                lock.lock();
                --_state->opened;
                throw;
            }
        }
        _state->freed.wait(lock);
    }
}

void SqlConnectionPool::release(std::unique_ptr<SqlConnection> connection) {
    {
        std::lock_guard lock(_state->mutex);
        _state->idle.push_back(std::move(connection));
    }
    _state->freed.notify_one();
}

}  // namespace server
