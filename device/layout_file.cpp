#include "device/layout_file.h"

#include <algorithm>
#include <optional>

#include <QDebug>

#include "device/data_file_limits.h"
#include "device/element_lines.h"
#include "device/key_tables.h"
#include "device/number_text.h"
#include "xml/xml_document.h"

namespace {

// Reads the attributes of the current element, and, when asked, reports the
// ones that are missing or are not numbers. A text longer than any a layout
// needs refuses the whole file: the first such refusal is kept.
class AttributeReader {
public:
    AttributeReader(XmlDocument& doc, LayoutIssues* issues) : m_doc(doc), m_issues(issues), m_lines(doc) {}

    int Line() { return m_lines.Current(); }

    CString Text(const char16_t* name, bool required)
    {
        CString value = m_doc.GetAttribute(CString::fromUtf16(name));
        if (value.size() > kMaxAttributeLength) {
            Refuse(CString(u"<%1> %2 holds %3 characters, more than the %4 an attribute may hold"_qs)
                       .arg(m_doc.GetTagName(), CString::fromUtf16(name))
                       .arg(value.size())
                       .arg(kMaxAttributeLength));
            return {};
        }
        if (required && value.isEmpty())
            Report(CString(u"<%1> has no %2 attribute"_qs).arg(m_doc.GetTagName(), CString::fromUtf16(name)));
        return value;
    }

    int Decimal(const char16_t* name, bool required = false)
    {
        const CString value = Text(name, required);
        if (!value.isEmpty() && !IsDecimalText(value))
            Report(CString(u"<%1> %2=\"%3\" is not a decimal number"_qs)
                       .arg(m_doc.GetTagName(), CString::fromUtf16(name), value));
        return DecimalValue(value);
    }

    // A decimal value the program uses as a size, position or count: one
    // outside lo..hi reads as `fallback`, so no later sum or product on it
    // can overflow.
    int Ranged(const char16_t* name, bool required, int lo, int hi, int fallback = 0)
    {
        const int value = Decimal(name, required);
        if (value >= lo && value <= hi) return value;
        Report(CString(u"<%1> %2=\"%3\" is outside %4..%5; it is read as %6"_qs)
                   .arg(m_doc.GetTagName(), CString::fromUtf16(name))
                   .arg(value).arg(lo).arg(hi).arg(fallback));
        return fallback;
    }

    unsigned Hex(const char16_t* name, bool required = false)
    {
        const CString value = Text(name, required);
        if (!value.isEmpty() && !IsHexText(value))
            Report(CString(u"<%1> %2=\"%3\" is not a hexadecimal number"_qs)
                       .arg(m_doc.GetTagName(), CString::fromUtf16(name), value));
        return HexValue(value);
    }

    bool On(const char16_t* name) { return Decimal(name) == 1; }

    void Report(const CString& message)
    {
        if (m_issues) m_issues->push_back({Line(), message});
    }

