#include "oxa/core/text_fit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>

namespace OXA {
namespace {

int PixelSizeOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// The two halves of text split at the space i.
QString Before(const QString& text, qsizetype i) { return text.left(i); }
QString After(const QString& text, qsizetype i) { return text.mid(i + 1); }

// Text on one line at fm's size, when it fits the box.
bool FitsOneLine(const QFontMetricsF& fm, const QString& text, QSizeF box)
{
    return fm.height() <= box.height() && fm.horizontalAdvance(text) <= box.width();
}

bool TwoLinesTallEnough(const QFontMetricsF& fm, QSizeF box) { return fm.lineSpacing() + fm.height() <= box.height(); }

// The space that splits text into two lines both fitting the box, the
// wider of them as narrow as it can be; -1 when there is none.
qsizetype BalancedSplit(const QFontMetricsF& fm, const QString& text, QSizeF box)
{
    qsizetype best = -1;
    qreal bestWidth = std::numeric_limits<qreal>::max();
    for (qsizetype i = text.indexOf(u' '); i >= 0; i = text.indexOf(u' ', i + 1)) {
        const qreal wider = std::max(fm.horizontalAdvance(Before(text, i)), fm.horizontalAdvance(After(text, i)));
        if (wider <= box.width() && wider < bestWidth) {
            best = i;
            bestWidth = wider;
        }
    }
    return best;
}

// The last space before which the first line still fits the width; -1 when
// even the first word is too wide.
qsizetype LongestFittingStart(const QFontMetricsF& fm, const QString& text, qreal width)
{
    qsizetype best = -1;
    for (qsizetype i = text.indexOf(u' '); i >= 0; i = text.indexOf(u' ', i + 1)) {
        if (fm.horizontalAdvance(Before(text, i)) > width)
            break;
        best = i;
    }
    return best;
}

FittedText Result(const QFont& font, const QFontMetricsF& fm, QStringList lines, bool elided, bool shrunk)
{
    FittedText fit;
    fit.font = font;
    fit.ascent = fm.ascent();
    fit.lineHeight = fm.height();
    fit.lineSpacing = fm.lineSpacing();
    fit.elided = elided;
    fit.shrunk = shrunk;
    for (QString& line : lines) {
        if (line.isEmpty())
            continue;
        fit.widths.append(fm.horizontalAdvance(line));
        QStaticText shaped(line);
        shaped.setTextFormat(Qt::PlainText);
        shaped.setPerformanceHint(QStaticText::AggressiveCaching);
        shaped.prepare(QTransform(), font);
        fit.shaped.append(std::move(shaped));
        fit.lines.append(std::move(line));
    }
    return fit;
}

}  // namespace

qreal FittedText::Width() const
{
    qreal widest = 0;
    for (qreal w : widths)
        widest = std::max(widest, w);
    return widest;
}

qreal FittedText::Height() const
{
    return lines.isEmpty() ? 0 : lineHeight + lineSpacing * qreal(lines.size() - 1);
}

FittedText FitText(const QFont& font, QSizeF box, const CString& text, int minPixelSize)
{
    const QString line = text.simplified();  // breaks and runs of spaces become one space
    const int start = PixelSizeOf(font);
    const int floor = std::min(start, std::max(1, minPixelSize));
    for (int pixels = start;; --pixels) {
        QFont sized = font;
        if (pixels != start)
            sized.setPixelSize(pixels);
        const QFontMetricsF fm(sized);
        const bool shrunk = pixels != start;
        if (line.isEmpty() || FitsOneLine(fm, line, box))
            return Result(sized, fm, {line}, false, shrunk);
        const bool twoLines = TwoLinesTallEnough(fm, box);
        if (twoLines) {
            if (const qsizetype split = BalancedSplit(fm, line, box); split >= 0)
                return Result(sized, fm, {Before(line, split), After(line, split)}, false, shrunk);
        }
        if (pixels > floor)
            continue;
        // At the floor: as much as fits, the rest cut off with an ellipsis;
        // on two lines when the first word fits the first.
        if (twoLines) {
            if (const qsizetype split = LongestFittingStart(fm, line, box.width()); split >= 0) {
                const QString rest = After(line, split);
                const QString second = fm.elidedText(rest, Qt::ElideRight, box.width());
                return Result(sized, fm, {Before(line, split), second}, second != rest, shrunk);
            }
        }
        const QString shown = fm.elidedText(line, Qt::ElideRight, box.width());
        return Result(sized, fm, {shown}, shown != line, shrunk);
    }
}

QList<QPointF> FittedLinePositions(const FittedText& fit, const QRectF& box, Qt::Alignment align)
{
    QList<QPointF> at;
    qreal top = box.top() + std::floor((box.height() - fit.Height()) / 2);
    if (align & Qt::AlignTop)
        top = box.top();
    else if (align & Qt::AlignBottom)
        top = box.bottom() - fit.Height();
    for (qsizetype i = 0; i < fit.lines.size(); ++i) {
        const qreal w = fit.widths[i];
        qreal x = box.left() + std::floor((box.width() - w) / 2);
        if (align & Qt::AlignLeft)
            x = box.left();
        else if (align & Qt::AlignRight)
            x = box.right() - w;
        at.append(QPointF(x, top + fit.lineSpacing * qreal(i)));
    }
    return at;
}

void DrawFittedText(QPainter& p, const QRectF& box, const FittedText& fit, Qt::Alignment align)
{
    if (fit.lines.isEmpty())
        return;
    const QFont old = p.font();
    p.setFont(fit.font);
    const QList<QPointF> at = FittedLinePositions(fit, box, align);
    for (qsizetype i = 0; i < at.size(); ++i)
        p.drawStaticText(at[i], fit.shaped[i]);
    p.setFont(old);
}

}  // namespace OXA
