/*
 * Runs named coroutines on a component and checks when each step happens, with the shared journal
 * as the record. Seq registers its sequences and one delayed call by name, and the tests start,
 * stop and query them through those strings. Starting a sequence runs it at once up to its first
 * wait; after that the world's frames carry it on. Time is therefore counted in frames of 0.01 s.
 */
#include <gtest/gtest.h>

#include "tests/engine/probe.h"

using probe::journal;
using Lines = std::vector<std::string>;

namespace {

struct Seq : eng::Component {
    std::vector<std::string>* out = nullptr;
    eng::Ref<Seq> other;
    void say(const std::string& s) { journal().push_back(s); }

    eng::Sequence Blink() {
        say("blink on");
        co_await eng::wait(0.1f);
        say("blink off");
    }
    eng::Sequence Loop() {  // a looping sequence restarts itself by name
        say("loop");
        co_await eng::wait(0.05f);
        // The running Loop is replaced by a new run of the same name, which says its line at once.
        // Nothing may follow this call that the old run still needs to do after a wait.
        startSequence("Loop");
    }
    eng::Sequence Handover() {  // starts a successor that stops this run from its first step
        say("handover 1");
        // Stopper's first step runs inside this call and stops Handover while Handover is still
        // executing. The engine must let the current step finish before the run goes away.
        startSequence("Stopper");
        say("handover rest of step");
        // The run was stopped during this step, so the wait is never resumed and the line after it
        // is never said.
        co_await eng::wait(0);
        say("handover never");
    }
    eng::Sequence Stopper() {
        say("stopper");
        stopSequence("Handover");
        co_await eng::wait(0);
        say("stopper 2");
    }
    eng::Sequence NextFrame() {
        say("nf 1");
        co_await eng::wait(0);
        say("nf 2");
    }
    eng::Sequence Part() {
        say("part a");
        co_await eng::wait(0.1f);
        say("part b");
    }
    eng::Sequence Whole() {
        // The awaited Part starts within the same step, and its waits hold up Whole until it ends.
        co_await Part();
        say("whole after part");
        co_await Part();
        say("whole done");
    }
    void Ping() { say("ping"); }

    static void describe(eng::TypeBuilder<Seq>& t) {
        // Part gets no name here, so it cannot be started on its own and runs only inside Whole.
        t.sequence("Blink", &Seq::Blink)
            .sequence("Loop", &Seq::Loop)
            .sequence("Handover", &Seq::Handover)
            .sequence("Stopper", &Seq::Stopper)
            .sequence("NextFrame", &Seq::NextFrame)
            .sequence("Whole", &Seq::Whole)
            .call("Ping", &Seq::Ping);
    }
};

struct SequenceTest : ::testing::Test {
    void SetUp() override {
        w = probe::makeWorld("sequences");
        w->registry().add<Seq>("Seq");
        obj = &w->createObject("S");
        seq = &obj->addComponent<Seq>();
        // One frame passes before the test body, so the object's first frame is not among those
        // the tests count.
        w->frame(0.01f);
    }
    void frames(int n, float dt = 0.01f) {
        for (int i = 0; i < n; ++i) w->frame(dt);
    }
    std::unique_ptr<eng::World> w;
    eng::SceneObject* obj = nullptr;
    Seq* seq = nullptr;
};

}  // namespace

TEST_F(SequenceTest, FirstStepRunsSynchronouslyAndWaitsUseScaledTime) {
    seq->startSequence("Blink");
    EXPECT_EQ(journal(), (Lines{"blink on"}));
    // The wait of 0.1 s is ten frames of 0.01 s: nothing after nine, the second line on the tenth.
    // Rounding in the summed time must not make it a frame late.
    frames(9);
    EXPECT_EQ(journal().size(), 1u);
    frames(1);
    EXPECT_EQ(journal(), (Lines{"blink on", "blink off"}));
    EXPECT_FALSE(seq->sequenceRunning("Blink"));
}

TEST_F(SequenceTest, TimeScaleStretchesAndZeroFreezesWaits) {
    w->time().timeScale = 0.1f;
    seq->startSequence("Blink");
    // At a scale of 0.1 each frame adds 0.001 s, so 99 frames make 0.099 s. The 500 frozen frames
    // add nothing, and one more scaled frame completes the 0.1 s.
    frames(99);
    EXPECT_EQ(journal().size(), 1u);
    w->time().timeScale = 0;
    frames(500);
    EXPECT_EQ(journal().size(), 1u);
    w->time().timeScale = 0.1f;
    frames(1);
    EXPECT_EQ(journal().back(), "blink off");
}

