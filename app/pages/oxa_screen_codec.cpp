/*
 * Implements the screen logic's codec with the UI library's screen helpers; each method forwards
 * to one helper and reshapes its result.
 */
#include "app/pages/oxa_screen_codec.h"

#include "oxa/screen/frame_folder.h"
#include "oxa/screen/gif_frame_writer.h"
#include "oxa/screen/rgb565.h"

ScreenGifFrames OxaScreenCodec::LoadGif(const CString& file, const CString& folder)
{
    const OXA::FrameFolderResult r = OXA::WriteFrameFiles(file, folder);
    ScreenGifFrames out;
    out.frames = r.frames;
    // Copied element by element into the output's delay container.
    out.delays.assign(r.delays.begin(), r.delays.end());
    return out;
}

bool OxaScreenCodec::SaveGif(const std::vector<ScreenExportFrame>& frames, const CString& path, int width, int height)
{
    OXA::GifFrameWriter writer;
    // Frames go to the writer in the given order; Finish's result is what the caller gets.
    writer.Start(path, width, height);
    for (const ScreenExportFrame& f : frames) writer.AddFrame(f.file, f.delay);
    return writer.Finish();
}

bool OxaScreenCodec::Rgb565(const CString& file, uint8_t* out, int width, int height)
{
    return OXA::PackRgb565File(file, out, width, height);
}
