// Every test program lives in a world of its own: before main() it makes a
// private folder and points HOME, the XDG folders and TMPDIR into it, and
// forgets the variables that would lead to another process's simulator or
// display. CTest runs each test case as its own process, many at once, so
// nothing a test creates by default (settings, data folder, instance and
// simulator sockets, temporary files) can meet another test's.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class PrivateWorld {
public:
    PrivateWorld()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/varnet-test-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("private test folder");
            std::abort();
        }
        m_root = pattern;
        const std::string home = m_root + "/home";
        Make(home);
        Set("HOME", home);
        Set("XDG_CONFIG_HOME", Make(home + "/.config"));
        Set("XDG_DATA_HOME", Make(home + "/.local/share"));
        Set("XDG_CACHE_HOME", Make(home + "/.cache"));
        Set("XDG_STATE_HOME", Make(home + "/.local/state"));
        Set("XDG_RUNTIME_DIR", Make(m_root + "/run"));
        Set("TMPDIR", Make(m_root + "/tmp"));
        // A test that wants a simulator socket or an X server names its own.
        unsetenv("VARNET_SIM_SOCKET");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("PULSE_SERVER");  // a sound server too: the one under XDG_RUNTIME_DIR, if any
    }
    ~PrivateWorld()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

private:
    static std::string Make(const std::string& path)
    {
        mkdir(path.c_str(), 0700);
        return path;
    }
    static void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

    std::string m_root;
};

const PrivateWorld g_world;

}  // namespace