TEST_F(SequenceTest, WaitZeroResumesNextFrameEvenWhenFrozen) {
    w->time().timeScale = 0;
    seq->startSequence("NextFrame");
    EXPECT_EQ(journal(), (Lines{"nf 1"}));
    frames(1);
    EXPECT_EQ(journal(), (Lines{"nf 1", "nf 2"}));
}

TEST_F(SequenceTest, StartingARunningNameReplacesTheOldRun) {
    seq->startSequence("Blink");
    frames(5);
    seq->startSequence("Blink");
    // Ten frames have now passed since the first start, when the first run would have said its
    // second line. The new run is only halfway and needs five more.
    frames(5);
    EXPECT_EQ(journal(), (Lines{"blink on", "blink on"}));  // the first run never finishes
    frames(5);
    EXPECT_EQ(journal(), (Lines{"blink on", "blink on", "blink off"}));
}

TEST_F(SequenceTest, LoopingSequenceRestartsItselfByName) {
    seq->startSequence("Loop");
    frames(20);  // 0.2 s: runs at 0, 0.05, 0.1, 0.15, 0.2
    EXPECT_EQ(journal().size(), 5u);
    EXPECT_TRUE(seq->sequenceRunning("Loop"));
    seq->stopSequence("Loop");
    frames(20);
    EXPECT_EQ(journal().size(), 5u);
}

TEST_F(SequenceTest, StoppingFromANestedStartFinishesTheCurrentStepOnly) {
    seq->startSequence("Handover");
    EXPECT_EQ(journal(), (Lines{"handover 1", "stopper", "handover rest of step"}));
    frames(3);
    EXPECT_EQ(journal(), (Lines{"handover 1", "stopper", "handover rest of step", "stopper 2"}));
    EXPECT_FALSE(seq->sequenceRunning("Handover"));
}

TEST_F(SequenceTest, DeactivationStopsEveryRunAndReactivationDoesNotResumeThem) {
    seq->startSequence("Blink");
    seq->startSequence("Loop");
    obj->setActive(false);
    // The runs are gone as soon as setActive returns, without a frame in between.
    EXPECT_FALSE(seq->sequenceRunning("Blink"));
    obj->setActive(true);
    frames(30);
    EXPECT_EQ(journal(), (Lines{"blink on", "loop"}));
}

TEST_F(SequenceTest, DestroyingTheObjectFreesItsRuns) {
    seq->startSequence("Loop");
    w->destroy(*obj);
    frames(30);  // a freed run resuming would touch a freed component (caught by the sanitizers)
    EXPECT_EQ(journal(), (Lines{"loop"}));
}

TEST_F(SequenceTest, AwaitedSubSequenceRunsInsideTheRunAndStopsWithIt) {
    seq->startSequence("Whole");
    // The tenth frame ends the first Part, and the same step goes on through Whole into the second
    // Part's first line.
    frames(10);
    EXPECT_EQ(journal(), (Lines{"part a", "part b", "whole after part", "part a"}));
    // Stopping the outer name also drops the Part it is waiting on, so no second "part b" appears.
    seq->stopSequence("Whole");
    frames(20);
    EXPECT_EQ(journal().size(), 4u);
}

TEST_F(SequenceTest, UnknownNameIsLoggedNotFatal) {
    eng::LogCapture log;
    seq->startSequence("Nope");
    // Sequences and delayed calls are looked up separately, so the same unknown name gives two
    // different messages.
    seq->invoke("Nope", 0.1f);
    EXPECT_TRUE(log.contains("no sequence 'Nope'"));
    EXPECT_TRUE(log.contains("no call 'Nope'"));
}

TEST_F(SequenceTest, DelayedCallsFireOncePerRequestAndCanBeCancelled) {
    seq->invoke("Ping", 0.05f);
    seq->invoke("Ping", 0.05f);
    seq->invoke("Ping", 0.2f);
    EXPECT_TRUE(seq->invokePending("Ping"));
    // Both 0.05 s requests are due by now and fire separately. The 0.2 s one is still pending, and
    // the cancel must remove it before the 30 frames run past its time.
    frames(5);
    EXPECT_EQ(journal(), (Lines{"ping", "ping"}));
    seq->cancelInvoke("Ping");
    frames(30);
    EXPECT_EQ(journal().size(), 2u);
    EXPECT_FALSE(seq->invokePending("Ping"));
}
