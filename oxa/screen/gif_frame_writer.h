#pragma once
// Collects frames of a looping animation and writes them as one GIF file.
// Every frame is a canvas-sized picture with the source fitted into it
// (aspect threshold canvas width / height) on a transparent canvas; its
// colours (at most 255 plus one transparent entry) are chosen and dithered
// by libimagequant. Each frame replaces the one before it (disposal
// "restore to background"), and a NETSCAPE2.0 block makes the animation
// loop. The file is encoded in memory and written atomically.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

#include "oxa/core/oxa_export.h"

namespace OXA {

class OXA_API GifFrameWriter {
public:
    int canvasWidth = 1300;
    int canvasHeight = 100;
    int loopCount = 0;       // 0: endless
    int defaultDelay = 10;   // kept for the record; each frame has its own delay
    bool started = false;
    bool hasFirstFrame = false;
    QString path;
    QImage firstFrame;
    std::vector<QImage> furtherFrames;
    std::vector<int> delays;  // hundredths of a second, one per frame

    // Sets the target and the canvas (a width below 1 becomes 320).
    void Start(const QString& target, int width, int height);
    // Adds the picture stored in file with a delay in milliseconds (the
    // GIF keeps delay / 10 hundredths). False when nothing was started or
    // the canvas has no pixels; an unreadable file adds a transparent
    // frame, as a failed draw leaves the canvas.
    bool AddFrame(const QString& file, int delayMs);
    // The same for a picture in memory.
    bool AddFrame(const QImage& picture, int delayMs);
    // Writes the file; true only when every frame was encoded and the whole
    // file put in place. Clears started and hasFirstFrame.
    bool Finish();
    // The encoded animation of the frames added so far; empty on failure.
    QByteArray Encode() const;
};

}  // namespace OXA
