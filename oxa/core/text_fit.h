#pragma once
// A short text fitted to a box that may be too small for it: key caps,
// legends and labels. The text keeps its size when it fits on one line;
// else it wraps at a space onto two lines when the box is tall enough for
// two; else it takes a smaller size, a pixel at a time, down to a floor
// (trying one line, then two, at each size); at the floor what still does
// not fit ends in an ellipsis. No line is ever wider than the box, so a
// centred line is never cut at its start.
//
// Fitting measures and shapes the text; drawing the result does neither
// (each line is kept as a prepared static text), so callers fit once per
// text and box and draw from the result on every paint.
#include <QFont>
#include <QList>
#include <QRectF>
#include <QStaticText>
#include <QStringList>

#include "oxa/core/cstring.h"
#include "oxa/core/oxa_export.h"

class QPainter;

namespace OXA {

struct OXA_API FittedText {
    QFont font;               // the face at the size the text fits
    QStringList lines;        // one or two; empty for an empty text
    QList<qreal> widths;      // each line's advance
    QList<QStaticText> shaped;  // each line, prepared with font
    qreal ascent = 0;
    qreal lineHeight = 0;     // ascent + descent
    qreal lineSpacing = 0;    // from one line's top to the next's
    bool elided = false;      // the last line ends in an ellipsis
    bool shrunk = false;      // font is smaller than the one asked for

    // The widest line.
    qreal Width() const;
    // From the first line's top to the last line's bottom.
    qreal Height() const;
};

// Fits text into a box of `box` size, starting at font's size and going
// no smaller than minPixelSize pixels. Line breaks in text count as spaces.
OXA_API FittedText FitText(const QFont& font, QSizeF box, const CString& text, int minPixelSize);

// Where the fitted lines go in box: the block of lines placed by the
// vertical alignment flag (top, centre or bottom), each line by the
// horizontal one (left, centre or right). Returns the top-left corner of
// each line.
OXA_API QList<QPointF> FittedLinePositions(const FittedText& fit, const QRectF& box, Qt::Alignment align);

// Draws the fitted lines in box with the painter's pen.
OXA_API void DrawFittedText(QPainter& p, const QRectF& box, const FittedText& fit, Qt::Alignment align);

}  // namespace OXA
