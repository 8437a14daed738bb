/*
 * Collects frame durations in milliseconds and turns each full batch into a report. Start has to
 * succeed before RecordFrame keeps anything; Upload then empties the batch, so no frame counts in
 * two reports.
 */
#include "game/publisher/FrameTimeTuner.h"

#include <algorithm>
#include <numeric>

namespace kitrace {

int FrameTimeTuner::Start() {
    if (settings_.framesPerReport < 1) return kBadSettings;
    if (started_) return kAlreadyStarted;
    started_ = true;
    samplesMs_.reserve(static_cast<std::size_t>(settings_.framesPerReport));
    return kStarted;
}

void FrameTimeTuner::RecordFrame(double seconds) {
    if (!started_) return;
    samplesMs_.push_back(seconds * 1000.0);
    if (static_cast<int>(samplesMs_.size()) >= settings_.framesPerReport) Upload();
}

void FrameTimeTuner::AddUploadLogHandler(std::function<void(const std::string&)> handler) {
    if (handler) uploadLogHandlers_.push_back(std::move(handler));
}

void FrameTimeTuner::Upload() {
    std::vector<double> sorted = samplesMs_;
    std::sort(sorted.begin(), sorted.end());
    Report r;
    r.requestName = "frame-times-" + std::to_string(reports_.size() + 1);
    r.frames = static_cast<int>(sorted.size());
    r.meanMs = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    // For an even count this is the upper of the two middle samples: index 2 of 4.
    r.medianMs = sorted[sorted.size() / 2];
    // For 3600 samples this is index 3420.
    r.p95Ms = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    r.maxMs = sorted.back();
    reports_.push_back(r);
    samplesMs_.clear();
    // The loop runs over a copy, so a handler may add another without invalidating it; the new one
    // is first called for the next report.
    const auto handlers = uploadLogHandlers_;
    for (const auto& h : handlers) h(r.requestName);
}

}  // namespace kitrace
