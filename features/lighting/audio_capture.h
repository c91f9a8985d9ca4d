#pragma once
// Where the music lighting's sound comes from: what the computer plays, as
// 32-bit float frames. Implementations are thread-safe: the analysis thread
// drains while the UI thread reopens and the system reports a new default
// output.
#include <cstddef>
#include <string>

class AudioSampleSink {
public:
    virtual ~AudioSampleSink() = default;
    // One captured buffer: `floats` values making `frames` frames.
    virtual void TakeSamples(const float* data, std::size_t floats, std::size_t frames) = 0;
};

class AudioCapture {
public:
    virtual ~AudioCapture() = default;
    // Closes an open stream and opens one on the default output's monitor;
    // false when there is none (no server, no output).
    virtual bool Open() = 0;
    virtual bool IsOpen() const = 0;
    // Hands every buffer captured since the last call to `sink`, without
    // waiting. False on a failed read: the stream is then closed until the
    // next Open.
    virtual bool Drain(AudioSampleSink& sink) = 0;
    // A corked stream captures nothing and keeps the output free to sleep.
    virtual void SetCorked(bool corked) = 0;
    // The source captured, for messages ("" when none).
    virtual std::string SourceName() const = 0;
};
