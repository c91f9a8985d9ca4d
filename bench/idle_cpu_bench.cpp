// The whole program at rest, as `top` sees it: varnet with the in-process
// simulated cable keyboard on a private 1920 x 1080 Xvfb, in a private home,
// held VARNET_IDLE_SECONDS (default 30) in each of four states:
//   hidden      started with -hide, only the notification-area icon
//   key_page    the window on the page a connected keyboard opens at
//   home_page   the home page with its animated background
//   light_page  the light page mirroring the Static effect
// CPU time comes from /proc/<pid>/stat (utime + stime) before and after the
// stretch. Counters: cpu_pct (percent of one core), rss_mb, and cpu_pct of
// each thread, by thread name ("t:worker", "t:oxa-tick", ...). Targets:
// hidden < 0.3, key page < 0.5, home page < 2, light page < 2.
// Run by hand (needs Xvfb and xdotool):
//   build/bin/idle_cpu_bench
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The inherited environment that BM_Idle filters before it adds its own display, home and XDG
// folders for the program.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Client points of the main window (1280 x 720).
constexpr int kHomeTab[2] = {31, 90};
// Each offset is added to the window's X and Y from xdotool, so with the window at (100, 50) this
// tab is clicked at (131, 320).
constexpr int kLightTab[2] = {31, 270};
constexpr int kStaticEffect[2] = {195, 96};  // the first row of the effect list

// Unset, non-numeric, zero or negative values all give 30 ("abc" parses to 0); "45" gives 45. The
// measuring loop calls this once per second, so it re-reads the variable each time.
int Seconds()
{
    const char* value = std::getenv("VARNET_IDLE_SECONDS");
    const int s = value ? std::atoi(value) : 0;
    return s > 0 ? s : 30;
}

// VARNET_BIN_DIR comes from the build; Tool("varnet") is that folder plus "/varnet".
std::string Tool(const std::string& name) { return std::string(VARNET_BIN_DIR) + "/" + name; }

// In a forked child: becomes the program (never returns).
[[noreturn]] void Exec(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    // The char pointers point into the caller's strings, which outlive the exec; both arrays end
    // in nullptr as exec requires. execvpe searches PATH for bare names such as "xdotool" and
    // gives the child exactly `env`.
    std::vector<char*> a, e;
    for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    for (const std::string& s : env) e.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    e.push_back(nullptr);
    execvpe(a[0], a.data(), e.data());
    // Reached only if exec failed; _exit skips the parent's atexit handlers and static destructors
    // in the forked copy.
    _exit(127);
}

// A started program with its standard error read as lines.
class Child {
public:
    // The pipe is close-on-exec so its read end does not leak into the program, and dup2 onto fd 2
    // clears that flag for the write end. If pipe2 fails, m_pid and m_err stay -1 and WaitLine
    // returns false at once.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool readErr)
    {
        int fds[2] = {-1, -1};
        if (readErr && pipe2(fds, O_CLOEXEC) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            // The program gets SIGTERM if the benchmark dies, so no stray instance outlives a
            // crash.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (readErr) dup2(fds[1], 2);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            if (!readErr) dup2(null, 2);
            Exec(argv, env);
        }
        // The parent drops its write end so that a read sees end of file once the program exits.
        if (readErr) {
            close(fds[1]);
            m_err = fds[0];
        }
    }
    ~Child()
    {
        Stop();
        if (m_err >= 0) close(m_err);
    }
    pid_t Pid() const { return m_pid; }
    // SIGTERM first, then up to 100 polls 50 ms apart (5 s) before SIGKILL and a blocking reap.
    // Setting m_pid to -1 makes the destructor's second Stop do nothing.
    void Stop()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 100 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (waitpid(m_pid, nullptr, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }
    // Waits for a line of standard error matching pattern; false at the deadline.
    bool WaitLine(const std::string& pattern, int timeoutMs)
    {
        // Lines that do not match are discarded; a partial line stays in m_buffer for the next
        // call, so successive waits see stderr in order.
        const std::regex re(pattern);
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            size_t end;
            while ((end = m_buffer.find('\n')) != std::string::npos) {
                const std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                if (std::regex_search(line, re)) return true;
            }
            // Recomputed each pass, so the total wait never exceeds timeoutMs however many lines
            // arrive.
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            if (left <= 0 || m_err < 0) return false;
            pollfd p{m_err, POLLIN, 0};
            // A poll timeout or an interrupt loops back to the deadline check instead of reading.
            if (poll(&p, 1, left) <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(m_err, chunk, sizeof chunk);
            // End of file (the program exited) or a read error ends the wait as a failure.
            if (n <= 0) return false;
            m_buffer.append(chunk, size_t(n));
        }
    }
    // Reads what arrived without waiting (keeps the pipe from filling).
    void Drain()
    {
        // The bytes are thrown away and m_buffer is untouched; the loop stops as soon as nothing
        // is ready.
        char chunk[4096];
        pollfd p{m_err, POLLIN, 0};
        while (m_err >= 0 && poll(&p, 1, 0) > 0 && read(m_err, chunk, sizeof chunk) > 0) {
        }
    }

private:
    pid_t m_pid = -1;
    int m_err = -1;
    std::string m_buffer;
};

// Captures the child's standard output, while its stderr goes to the benchmark's own. Reading
// until end of file also waits for the child to close its output, and a failed pipe gives an empty
// string.
std::string Run(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        Exec(argv, env);
    }
    close(fds[1]);
    std::string out;
    char chunk[1024];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0) out.append(chunk, size_t(n));
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return out;
}

