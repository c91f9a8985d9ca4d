#pragma once
// Generated installation data of any size, for the tests and benchmarks of
// the readers' limits: a layout of n keys and a catalogue of n keyboards, one
// element a line so that messages can be checked against known lines.
#include "platform/cstring.h"

// Key k (0-based) of LayoutText stands on this line.
constexpr int kFirstKeyLine = 5;
// Keyboard k (0-based) of CatalogueText stands on this line.
constexpr int kFirstKeyboardLine = 3;

// A layout with `keys` keys in a grid of 32 columns; `name` is every key's label.
inline CString LayoutText(int keys, const CString& name = u"K"_qs)
{
    CString t = u"<device.info>\n<light rgb_keyboard=\"1\"/>\n"_qs;
    t += CString(u"<Keyboard xpos=\"0\" ypos=\"0\" width=\"320\" height=\"%1\" image=\"k.png\" "
                 "row_count=\"8\" col_count=\"21\">\n<KeyItems>\n"_qs)
             .arg((keys / 32 + 1) * 10);
    for (int k = 0; k < keys; ++k)
        t += CString(u"<key code=\"%1\" name=\"%2\" key_index=\"%3\" light_index=\"%3\" rect_left=\"%4\" "
                     "rect_top=\"%5\" rect_width=\"9\" rect_height=\"9\" row_col=\"%6,%7\"/>\n"_qs)
                 .arg(CString::number(4 + k % 200, 16))
                 .arg(name)
                 .arg(k % 142 + 1)
                 .arg(k % 32 * 10)
                 .arg(k / 32 * 10)
                 .arg(k % 8)
                 .arg(k / 8 % 21);
    t += u"</KeyItems>\n</Keyboard>\n</device.info>\n"_qs;
    return t;
}

// A catalogue with `keyboards` keyboards (device types 100 up), each with a
// cable connection and the layout `layout`; `name` is every keyboard's name.
inline CString CatalogueText(int keyboards, const CString& name = u"Board"_qs, const CString& layout = u"vn104"_qs)
{
    CString t = u"<config>\n<device.info>\n"_qs;
    for (int k = 0; k < keyboards; ++k)
        t += CString(u"<keyboard name=\"%1\" device_type=\"%2\" device_info=\"%3\"><mode value=\"0\" vid=\"3A7E\" "
                     "pid=\"%4\" product_name=\"P\" hid_interface=\"VID_3A7E&amp;PID_%4&amp;MI_02\"/></keyboard>\n"_qs)
                 .arg(name)
                 .arg(100 + k)
                 .arg(layout)
                 .arg(CString::number(k + 1, 16).toUpper().rightJustified(4, u'0'));
    t += u"</device.info>\n<language.info default_lan=\"1033\"><lan value=\"1033\"/></language.info>\n"
         "<software name=\"Varnet\" version=\"1.0\"/>\n</config>\n"_qs;
    return t;
}
