#pragma once
// The built-in screen animations shipped with the program: for every
// keyboard of the catalogue whose layout has a `screen` element, gif_count
// animations of width x height written as PROGRAM/gif/<device_info>/<i>.gif
// with the library's GIF writer. All drawn from shapes (no font), so every
// build writes the same bytes.
#include <QImage>
#include <QString>
#include <vector>

struct ScreenAnimation {
    std::vector<QImage> frames;
    std::vector<int> delays;  // milliseconds, one per frame
};

// Design i (cycling through a clock face, a colour sweep and a bouncing
// logo) at the size, with at most maxFrames frames.
ScreenAnimation BuiltInScreenAnimation(int index, int width, int height, int maxFrames);

// The number of GIF files written.
int WriteScreenAnimations(const QString& catalogueFile, const QString& layoutsFolder, const QString& gifFolder);