// A private X server for the whole run.
class Xvfb {
public:
    // Xvfb picks a free display number and writes it to the fd given by -displayfd. This pipe has
    // no close-on-exec flag, so that fd number is still open in Xvfb after exec.
    Xvfb()
    {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   "-noreset", nullptr);
            _exit(127);
        }
        close(fds[1]);
        char buffer[32] = {};
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 30000) > 0 && read(fds[0], buffer, sizeof buffer - 1) > 0)
            m_display = ":" + std::string(buffer, std::strcspn(buffer, "\n"));
        close(fds[0]);
    }
    ~Xvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// A function-local static, so all four scenes share one server, which is started on first use and
// stopped at exit.
Xvfb& Server()
{
    static Xvfb server;
    return server;
}

// CPU ticks (utime + stime) of a /proc stat file; the name is the comm field.
std::optional<long long> Ticks(const std::string& statPath, std::string* name = nullptr)
{
    // A missing file (the process has gone) gives empty text with no '(' and so nullopt. The name
    // is taken between the first '(' and the last ')', so parentheses or spaces inside it cannot
    // shift the fields.
    std::ifstream in(statPath);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    if (name) *name = text.substr(open + 1, close - open - 1);
    // Skipping ") " leaves the state field, which is numbered 3. Fields 14 and 15 are utime and
    // stime, in clock ticks.
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    return utime + stime;
}

std::map<std::string, long long> ThreadTicks(pid_t pid)
{
    std::map<std::string, long long> byTid;
    std::error_code ec;
    // The error_code overload gives an empty map for a vanished pid instead of throwing. Keys are
    // "tid name", so threads that share a name are compared per thread.
    for (const fs::directory_entry& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::string name;
        if (const auto t = Ticks(e.path().string() + "/stat", &name))
            byTid[e.path().filename().string() + " " + name] = *t;
    }
    return byTid;
}

// VmRSS is given in kB: "VmRSS:   20480 kB" yields 20.0. atof skips the leading spaces. The result
// is 0 if the line is absent.
double RssMb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

enum class Scene { kHidden, kKeyPage, kHomePage, kLightPage };

