#pragma once
// Where the screen page queues its worker tasks.

constexpr int kTaskExportGif = 15;
constexpr int kTaskUploadScreen = 16;
constexpr int kTaskImportGif = 17;
constexpr int kTaskSelectScreenSlot = 19;

class ScreenTaskSink {
public:
    virtual ~ScreenTaskSink() = default;
    virtual void QueueTask(int task) = 0;
    virtual bool QueueEmpty() const = 0;
};
