// varnetctl capture: the music lighting's sources without a window. Audio:
// the real loopback capture and analysis, the peak and the 64 bin levels
// every 100 ms. Screen: one pass, its 18 x 6 cells and the key grid. What is
// captured is only printed, never written anywhere.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "cli/commands.h"
#include "features/lighting/screen_reduction.h"
#include "features/lighting/spectrum_analysis.h"
#include "platform/pulse_loopback_capture.h"
#include "platform/x11_screen_grab.h"

namespace {

// NAME=VALUE words after the first; `fallback` when absent; -1 when invalid.
int NumberArgument(const QStringList& words, const QString& name, int fallback, int low, int high)
{
    // Index 0 holds the subcommand word, so the search starts at 1; the first matching word
    // decides and later duplicates are ignored.
    for (int i = 1; i < words.size(); ++i) {
        if (!words[i].startsWith(name + u'=')) continue;
        bool ok = false;
        const int v = words[i].mid(name.size() + 1).toInt(&ok);
        // A value that is not a number or lies outside low..high gives -1, e.g. seconds=0 or
        // seconds=abc.
        return ok && v >= low && v <= high ? v : -1;
    }
    return fallback;
}

CString Hex(music::Colour c)
{
    // Two hex digits a channel, red first: red 255, green 128, blue 0 give "FF8000".
    return CString::asprintf("%02X%02X%02X", music::Red(c), music::Green(c), music::Blue(c));
}

class PeakAndAnalysis : public AudioSampleSink {
public:
    void TakeSamples(const float* data, std::size_t floats, std::size_t frames) override
    {
        // Non-finite samples are skipped so they never become the peak.
        for (std::size_t i = 0; i < floats; ++i)
            if (std::isfinite(data[i])) peak = std::max(peak, std::fabs(data[i]));
        analysis.AddSamples(data, floats, frames, 300);
    }
    // Cleared after each report, so every report shows the peak since the one before.
    float peak = 0;
    music::SpectrumAnalysis analysis;
};

int CaptureAudio(const CommandLine& line)
{
    const int seconds = NumberArgument(line.words, u"seconds"_qs, 5, 1, 3600);
    if (seconds < 0) {
        PrintError(u"varnetctl: capture audio [seconds=1..3600]\n"_qs);
        return 2;
    }
    PulseLoopbackCapture capture;
    capture.SetCorked(false);
    if (!capture.Open()) {
        PrintError(u"varnetctl: no sound to capture: no PulseAudio server answered, or it has no output\n"_qs);
        return 1;
    }
    const CString source = CString::fromStdString(capture.SourceName());
    if (line.json)
        Print(QString::fromUtf8(QJsonDocument(QJsonObject{{u"source"_qs, source},
                                                          {u"format"_qs, u"float32le"_qs},
                                                          {u"channels"_qs, 2},
                                                          {u"rate"_qs, capture.Rate()}})
                                    .toJson(QJsonDocument::Compact)) +
              u"\n"_qs);
    else
        Print(CString(u"source: %1\nformat: float32le, 2 channels, %2 Hz\n"_qs).arg(source).arg(capture.Rate()));

    PeakAndAnalysis sink;
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    // The loop decays, drains, analyses and sleeps 15 ms; a report is due every 100 ms.
    auto nextReport = Clock::now() + std::chrono::milliseconds(100);
    int elapsed = 0;
    while (Clock::now() < end) {
        sink.analysis.Decay();
        // A failed drain ends the command with exit code 1.
        if (!capture.Drain(sink)) {
            PrintError(u"varnetctl: the capture stopped\n"_qs);
            return 1;
        }
        sink.analysis.Analyse();
        if (Clock::now() >= nextReport) {
            // Advanced from the previous due time, not from now, so reports keep a 100 ms grid;
            // elapsed counts reports times 100, not measured time.
            nextReport += std::chrono::milliseconds(100);
            elapsed += 100;
            const auto& levels = sink.analysis.Levels();
            if (line.json) {
                QJsonArray bins;
                // Every fourth level is taken, indexes 0, 4, ..., 252, giving 64 bins; JSON rounds
                // each to three decimals, so 0.12345 becomes 0.123.
                for (int k = 0; k < 64; ++k) bins.append(double(std::lround(levels[size_t(4 * k)] * 1000)) / 1000);
                Print(QString::fromUtf8(QJsonDocument(QJsonObject{{u"ms"_qs, elapsed},
                                                                  {u"peak"_qs, double(sink.peak)},
                                                                  {u"levels"_qs, bins}})
                                            .toJson(QJsonDocument::Compact)) +
                      u"\n"_qs);
            } else {
                CString text = CString(u"%1 ms peak %2 levels"_qs).arg(elapsed, 6).arg(double(sink.peak), 0, 'f', 3);
                // The text form scales by 99 and truncates, so a level of 0.5 prints as 49.
                for (int k = 0; k < 64; ++k) text += CString(u" %1"_qs).arg(int(levels[size_t(4 * k)] * 99));
                Print(text + u"\n"_qs);
            }
            sink.peak = 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    return 0;
}

int CaptureScreen(const CommandLine& line)
{
    // Defaults are 21 columns and 6 rows; out-of-range values give the usage text and exit code 2.
    const int columns = NumberArgument(line.words, u"columns"_qs, 21, 1, music::kMaxColumns);
    const int rows = NumberArgument(line.words, u"rows"_qs, 6, 1, music::kMaxRows);
    if (columns < 0 || rows < 0) {
        PrintError(u"varnetctl: capture screen [columns=1..32] [rows=1..8]\n"_qs);
        return 2;
    }
    X11ScreenGrab grab;
    ScreenPicture picture;
    music::ScreenCells cells{};
    // A failed grab or a failed reduction both end with exit code 1.
    if (!grab.Grab(picture) || !music::ReduceScreen(picture.pixels, picture.width, picture.height, picture.stride, cells)) {
        PrintError(u"varnetctl: no screen to capture: no X display (DISPLAY) answered, or it is not 24/32-bit\n"_qs);
        return 1;
    }
    music::ScreenGrid grid{};
    music::SpreadScreenCells(cells, rows, columns, grid);
    if (line.json) {
        QJsonArray cellRows, gridRows;
        for (int r = 0; r < music::kCellRows; ++r) {
            QJsonArray row;
            // Cells are stored row by row: cell (r, c) is at r * kCellColumns + c.
            for (int c = 0; c < music::kCellColumns; ++c) row.append(Hex(cells[size_t(r * music::kCellColumns + c)]));
            cellRows.append(row);
        }
        for (int r = 0; r < rows; ++r) {
            QJsonArray row;
            // The grid is stored column by column with a fixed stride of kMaxRows, whatever rows
            // were asked for: column 2, row 3 is at 2 * kMaxRows + 3.
            for (int c = 0; c < columns; ++c) row.append(Hex(grid[size_t(c * music::kMaxRows + r)]));
            gridRows.append(row);
        }
        Print(QString::fromUtf8(QJsonDocument(QJsonObject{{u"width"_qs, picture.width},
                                                          {u"height"_qs, picture.height},
                                                          {u"shared_memory"_qs, grab.UsesSharedMemory()},
                                                          {u"cells"_qs, cellRows},
                                                          {u"grid"_qs, gridRows}})
                                    .toJson(QJsonDocument::Compact)) +
              u"\n"_qs);
        return 0;
    }
    CString text = CString(u"screen: %1 x %2 (%3)\ncells:\n"_qs)
                       .arg(picture.width)
                       .arg(picture.height)
                       .arg(grab.UsesSharedMemory() ? u"shared memory"_qs : u"plain requests"_qs);
    for (int r = 0; r < music::kCellRows; ++r) {
        QStringList row;
        for (int c = 0; c < music::kCellColumns; ++c) row << Hex(cells[size_t(r * music::kCellColumns + c)]);
        text += u"  "_qs + row.join(u' ') + u"\n"_qs;
    }
    text += CString(u"grid %1 x %2:\n"_qs).arg(columns).arg(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c) row << Hex(grid[size_t(c * music::kMaxRows + r)]);
        text += u"  "_qs + row.join(u' ') + u"\n"_qs;
    }
    Print(text);
    return 0;
}

}  // namespace

// Exit codes: 2 for usage, 1 when capture fails, 0 on success; no words at all give an empty first
// word and the usage text.
int RunCaptureCommand(const CommandLine& line)
{
    const QString what = line.words.value(0);
    if (what == u"audio"_qs) return CaptureAudio(line);
    if (what == u"screen"_qs) return CaptureScreen(line);
    PrintError(u"varnetctl: capture audio [seconds=N] | capture screen [columns=N] [rows=N]\n"_qs);
    return 2;
}