void BM_Idle(benchmark::State& state)
{
    // The Arg value is both the scene and the index into kNames.
    const Scene scene = Scene(state.range(0));
    static const char* const kNames[] = {"hidden", "key_page", "home_page", "light_page"};
    state.SetLabel(kNames[state.range(0)]);
    // The first call starts Xvfb, so a failure to start skips every scene.
    if (Server().Display().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    for (auto _ : state) {
        const char* temp = getenv("TMPDIR");
        // mkdtemp rewrites the XXXXXX in place; std::string::data() is writable since C++17.
        std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/varnet-idle-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("no private folder");
            return;
        }
        const fs::path home = pattern;
        for (const char* sub : {"config", "data", "cache", "run"}) fs::create_directories(home / sub);
        // XDG_RUNTIME_DIR must be accessible only by its owner, so run is set to 0700.
        fs::permissions(home / "run", fs::perms::owner_all);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            // These are prefix matches (rfind at position 0); "XDG_" removes every XDG variable,
            // so only the private folders set below reach the program.
            static const char* drop[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "HOME=", "XDG_", "QT_QPA_PLATFORM=",
                                         "VARNET_SIM_SOCKET=", "LANG=", "LC_ALL=", "LANGUAGE="};
            bool keep = true;
            for (const char* d : drop) keep = keep && v.rfind(d, 0) != 0;
            if (keep) env.push_back(v);
        }
        env.push_back("DISPLAY=" + Server().Display());
        env.push_back("HOME=" + home.string());
        env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
        env.push_back("XDG_DATA_HOME=" + (home / "data").string());
        env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
        env.push_back("XDG_RUNTIME_DIR=" + (home / "run").string());
        env.push_back("LANG=en_US.UTF-8");

        std::vector<std::string> args = {Tool("varnet"), "--simulate=101:0"};
        if (scene == Scene::kHidden) args.push_back("-hide");
        Child program(args, env, true);
        // The pattern is a regex searched in each stderr line of the program.
        if (!program.WaitLine("keyboard connected", 30000)) {
            state.SkipWithError("the simulated keyboard did not connect");
            return;
        }
        if (scene != Scene::kHidden) {
            if (!program.WaitLine("page 1 shown", 30000)) {
                state.SkipWithError("the key page was not shown");
                return;
            }
            // --sync blocks until a visible window is titled exactly Varnet; only the first id
            // line is used.
            const std::string id = Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Varnet$"}, env);
            const std::string wid = id.substr(0, id.find('\n'));
            const std::string geometry = Run({"xdotool", "getwindowgeometry", "--shell", wid}, env);
            std::smatch mx, my;
            const std::regex rx("X=(-?\\d+)"), ry("Y=(-?\\d+)");
            // When the geometry lacks X= or Y=, that coordinate of the window's origin is taken as
            // 0.
            const int x = std::regex_search(geometry, mx, rx) ? std::stoi(mx[1]) : 0;
            const int y = std::regex_search(geometry, my, ry) ? std::stoi(my[1]) : 0;
            auto click = [&](const int (&p)[2]) {
                Run({"xdotool", "mousemove", std::to_string(x + p[0]), std::to_string(y + p[1]), "click", "1"}, env);
            };
            if (scene == Scene::kHomePage) {
                click(kHomeTab);
                // The result is ignored, so a missed page message only costs the 10 s wait.
                program.WaitLine("page 0 shown", 10000);
            } else if (scene == Scene::kLightPage) {
                click(kLightTab);
                program.WaitLine("page 3 shown", 10000);
                std::this_thread::sleep_for(std::chrono::seconds(1));
                click(kStaticEffect);
            }
            // The pointer leaves the window: no hover animates meanwhile.
            Run({"xdotool", "mousemove", "1910", "1070"}, env);
        }
        // Drain empties the stderr pipe so that the program is not blocked writing while it is
        // measured.
        std::this_thread::sleep_for(std::chrono::seconds(3));  // settle
        program.Drain();

        const pid_t pid = program.Pid();
        const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
        const auto threads0 = ThreadTicks(pid);
        const auto total0 = Ticks(stat);
        const auto start = Clock::now();
        // Draining every second keeps the pipe from filling during a long stretch.
        for (int s = 0; s < Seconds(); ++s) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            program.Drain();
        }
        const auto total1 = Ticks(stat);
        const auto threads1 = ThreadTicks(pid);
        // Actual elapsed wall time, including the drains, is the divisor rather than the nominal
        // seconds.
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double rss = RssMb(pid);
        // The program is stopped and the private home removed before the early-end check, so both
        // happen either way.
        program.Stop();
        fs::remove_all(home);
        if (!total0 || !total1) {
            state.SkipWithError("the program ended early");
            return;
        }
        // ticks / hz gives CPU seconds: 30 ticks at 100 Hz over 30 s is 1.0 percent of one core.
        const double hz = double(sysconf(_SC_CLK_TCK));
        auto percent = [&](long long ticks) { return 100.0 * double(ticks) / hz / elapsed; };
        state.SetIterationTime(elapsed);
        state.counters["cpu_pct"] = percent(*total1 - *total0);
        state.counters["rss_mb"] = rss;
        std::map<std::string, long long> byName;
        // A thread first seen at the end counts from 0, and a thread that has ended is missing
        // from threads1 and so is dropped. Threads are grouped by the name after the first space
        // ("1234 worker" becomes "t:worker"), summing same-named threads, and only positive usage
        // is kept.
        for (const auto& [key, ticks] : threads1) {
            const auto before = threads0.find(key);
            const long long used = ticks - (before == threads0.end() ? 0 : before->second);
            if (used > 0) byName["t:" + key.substr(key.find(' ') + 1)] += used;
        }
        for (const auto& [name, ticks] : byName) state.counters[name] = percent(ticks);
    }
}

// Each scene runs once, and its reported time is the manual time set from the measured stretch.
BENCHMARK(BM_Idle)
    ->ArgName("scene")
    ->Arg(int(Scene::kHidden))
    ->Arg(int(Scene::kKeyPage))
    ->Arg(int(Scene::kHomePage))
    ->Arg(int(Scene::kLightPage))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
