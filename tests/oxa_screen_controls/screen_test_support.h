#pragma once
// A recording dialog with a page panel that makes the screen controls by
// class name, the temporary program folder for their pictures, and pixel
// helpers.
#include <QImage>

#include "oxa/core/panel.h"
#include "tests/support/note_dialog.h"
#include "tests/support/picture_folder.h"

namespace scrtest {

using namespace OXA;
using oxatest::Note;
using oxatest::NoteDialog;
using oxatest::PictureFolder;

class ScreenPage {
public:
    // The page covers the left pageWidth pixels (all when 0).
    bool Open(int width, int height, int pageWidth = 0)
    {
        if (!dlg.Open(width, height))
            return false;
        page = dlg.Make<MPanel>(u"MTabLayout", 10, CRect(0, 0, pageWidth > 0 ? pageWidth : width, height));
        return page != nullptr;
    }
    // A control placed in the dialog itself, beside the page (its repaint
    // requests reach the window as they are).
    template <typename T>
    T* MakeTop(unsigned id, CRect rect)
    {
        auto* control = new T(&dlg, id, rect);
        control->SetManager(&dlg.GetPaintManager());
        dlg.GetPaintManager().AddControl(control);
        return control;
    }
    template <typename T>
    T* Make(const char16_t* cls, unsigned id, CRect rect)
    {
        return dynamic_cast<T*>(page->CreateControl(QString::fromUtf16(cls), id, rect, CString(), 1, 1));
    }
    QImage Shot() { return dlg.RenderImage().convertToFormat(QImage::Format_ARGB32); }
    std::vector<unsigned> Codes(unsigned id) const
    {
        std::vector<unsigned> codes;
        for (const Note& n : dlg.notes)
            if (n.id == id)
                codes.push_back(n.code);
        return codes;
    }
    void Wheel(int x, int y, int delta)
    {
        dlg.SendMessageW(WM_MOUSEWHEEL, unsigned(delta & 0xFFFF) << 16, MAKELONG(x, y));
    }
    void RightClick(int x, int y)
    {
        dlg.Move(x, y);
        dlg.Send(WM_RBUTTONDOWN, MK_RBUTTON, x, y);
        dlg.Send(WM_RBUTTONUP, 0, x, y);
    }

    PictureFolder pictures;
    NoteDialog dlg;
    MPanel* page = nullptr;
};

inline QRgb Opaque(QRgb c) { return c | 0xFF000000u; }

// How many pixels of rect have the colour (alpha ignored).
inline int Count(const QImage& argb, QRect rect, QRgb colour)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += Opaque(argb.pixel(x, y)) == Opaque(colour) ? 1 : 0;
    return n;
}

}  // namespace scrtest
