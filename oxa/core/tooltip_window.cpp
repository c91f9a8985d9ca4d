/*
 * Shows a small tooltip window with wrapped text after the pointer rests over its owner window.
 * Activate stores the text, marks the tooltip armed and starts the delay timer, and RelayMove
 * restarts that timer while the window is still hidden. When the timer fires, event stops it,
 * shows the window and calls Render. Render builds the picture, sizes and places the window beside
 * the cursor, then paints it through a backing store that is created on first use. Later expose
 * events only repaint that cached picture, and Deactivate clears the text and hides the window.
 */
#include "oxa/core/tooltip_window.h"

#include <QBackingStore>
#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QTimerEvent>

#include "oxa/core/font_collection.h"
#include "oxa/core/manager.h"

namespace OXA {
namespace {
// Text wraps at kMaxWidth - 12 = 244 pixels, so with 6 pixels of padding on each side the picture
// is never wider than 256.
constexpr int kMaxWidth = 256;
// The pointer must rest this long before the tooltip appears; every Activate or RelayMove call
// starts the wait again.
constexpr int kDelayMs = 500;
QFont TipFont() { return MakeFont(nullptr, 12, 0); }
// The dark skin: panel, a border in the accent colour, light text.
const QColor kBack(0x2E, 0x30, 0x36);
const QColor kBorder(0xEE, 0x6E, 0x01);
const QColor kText(0xE6, 0xE6, 0xE6);
}  // namespace

TooltipWindow::TooltipWindow(QWindow* owner) : QWindow(), m_owner(owner)
{
    // The window takes no focus and lets input pass through, so showing it never steals keys or
    // clicks from the owner.
    setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    // A raster surface is needed because Paint draws through a QBackingStore.
    setSurfaceType(QSurface::RasterSurface);
    if (owner)
        setTransientParent(owner);
}

TooltipWindow::~TooltipWindow() = default;

void TooltipWindow::Activate(const CString& text)
{
    // Empty text is handled as Deactivate, so an empty panel is never shown.
    if (text.isEmpty()) {
        Deactivate();
        return;
    }
    m_text = text;
    m_active = true;
    // Starting a running QBasicTimer restarts it; it repeats until stopped, which event does on
    // the first tick.
    m_delay.start(kDelayMs, this);
}

void TooltipWindow::Deactivate()
{
    m_active = false;
    m_text.clear();
    m_delay.stop();
    hide();
}

void TooltipWindow::RelayMove()
{
    // Only an armed tooltip that is still hidden restarts its wait; once shown, it stays where it
    // was placed.
    if (m_active && !isVisible())
        m_delay.start(kDelayMs, this);
}

QImage TooltipWindow::Picture(const CString& text)
{
    const QFont font = TipFont();
    const QFontMetrics fm(font);
    // The height of 10000 acts as no limit. For example, text measuring 100 by 15 gives a 112 by
    // 23 image.
    const QRect textRect = fm.boundingRect(QRect(0, 0, kMaxWidth - 12, 10000), Qt::TextWordWrap, text);
    QImage image(textRect.width() + 12, textRect.height() + 8, QImage::Format_ARGB32_Premultiplied);
    const QRect all = image.rect();
    QPainter p(&image);
    p.fillRect(all, kBack);
    p.setPen(kBorder);
    // A one-pixel pen draws one pixel past the rectangle, so shrinking it by one keeps the border
    // on the image's last row and column.
    p.drawRect(all.adjusted(0, 0, -1, -1));
    p.setFont(font);
    p.setPen(kText);
    // These insets of 6 and 4 match the 12 and 8 pixels added to the image size.
    p.drawText(all.adjusted(6, 4, -6, -4), Qt::TextWordWrap, text);
    return image;
}

void TooltipWindow::Render()
{
    // Sized and placed once per showing; the window system's expose events
    // only repaint (moving or resizing here again would expose the window
    // anew, and on some platforms that never ends).
    m_picture = Picture(m_text);
    if (size() != m_picture.size())
        resize(m_picture.size());
    // Global cursor position, offset 12 right and 20 down so the tip does not sit under the
    // pointer.
    const QPoint at = QCursor::pos() + QPoint(12, 20);
    if (position() != at)
        setPosition(at);
    Paint();
}

void TooltipWindow::Paint()
{
    // Expose can arrive before the first Render; with no picture there is nothing to paint.
    if (m_picture.isNull())
        return;
    if (!m_store)
        m_store = std::make_unique<QBackingStore>(this);
    if (m_store->size() != m_picture.size())
        m_store->resize(m_picture.size());
    const QRect all(QPoint(0, 0), m_picture.size());
    m_store->beginPaint(all);
    if (QPaintDevice* dev = m_store->paintDevice()) {
        QPainter p(dev);
        // Source mode copies the picture's pixels and alpha as they are, rather than blending them
        // over the store's old contents.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, m_picture);
    }
    m_store->endPaint();
    m_store->flush(all);
}

bool TooltipWindow::event(QEvent* e)
{
    // Only the delay timer's event is handled here; stopping it turns the repeating timer into a
    // single delay.
    if (e->type() == QEvent::Timer && static_cast<QTimerEvent*>(e)->timerId() == m_delay.timerId()) {
        m_delay.stop();
        // The tooltip may have been disarmed while waiting, so it is only shown if it is still
        // armed with text.
        if (m_active && !m_text.isEmpty()) {
            show();
            Render();
        }
        return true;
    }
    // An expose only repaints the cached picture; it does not call Render, so the window is not
    // moved or resized again.
    if (e->type() == QEvent::Expose && isExposed() && m_active) {
        Paint();
        return true;
    }
    return QWindow::event(e);
}

}  // namespace OXA
