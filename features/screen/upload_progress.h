#pragma once
// Hands upload progress on only when the percent changes: the transfer
// reports after every block or chunk (39 324 times through the receiver),
// the dialog needs at most 101 repaints.
#include <functional>

class UploadProgress {
public:
    explicit UploadProgress(std::function<void(int percent)> show) : m_show(std::move(show)) {}
    void operator()(int percent)
    {
        if (percent == m_last) return;
        m_last = percent;
        m_show(percent);
    }

private:
    std::function<void(int)> m_show;
    int m_last = -1;
};
