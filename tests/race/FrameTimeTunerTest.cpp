/*
 * Feeds known frame times to a FrameTimeTuner and checks its batches: frames count only after
 * Start, and each full batch gives one report and one numbered upload.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/publisher/FrameTimeTuner.h"

using kitrace::FrameTimeTuner;

namespace {

TEST(FrameTimeTuner, ReportsEveryFullBatchOfFrames) {
    FrameTimeTuner tuner(FrameTimeTuner::Settings{10});
    std::vector<std::string> uploads;
    tuner.AddUploadLogHandler([&](const std::string& name) { uploads.push_back(name); });
    tuner.RecordFrame(1.0);  // not started: ignored
    EXPECT_EQ(tuner.Start(), FrameTimeTuner::kStarted);
    EXPECT_EQ(tuner.Start(), FrameTimeTuner::kAlreadyStarted);
    // Frame i lasts i milliseconds. Frames 1 to 10 average 5.5, and the median is the upper middle
    // value, 6. Frames 11 to 20 form the second batch; the last five fill none.
    for (int i = 1; i <= 25; ++i) tuner.RecordFrame(i / 1000.0);
    EXPECT_EQ(uploads, (std::vector<std::string>{"frame-times-1", "frame-times-2"}));
    ASSERT_EQ(tuner.reports().size(), 2u);
    const FrameTimeTuner::Report& r = tuner.reports()[0];
    EXPECT_EQ(r.frames, 10);
    EXPECT_DOUBLE_EQ(r.meanMs, 5.5);
    EXPECT_DOUBLE_EQ(r.medianMs, 6.0);
    EXPECT_DOUBLE_EQ(r.p95Ms, 10.0);
    EXPECT_DOUBLE_EQ(r.maxMs, 10.0);
    EXPECT_DOUBLE_EQ(tuner.reports()[1].maxMs, 20.0);
}

TEST(FrameTimeTuner, RefusesAnEmptyBatch) {
    FrameTimeTuner tuner(FrameTimeTuner::Settings{0});
    EXPECT_EQ(tuner.Start(), FrameTimeTuner::kBadSettings);
    EXPECT_FALSE(tuner.started());
}

}  // namespace