    // Refuses the file on the current element's line (the first refusal wins).
    void Refuse(const CString& message)
    {
        if (!m_refusal) m_refusal = LayoutIssue{Line(), message};
    }
    const std::optional<LayoutIssue>& Refusal() const { return m_refusal; }

private:
    XmlDocument& m_doc;
    LayoutIssues* m_issues;
    ElementLines m_lines;
    std::optional<LayoutIssue> m_refusal;
};

int ReadPageFlags(AttributeReader& r)
{
    int flags = kPageFlagsBase;
    if (r.On(u"macro")) flags |= kPageMacro;
    if (r.On(u"light_mode")) flags |= kPageLightMode;
    if (r.On(u"custom_light")) flags |= kPageCustomLight;
    if (r.On(u"user_light")) flags |= kPageUserLight;
    if (r.On(u"music")) flags |= kPageMusic;
    if (r.On(u"screen")) flags |= kPageScreen;
    if (r.On(u"sidelight")) flags |= kPageSideLight;
    return flags;
}

// Ranges of the values the program computes with. Positions and codes are
// those some table can hold; picture and screen values are far beyond any
// real keyboard yet small enough that sums and products stay in range.
constexpr int kMaxKeyCode = 0xFF;  // the key matrix and the editor map hold one byte
constexpr int kMaxAnyLightPosition = std::max(kMaxRgbLightPosition, kMaxSingleLightPosition);
constexpr int kMaxPictureCoordinate = 65535;
constexpr int kMaxScreenSide = 4096;
constexpr int kMaxScreenHead = 65535;
constexpr int kMaxByteValue = 255;  // frame and slot counts, light levels and modes
constexpr int kMaxCommandDelay = 1000;

// Reads a key; false when its code is one no key table can hold, so the key
// is left out of the layout.
bool ReadKey(AttributeReader& r, LayoutKey& key)
{
    key.line = r.Line();
    const unsigned code = r.Hex(u"code", true);
    if (code > unsigned(kMaxKeyCode)) {
        r.Report(CString(u"<key> code=\"%1\" is outside 00..FF, the codes a key table holds; "
                         "the key is left out"_qs)
                     .arg(CString::number(code, 16).toUpper()));
        return false;
    }
    key.code = int(code);
    key.name = r.Text(u"name", true);
    key.desc = r.Text(u"desc", false);
    key.keyIndex = r.Ranged(u"key_index", true, 0, kMaxKeyPosition);
    key.lightIndex = r.Ranged(u"light_index", true, 0, kMaxAnyLightPosition);
    key.icon = r.Text(u"icon", false);
    key.fnDisabled = r.Text(u"fnlayer_disable", false) == u"1";
    key.rect.left = r.Ranged(u"rect_left", true, -kMaxPictureCoordinate, kMaxPictureCoordinate);
    key.rect.top = r.Ranged(u"rect_top", true, -kMaxPictureCoordinate, kMaxPictureCoordinate);
    key.rect.right = key.rect.left + r.Ranged(u"rect_width", true, -kMaxPictureCoordinate, kMaxPictureCoordinate);
    key.rect.bottom = key.rect.top + r.Ranged(u"rect_height", true, -kMaxPictureCoordinate, kMaxPictureCoordinate);
    key.rowCol = r.Text(u"row_col", true);
    ParseRowCol(key.rowCol, key.row, key.col);
    return true;
}

void ReadKeyboard(XmlDocument& doc, AttributeReader& r, LayoutFile& out)
{
    out.hasKeyboard = true;
    KeyboardPicture& p = out.picture;
    p.bkColor = r.Hex(u"bk_color");
    p.xpos = r.Ranged(u"xpos", true, -kMaxPictureCoordinate, kMaxPictureCoordinate);
    p.ypos = r.Ranged(u"ypos", true, -kMaxPictureCoordinate, kMaxPictureCoordinate);
    p.width = r.Ranged(u"width", true, -kMaxPictureCoordinate, kMaxPictureCoordinate);
    p.height = r.Ranged(u"height", true, -kMaxPictureCoordinate, kMaxPictureCoordinate);
    p.image = r.Text(u"image", true);
    p.rowCount = r.Ranged(u"row_count", false, 0, kMatrixRows);
    p.colCount = r.Ranged(u"col_count", false, 0, kMatrixColumns);

    doc.EnterElement();
    if (doc.FindElement(u"KeyItems"_qs)) {
        doc.EnterElement();
        int count = 0;
        while (!r.Refusal() && doc.FindElement(u"key"_qs)) {
            if (++count > kMaxLayoutKeys) {
                r.Refuse(CString(u"more than %1 <key> elements; the layout is not read"_qs).arg(kMaxLayoutKeys));
                break;
            }
            LayoutKey key;
            if (ReadKey(r, key)) out.keys.push_back(std::move(key));
        }
        doc.LeaveElement();
    }
    doc.LeaveElement();
}

}  // namespace

CString LayoutKeyLabel(const LayoutKey& key)
{
    return u"key %1 \"%2\""_qs.arg(CString::number(key.code, 16).toUpper().rightJustified(2, u'0'), key.name);
}

void ParseRowCol(const CString& text, int& row, int& col)
{
    row = text.size() >= 1 ? DecimalValue(text.left(1)) : 0;
    if (text.size() < 2)
        col = 0;
    else if (text.size() == 3)
        col = DecimalValue(text.right(1));
    else
        col = DecimalValue(text.right(2));
}

