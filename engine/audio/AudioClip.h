#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

/// A sound held in memory as 16-bit stereo at the mixer's rate, ready to play on any source.
/// Loaded by name from assets/<name>.wav ("@sounds/Pickup" in data); any WAV SDL reads
/// (8- or 16-bit PCM, ADPCM; mono or stereo; any rate) is converted once on load.
class AudioClip {
public:
    static constexpr int kRate = 44100;    ///< frames per second of every clip and of the mixer
    static constexpr int kChannels = 2;

    AudioClip(std::string name, std::vector<std::int16_t> interleavedStereo);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Reads and converts a WAV file under the assets root; throws AssetError naming it.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& relativeFile);
    /// 16-bit mono or stereo frames at a rate that divides the mixer's, as the mixer's stereo,
    /// each step between two frames filled in a straight line; empty when the rate does not divide.
    static std::vector<std::int16_t> UpsampleToMix(const std::int16_t* interleaved, std::size_t frames, int channels, int rate);

    const std::string& name() const { return name_; }
    float length() const { return static_cast<float>(samples_.size() / kChannels) / kRate; }  ///< seconds
    const std::vector<std::int16_t>& samples() const { return samples_; }
    /// Largest sample magnitude, 0 to 32767.
    int Peak() const;

    /// The mixer's view of the samples; made on first use while the device is open.
    Mix_Chunk* Chunk();

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    Mix_Chunk* chunk_ = nullptr;
};

}  // namespace engine
