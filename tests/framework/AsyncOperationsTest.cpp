#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/async/IAsyncOp.h"
#include "framework/async/OperationResult.h"
#include "framework/async/OperationsManager.h"
#include "framework/async/OperationsSequence.h"
#include "framework/async/WaitUntilWithTimeout.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace framework {
namespace {

struct Host final : engine::Component {};

class AsyncOperations : public ::testing::Test {
protected:
    void SetUp() override { engine::World::setCurrent(&world); }
    void TearDown() override { engine::World::setCurrent(nullptr); }
    Host& host() { return world.createObject("host").addComponent<Host>(); }
    void frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) world.frame(dt);
    }
    engine::World world;
    std::vector<std::string> log;
};

/// Takes `frames` frames, then succeeds or fails as told, writing its name to the log as it begins.
class Step final : public AsyncOp {
public:
    Step(std::vector<std::string>& log, std::string name, bool succeeds, int frames = 1)
        : _log(log), _name(std::move(name)), _succeeds(succeeds), _frames(frames) {}

protected:
    engine::Routine execute() override {
        _log.push_back(_name);
        for (int i = 0; i < _frames; ++i) co_await engine::nextFrame();
        if (_succeeds)
            succeed(_name);
        else
            fail(std::make_exception_ptr(std::runtime_error(_name + " failed")));
    }

private:
    std::vector<std::string>& _log;
    std::string _name;
    bool _succeeds;
    int _frames;
};

TEST_F(AsyncOperations, ASequenceRunsInOrderAndStopsAtTheFirstFailure) {
    struct Case {
        std::vector<bool> succeeds;
        std::vector<std::string> started;
        bool completed;
        std::string error;
    };
    for (const Case& c : {Case{{}, {}, true, ""}, Case{{true, true, true}, {"0", "1", "2"}, true, ""},
                          Case{{true, false, true}, {"0", "1"}, false, "1 failed"}}) {
        log.clear();
        OperationsSequence sequence;
        for (std::size_t i = 0; i < c.succeeds.size(); ++i)
            sequence.then(std::make_shared<Step>(log, std::to_string(i), c.succeeds[i]));
        bool completed = false;
        std::string error;
        sequence.onError([&](std::exception_ptr e) { error = ErrorMessage(e); }).onSequenceComplete([&] { completed = true; });
        host().startRoutine(sequence.start());
        frames(10);
        EXPECT_EQ(log, c.started) << c.succeeds.size() << " operations";
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(AsyncOperations, AnOperationThatRaisesFailsTheSequenceWithItsError) {
    class Raises final : public AsyncOp {
        engine::Routine execute() override {
            co_await engine::nextFrame();
            throw std::runtime_error("disk full");
        }
    };
    std::string error;
    bool completed = false;
    host().startRoutine(OperationsSequence(std::make_shared<Raises>())
                            .then(std::make_shared<Step>(log, "after", true))
                            .onError([&](std::exception_ptr e) { error = ErrorMessage(e); })
                            .onSequenceComplete([&] { completed = true; })
                            .start());
    frames(5);
    EXPECT_NE(error.find("ended without a result"), std::string::npos) << error;
    EXPECT_FALSE(completed);
    EXPECT_TRUE(log.empty());
}

TEST_F(AsyncOperations, ConcurrentRequestsShareOneExecutionAndItsResult) {
    enum class Op { Load };
    OperationsManager<Op> manager;
    for (bool withError : {false, true}) {
        auto first = std::make_shared<OperationResultOf<int>>();
        auto second = std::make_shared<OperationResultOf<int>>();
        bool executeFirst = false, executeSecond = true;
        manager.registerOperation(Op::Load, first, executeFirst);
        manager.registerOperation(Op::Load, second, executeSecond);
        EXPECT_TRUE(executeFirst);
        EXPECT_FALSE(executeSecond) << "the second requester only waits";

        bool waited = false;
        host().startRoutine([](OperationsManager<Op>& m, bool& done) -> engine::Routine {
            co_await m.waitForOperationToComplete(Op::Load);
            done = true;
        }(manager, waited));
        frames(2);
        EXPECT_FALSE(waited);
        if (withError)
            manager.completeOperationsWithError(Op::Load, std::make_exception_ptr(std::runtime_error("offline")));
        else
            manager.completeOperationsWithData(Op::Load, 42);
        frames(2);
        EXPECT_TRUE(waited);
        for (const auto& result : {first, second}) {
            EXPECT_EQ(result->Success(), !withError);
            EXPECT_EQ(result->Data, withError ? std::nullopt : std::optional<int>(42));
            EXPECT_EQ(ErrorMessage(result->Error()), withError ? "offline" : "");
        }
        bool executeAgain = false;
        manager.registerOperation(Op::Load, nullptr, executeAgain);
        EXPECT_TRUE(executeAgain) << "a request after the completion runs the operation again";
        manager.setOperationRunStatus(Op::Load, false);
    }
    EXPECT_THROW(
        [&] {
            auto typed = std::make_shared<OperationResultOf<int>>();
            bool execute = false;
            manager.registerOperation(Op::Load, typed, execute);
            manager.completeOperationsWithData(Op::Load, std::string("not a number"));
        }(),
        std::bad_any_cast);
    bool executeAfterRefusal = false;
    manager.registerOperation(Op::Load, nullptr, executeAfterRefusal);
    EXPECT_TRUE(executeAfterRefusal) << "a refused delivery leaves the name free";
}

TEST_F(AsyncOperations, WaitUntilWithTimeoutWaitsWhileThePredicateHolds) {
    struct Case {
        int trueForFrames;
        bool timesOut;
    };
    for (const Case& c : {Case{0, false}, Case{3, false}, Case{1000, true}}) {
        auto result = std::make_shared<OperationResult>();
        result->setError(std::make_exception_ptr(std::runtime_error("left over")));
        int tests = 0;
        bool over = false;
        host().startRoutine([](Case c, std::shared_ptr<OperationResult> result, int& tests, bool& over) -> engine::Routine {
            const WaitUntilWithTimeout wait([&tests, c] { return ++tests <= c.trueForFrames; }, 1.0, result);
            co_await wait;
            over = true;
        }(c, result, tests, over));
        EXPECT_TRUE(result->Success()) << "the holder is reset when the wait begins";
        frames(c.timesOut ? 9 : c.trueForFrames + 1);
        EXPECT_EQ(over, !c.timesOut) << c.trueForFrames;
        frames(c.timesOut ? 3 : 0);
        EXPECT_TRUE(over);
        EXPECT_EQ(ErrorMessage(result->Error()), c.timesOut ? "Operation timed out" : "") << c.trueForFrames;
    }
}

}  // namespace
}  // namespace framework
