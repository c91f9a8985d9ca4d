#pragma once
// The primary screen as the screen lighting samples it: a connection of
// its own to $DISPLAY (Qt's grabs work only on the GUI thread and not on
// Wayland), the RandR primary output's area (else the whole root window),
// read with MIT-SHM into a segment made once, or with a plain GetImage
// where shared memory is not offered. Under XWayland the root holds only
// X clients' windows; the rest reads black.
#include <cstdint>
#include <chrono>
#include <vector>

#include "features/lighting/screen_source.h"

struct xcb_connection_t;

class X11ScreenGrab : public ScreenSource {
public:
    X11ScreenGrab() = default;
    ~X11ScreenGrab() override;
    X11ScreenGrab(const X11ScreenGrab&) = delete;
    X11ScreenGrab& operator=(const X11ScreenGrab&) = delete;

    bool Grab(ScreenPicture& picture) override;

    // For messages: whether shared memory is used, and the area read.
    bool UsesSharedMemory() const { return m_shmSegment != 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    bool Connect();
    void Disconnect();
    void FindArea();
    bool MakeSegment(std::size_t bytes);
    void DropSegment();

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    int m_depth = 0;
    bool m_shmOffered = false;
    std::chrono::steady_clock::time_point m_lastConnect{};
    std::chrono::steady_clock::time_point m_areaChecked{};
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;

    std::uint32_t m_shmSegment = 0;  // the X server's id of the segment
    int m_shmId = -1;
    std::uint8_t* m_shmAddress = nullptr;
    std::size_t m_shmBytes = 0;
    std::vector<std::uint8_t> m_copy;  // the picture, without shared memory
};
