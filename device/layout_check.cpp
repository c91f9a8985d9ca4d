/*
 * Checks a layout file for the tools and collects issues by line. An oversized file is refused
 * unread, and a failed load turns the parser's result log into issues. A readable file goes
 * through the layout reader, which reports its own issues. It then gets checks the reader does not
 * make: element order, picture and grid sizes, editor and live-frame limits, duplicate codes,
 * positions and cells, and overlapping rectangles.
 */
#include "device/layout_check.h"

#include <algorithm>
#include <map>

#include "device/data_file_limits.h"
#include "device/key_codes.h"
#include "device/key_tables.h"
#include "xml/xml_document.h"

namespace {

// Music lighting paints the keyboard as a grid of at most 8 rows and 21 columns.
constexpr int kGridRows = 8;
// These bound row_count and col_count in CheckPicture.
constexpr int kGridColumns = 21;

// Counts the newlines before offset to give a 1-based line; an offset past the end gives the last
// line. Each call scans from the start, which suits the few lookups made for parse errors and
// misplaced elements.
int LineOf(const CString& text, int offset)
{
    int line = 1;
    for (int i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == u'\n') ++line;
    return line;
}


// Turns the parse errors of the document's result log into issues.
void ReportParseErrors(const XmlDocument& doc, LayoutIssues& issues)
{
    const CString parseErrors[] = {
        u"first_tag_syntax"_qs, u"exclamation_tag_syntax"_qs, u"comment_tag_syntax"_qs,
        u"cdata_section_syntax"_qs, u"doctype_tag_syntax"_qs, u"unterminated_tag_syntax"_qs,
        u"unended_start_tag"_qs, u"lone_end_tag"_qs, u"no_root_element"_qs, u"root_has_sibling"_qs,
        u"file_error"_qs};
    bool any = false;
    for (const CString& name : parseErrors) {
        // The log is wrapped in one <log> root so its entries can be searched as siblings. It is
        // reread for each error name because a search only moves forward, so entries of one name
        // placed before those of another would otherwise be missed.
        XmlDocument log(u"<log>"_qs + doc.GetResult() + u"</log>"_qs);
        log.FindElement(u"log"_qs);
        log.EnterElement();
        while (log.FindElement(name)) {
            any = true;
            CString message = u"XML error "_qs + name;
            const CString tag = log.GetAttribute(u"tagname"_qs);
            if (!tag.isEmpty()) message += u" <"_qs + tag + u">"_qs;
            const CString msg = log.GetAttribute(u"msg"_qs);
            if (!msg.isEmpty()) message += u": "_qs + msg;
            const CString offset = log.GetAttribute(u"offset"_qs);
            const int line = offset.isEmpty() ? 0 : LineOf(doc.GetText(), offset.toInt());
            issues.push_back({line, message});
        }
    }
    // A failed load whose log holds none of these names still yields one file-wide issue.
    if (!any) issues.push_back({0, u"the file cannot be read as XML"_qs});
}

// Elements the reader searches in this order; one placed before an element
// found earlier is never seen.
void ReportMisplacedElements(XmlDocument& doc, const LayoutFile& layout, LayoutIssues& issues)
{
    const struct {
        const char16_t* name;
        bool found;
    } order[] = {
        {u"menu", layout.hasMenu},           {u"menu_wireless", layout.hasMenuWireless},
        {u"function", layout.hasFunction},   {u"firmware", layout.hasFirmware},
        {u"cmd_delaytime", layout.hasCmdDelay}, {u"screen", layout.hasScreen},
        {u"light", layout.hasLight},         {u"Keyboard", layout.hasKeyboard},
    };
    // Only elements the reader did not find are probed. A fresh reader searches <device.info> from
    // its first child, so a hit means the element exists but stands before one the reader had
    // already passed. Example: <light> placed before <screen>; the reader finds screen, then
    // searches for light after it and misses it, but the probe finds light.
    for (const auto& e : order) {
        if (e.found) continue;
        const CString name = CString::fromUtf16(e.name);
        XmlDocument probe(doc.GetText());
        if (probe.FindElement(u"device.info"_qs) && probe.EnterElement() && probe.FindElement(name))
            issues.push_back({LineOf(doc.GetText(), probe.GetElementOffset()),
                              u"<"_qs + name + u"> stands before an element that is read before it, "
                                               "so it is never read; keep the order menu, menu_wireless, "
                                               "function, firmware, cmd_delaytime, screen, light, Keyboard"_qs});
    }
}

bool IsRowColText(const CString& t)
{
    auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // Accepts a row digit, one non-digit separator, then one or two column digits: "3-5" and
    // "3-12" pass, while "35", "3-" and "a-12" fail.
    if (t.size() < 3 || t.size() > 4 || !digit(t[0]) || digit(t[1])) return false;
    for (int i = 2; i < t.size(); ++i)
        if (!digit(t[i])) return false;
    return true;
}

// The per-key animation keeps per-column state for 23 columns of the editor
// key map, and a live frame carries 128 keys: keys beyond either are not
// animated (or not streamed).
constexpr int kEditorColumns = 23;
constexpr int kLiveFrameKeys = 128;

void CheckEditorLimits(const LayoutFile& layout, LayoutIssues& issues)
{
    // columns ends one past the largest column of any key whose code and cell fit the key matrix.
    // Keys outside the matrix do not count toward the editor's columns.
    int columns = 0;
    for (const LayoutKey& key : layout.keys)
        if (key.code >= 0 && key.code <= 0xFF && key.col >= 0 && key.col < kMatrixColumns && key.row >= 0 &&
            key.row < kMatrixRows)
            columns = std::max(columns, key.col + 1);
    if (columns > kEditorColumns)
        issues.push_back({0, CString(u"keys in %1 editor columns: the per-key animation moves only the first %2"_qs)
                                 .arg(columns).arg(kEditorColumns)});
    if (int(layout.keys.size()) > kLiveFrameKeys)
        issues.push_back({0, CString(u"%1 keys: a live frame of the per-key animation carries %2"_qs)
                                 .arg(layout.keys.size()).arg(kLiveFrameKeys)});
}

void CheckPicture(const LayoutFile& layout, LayoutIssues& issues)
{
    if (!layout.hasLight) issues.push_back({0, u"there is no <light> element"_qs});
    // Without <Keyboard> there is no picture or key list, so the remaining picture checks stop
    // here.
    if (!layout.hasKeyboard) {
        issues.push_back({0, u"there is no <Keyboard> element"_qs});
        return;
    }
    const KeyboardPicture& p = layout.picture;
    if (p.width <= 0 || p.height <= 0)
        issues.push_back({0, CString(u"<Keyboard> picture size %1 x %2 is empty"_qs).arg(p.width).arg(p.height)});
    if (p.rowCount > kGridRows || p.colCount > kGridColumns)
        issues.push_back({0, CString(u"<Keyboard> row_count %1 / col_count %2 exceed the %3 x %4 lighting grid"_qs)
                                 .arg(p.rowCount).arg(p.colCount).arg(kGridRows).arg(kGridColumns)});
    if (layout.keys.empty()) issues.push_back({0, u"<Keyboard> has no <KeyItems>/<key> elements"_qs});
    CheckEditorLimits(layout, issues);
}

void CheckKeys(const LayoutFile& layout, LayoutIssues& issues)
{
    const KeyboardPicture& p = layout.picture;
    // Each map keeps the first key seen for a value, so every later key with that value is
    // reported against that first one.
    std::map<int, const LayoutKey*> codes, keyPositions, lightPositions, cells;

    auto duplicate = [&](std::map<int, const LayoutKey*>& seen, int value, const LayoutKey& key,
                         const CString& what) {
        auto [it, inserted] = seen.emplace(value, &key);
        if (!inserted)
            issues.push_back({key.line, LayoutKeyLabel(key) + u": "_qs + what + u" is also used by "_qs +
                                            LayoutKeyLabel(*it->second) + CString(u" (line %1)"_qs).arg(it->second->line)});
    };

    for (size_t i = 0; i < layout.keys.size(); ++i) {
        const LayoutKey& key = layout.keys[i];
        auto report = [&](const CString& what) { issues.push_back({key.line, LayoutKeyLabel(key) + u": "_qs + what}); };

        if (!IsKeyCode(key.code)) report(u"unknown key code"_qs);
        duplicate(codes, key.code, key, u"the code"_qs);

        const KeyRect& r = key.rect;
        // An empty rectangle is not also tested against the picture bounds.
        if (r.Width() <= 0 || r.Height() <= 0)
            report(u"the rectangle is empty"_qs);
        else if (r.left < 0 || r.top < 0 || r.right > p.width || r.bottom > p.height)
            report(CString(u"rectangle (%1, %2, %3, %4) lies outside the %5 x %6 picture"_qs)
                       .arg(r.left).arg(r.top).arg(r.right).arg(r.bottom).arg(p.width).arg(p.height));
        // The first key it overlaps is named: one message a key keeps the
        // report of a layout whose keys all lie on one another readable.
        for (size_t j = 0; j < i; ++j)
            if (r.Overlaps(layout.keys[j].rect)) {
                report(u"rectangle overlaps "_qs + LayoutKeyLabel(layout.keys[j]) +
                       CString(u" (line %1)"_qs).arg(layout.keys[j].line));
                break;
            }

        // A value of 0 is treated as no position and takes no part in the duplicate test.
        if (key.keyIndex > 0)
            duplicate(keyPositions, key.keyIndex, key, CString(u"key_index %1"_qs).arg(key.keyIndex));
        if (key.lightIndex > 0)
            duplicate(lightPositions, key.lightIndex, key, CString(u"light_index %1"_qs).arg(key.lightIndex));
        // Positions beyond the blocks are reported by the table builder; a
        // position only one of the two blocks has leaves the key out of both.
        if ((key.keyIndex > 0) != (key.lightIndex > 0))
            report(u"has only one of key_index and light_index; it is placed in neither block"_qs);

        if (!key.rowCol.isEmpty()) {
            if (!IsRowColText(key.rowCol))
                report(CString(u"row_col \"%1\" is not a row digit, a separator and a column of one or two digits"_qs)
                           .arg(key.rowCol));
            else if (key.row >= p.rowCount || key.col >= p.colCount)
                report(CString(u"row_col \"%1\" is outside the %2 x %3 grid of row_count and col_count"_qs)
                           .arg(key.rowCol).arg(p.rowCount).arg(p.colCount));
            // The cell value is row*256+col, so "3-12" gives 780. With a one-digit row and a
            // column of at most two digits, different cells never share a value. The cell is
            // recorded even when its text or its place failed the tests above.
            duplicate(cells, key.row * 256 + key.col, key, u"row_col "_qs + key.rowCol);
        }
    }
}

}  // namespace

LayoutCheck CheckLayout(const CString& path)
{
    LayoutCheck check;
    XmlDocument doc;
    // A file over the size limit is not parsed at all.
    if (const std::optional<CString> tooLarge = DataFileSizeRefusal(path)) {
        check.issues.push_back({0, *tooLarge});
    } else if (!doc.LoadFile(path)) {
        ReportParseErrors(doc, check.issues);
    } else if (!ReadLayoutDocument(doc, LayoutFile(), check.layout, &check.issues)) {
        // Refused for a limit: what was read so far is no layout to check.
        check.layout = LayoutFile();
    } else {
        check.loaded = true;
        ReportMisplacedElements(doc, check.layout, check.issues);
        CheckPicture(check.layout, check.issues);
        // The tables are built only for the issues their builder reports, and are then dropped.
        KeyTables tables;
        BuildKeyTables(check.layout, tables, &check.issues);
        CheckKeys(check.layout, check.issues);
    }
    std::stable_sort(check.issues.begin(), check.issues.end(),
                     [](const LayoutIssue& a, const LayoutIssue& b) { return a.line < b.line; });
    return check;
}
