#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kitrace {

/// Stand-in for the platform's frame-time telemetry tuner: collects real frame durations and
/// every framesPerReport frames turns them into a report (an "upload"; there is no telemetry
/// service here, so the report stays in memory) and tells the upload-log handlers its request name.
class FrameTimeTuner {
public:
    struct Settings {
        int framesPerReport = 3600;  ///< frames per report (a minute at 60 fps)
    };
    struct Report {
        std::string requestName;     ///< "frame-times-<n>", n counting from 1
        int frames = 0;
        double meanMs = 0, medianMs = 0, p95Ms = 0, maxMs = 0;
    };
    enum StartResult : int { kStarted = 0, kAlreadyStarted = 1, kBadSettings = 2 };

    FrameTimeTuner() = default;
    explicit FrameTimeTuner(Settings settings) : settings_(settings) {}

    /// Starts collecting; the result code is what the caller logs.
    int Start();
    bool started() const { return started_; }
    /// One frame's real duration in seconds; ignored before Start.
    void RecordFrame(double seconds);
    void AddUploadLogHandler(std::function<void(const std::string& requestName)> handler);

    const std::vector<Report>& reports() const { return reports_; }

private:
    void Upload();

    Settings settings_;
    bool started_ = false;
    std::vector<double> samplesMs_;
    std::vector<Report> reports_;
    std::vector<std::function<void(const std::string&)>> uploadLogHandlers_;
};

}  // namespace kitrace