bool ReadLayoutDocument(XmlDocument& doc, const LayoutFile& previous, LayoutFile& result,
                        LayoutIssues* issues, LayoutIssue* refusal)
{
    LayoutFile out;
    out.pageFlagsCable = previous.pageFlagsCable;
    out.pageFlagsReceiver = previous.pageFlagsReceiver;
    out.commandDelay = previous.commandDelay;

    AttributeReader r(doc, issues);
    if (!doc.FindElement(u"device.info"_qs)) {
        r.Report(u"the root element is not <device.info>"_qs);
        result = std::move(out);
        return true;
    }
    doc.EnterElement();

    // Children are searched in this order, each search going on after the
    // element found before: an element placed earlier in the file is missed.
    if (doc.FindElement(u"menu"_qs)) {
        out.hasMenu = true;
        out.pageFlagsCable = ReadPageFlags(r);
    }
    if (doc.FindElement(u"menu_wireless"_qs)) {
        out.hasMenuWireless = true;
        out.pageFlagsReceiver = ReadPageFlags(r);
    }
    if (doc.FindElement(u"function"_qs)) {
        out.hasFunction = true;
        out.fnLayer = r.Decimal(u"fn_layer");
        out.sleepTime = r.Decimal(u"sleep_time");
        out.keyRespondTime = r.Decimal(u"key_respondtime");
    }
    if (doc.FindElement(u"firmware"_qs)) {
        out.hasFirmware = true;
        out.firmware.version = r.Text(u"version", false);
        out.firmware.file = r.Text(u"file", false);
        out.firmware.url = r.Text(u"url", false);
    }
    if (doc.FindElement(u"cmd_delaytime"_qs)) {
        out.hasCmdDelay = true;
        out.commandDelay = r.Ranged(u"value", true, 0, kMaxCommandDelay, previous.commandDelay);
    }
    if (doc.FindElement(u"screen"_qs)) {
        out.hasScreen = true;
        ScreenInfo& s = out.screen;
        s.headLength = r.Ranged(u"gif_headlength", true, 0, kMaxScreenHead);
        s.maxFrames = r.Ranged(u"gif_maxframes", true, 0, kMaxByteValue);
        s.count = r.Ranged(u"gif_count", true, 0, kMaxByteValue);
        s.width = r.Ranged(u"width", true, 0, kMaxScreenSide);
        s.height = r.Ranged(u"height", true, 0, kMaxScreenSide);
        // The head holds the frame count and one delay byte per frame; a head
        // too short for that would let frame pixels overwrite the delays, so
        // the usable frame count is cut to what the head can describe.
        if (s.maxFrames > 0 && s.headLength < s.maxFrames + 1) {
            const int usable = s.headLength > 1 ? s.headLength - 1 : 0;
            r.Report(CString(u"<screen> gif_headlength %1 is shorter than gif_maxframes + 1 (%2); "
                             "at most %3 frames are used"_qs)
                         .arg(s.headLength).arg(s.maxFrames + 1).arg(usable));
            s.maxFrames = usable;
        }
    }
    if (doc.FindElement(u"light"_qs)) {
        out.hasLight = true;
        LightInfo& l = out.light;
        l.rgbKeyboard = r.Decimal(u"rgb_keyboard", true);
        l.defaultMode = r.Ranged(u"default_mode", false, 0, kMaxByteValue);
        l.defaultBrightness = r.Ranged(u"default_brightness", false, 0, kMaxByteValue);
        l.defaultSpeed = r.Ranged(u"default_speed", false, 0, kMaxByteValue);
        l.brightnessMax = r.Ranged(u"brightness_max", false, 0, kMaxByteValue);
        l.speedMax = r.Ranged(u"speed_max", false, 0, kMaxByteValue);
    }
    if (doc.FindElement(u"Keyboard"_qs))
        ReadKeyboard(doc, r, out);
    doc.LeaveElement();
    if (r.Refusal()) {
        if (issues) issues->push_back(*r.Refusal());
        if (refusal) *refusal = *r.Refusal();
        return false;
    }
    result = std::move(out);
    return true;
}

bool ReadLayoutFile(const CString& path, const LayoutFile& previous, LayoutFile& out, CString* refusal)
{
    std::optional<LayoutIssue> refused;
    XmlDocument doc;
    if (const std::optional<CString> tooLarge = DataFileSizeRefusal(path)) {
        refused = LayoutIssue{0, *tooLarge};
    } else {
        if (!doc.LoadFile(path)) return false;
        LayoutIssue issue;
        if (ReadLayoutDocument(doc, previous, out, nullptr, &issue)) return true;
        refused = issue;
    }
    const CString message = DataFileMessage(path, refused->line, refused->message);
    if (refusal)
        *refusal = message;
    else
        qWarning().noquote() << message;
    return false;
}
