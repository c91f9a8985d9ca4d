/*
 * Grabs the primary screen's pixels over an XCB connection of its own. Grab connects on demand and
 * re-reads the area at most once a second. It then reads the pixels into a MIT-SHM segment, kept
 * while the byte count stays the same, or into a plain GetImage reply that is copied into m_copy.
 * The returned picture points at the segment or at m_copy, so it holds only until the next Grab or
 * disconnect. Connection attempts are paced, and a shared-memory refusal is kept for as long as
 * the connection lasts.
 */
#include "platform/x11_screen_grab.h"

#include <cstdlib>
#include <cstring>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {
constexpr auto kReconnectPause = std::chrono::seconds(5);
constexpr auto kAreaPause = std::chrono::seconds(1);
}  // namespace

X11ScreenGrab::~X11ScreenGrab() { Disconnect(); }

bool X11ScreenGrab::Connect()
{
    if (m_connection) return true;
    // Every attempt, failed or not, starts a 5 s pause before the next one; the zero time point
    // marks "never tried", so the first attempt is not delayed.
    const auto now = std::chrono::steady_clock::now();
    if (m_lastConnect != std::chrono::steady_clock::time_point{} && now - m_lastConnect < kReconnectPause)
        return false;
    m_lastConnect = now;
    if (!std::getenv("DISPLAY")) return false;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // xcb_connect reports which screen $DISPLAY names; a number beyond the listed roots fails the
    // connection.
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return false;
    }
    m_connection = c;
    m_root = it.data->root;
    m_depth = it.data->root_depth;
    m_width = it.data->width_in_pixels;
    m_height = it.data->height_in_pixels;
    m_x = m_y = 0;
    // Cleared so that the first Grab on a new connection reads the area at once.
    m_areaChecked = {};
    xcb_shm_query_version_reply_t* shm =
        xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
    m_shmOffered = shm != nullptr;
    std::free(shm);
    return true;
}

void X11ScreenGrab::Disconnect()
{
    DropSegment();
    if (m_connection) xcb_disconnect(m_connection);
    m_connection = nullptr;
}

void X11ScreenGrab::FindArea()
{
    const auto now = std::chrono::steady_clock::now();
    // Between checks the last area found is kept, so a changed primary output shows up within
    // about a second.
    if (m_areaChecked != std::chrono::steady_clock::time_point{} && now - m_areaChecked < kAreaPause) return;
    m_areaChecked = now;
    xcb_connection_t* c = m_connection;
    // The whole root, unless RandR names a primary output with a mode.
    xcb_get_geometry_reply_t* root = xcb_get_geometry_reply(c, xcb_get_geometry(c, m_root), nullptr);
    // The root's size is set first, so any RandR step that fails below leaves the whole root; if
    // even this reply fails, the previous area stays.
    if (root) {
        m_x = m_y = 0;
        m_width = root->width;
        m_height = root->height;
        std::free(root);
    }
    xcb_randr_get_output_primary_reply_t* primary =
        xcb_randr_get_output_primary_reply(c, xcb_randr_get_output_primary(c, m_root), nullptr);
    if (!primary) return;
    const xcb_randr_output_t output = primary->output;
    std::free(primary);
    if (output == XCB_NONE) return;
    xcb_randr_get_output_info_reply_t* info =
        xcb_randr_get_output_info_reply(c, xcb_randr_get_output_info(c, output, XCB_CURRENT_TIME), nullptr);
    if (!info) return;
    const xcb_randr_crtc_t crtc = info->crtc;
    std::free(info);
    if (crtc == XCB_NONE) return;
    xcb_randr_get_crtc_info_reply_t* area =
        xcb_randr_get_crtc_info_reply(c, xcb_randr_get_crtc_info(c, crtc, XCB_CURRENT_TIME), nullptr);
    if (!area) return;
    // A CRTC of zero size leaves the root's area in place.
    if (area->width > 0 && area->height > 0) {
        m_x = area->x;
        m_y = area->y;
        m_width = area->width;
        m_height = area->height;
    }
    std::free(area);
}

bool X11ScreenGrab::MakeSegment(std::size_t bytes)
{
    // A changed area size, for example 1920×1080 to 2560×1440, changes the byte count and remakes
    // the segment.
    if (m_shmSegment && m_shmBytes == bytes) return true;
    DropSegment();
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(m_connection);
    xcb_void_cookie_t attached = xcb_shm_attach_checked(m_connection, segment, std::uint32_t(id), 0);
    xcb_generic_error_t* error = xcb_request_check(m_connection, attached);
    // Marked for removal now: it goes away with the last detach, also when
    // the program ends without cleaning up.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        // The server did not attach the segment. Only the local mapping is removed here; the
        // segment goes with it because it is already marked for removal.
        shmdt(address);
        return false;
    }
    m_shmSegment = segment;
    m_shmId = id;
    m_shmAddress = static_cast<std::uint8_t*>(address);
    m_shmBytes = bytes;
    return true;
}

void X11ScreenGrab::DropSegment()
{
    if (!m_shmSegment) return;
    if (m_connection) xcb_shm_detach(m_connection, m_shmSegment);
    shmdt(m_shmAddress);
    m_shmSegment = 0;
    m_shmId = -1;
    m_shmAddress = nullptr;
    m_shmBytes = 0;
}

bool X11ScreenGrab::Grab(ScreenPicture& picture)
{
    if (!Connect()) return false;
    // A broken connection is dropped here; the next Grab reconnects once the pause has passed.
    if (xcb_connection_has_error(m_connection)) {
        Disconnect();
        return false;
    }
    if (m_depth != 24 && m_depth != 32) return false;  // only 32-bit pixels are read
    FindArea();
    if (m_width < 1 || m_height < 1) return false;
    // Four bytes a pixel: 1920×1080 gives 8,294,400 bytes.
    const std::size_t bytes = std::size_t(m_width) * std::size_t(m_height) * 4;
    if (m_shmOffered && MakeSegment(bytes)) {
        xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
            m_connection,
            xcb_shm_get_image(m_connection, m_root, std::int16_t(m_x), std::int16_t(m_y), std::uint16_t(m_width),
                              std::uint16_t(m_height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, m_shmSegment, 0),
            nullptr);
        if (reply) {
            std::free(reply);
            picture = {m_shmAddress, m_width, m_height, m_width * 4};
            return true;
        }
        m_shmOffered = false;  // refused: plain requests from now on
        DropSegment();
    }
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, std::int16_t(m_x), std::int16_t(m_y),
                      std::uint16_t(m_width), std::uint16_t(m_height), ~0u),
        nullptr);
    if (!reply) return false;
    const int length = xcb_get_image_data_length(reply);
    // A reply shorter than the area's byte count is refused; longer data is cut to that count.
    if (length < 0 || std::size_t(length) < bytes) {
        std::free(reply);
        return false;
    }
    m_copy.assign(xcb_get_image_data(reply), xcb_get_image_data(reply) + bytes);
    std::free(reply);
    picture = {m_copy.data(), m_width, m_height, m_width * 4};
    return true;
}
