#include "device/element_lines.h"

#include <algorithm>

#include "xml/xml_document.h"

int ElementLines::Current()
{
    const int offset = m_doc.GetElementOffset();
    if (offset < 0) return 0;
    const CString& text = m_doc.GetText();
    // Asked about an earlier element: count again from the start.
    if (offset < m_offset) {
        m_offset = 0;
        m_line = 1;
    }
    // An offset past the end of the text is clamped, so the count stops at the text's last line.
    const qsizetype end = std::min<qsizetype>(offset, text.size());
    m_line += int(QStringView(text).mid(m_offset, end - m_offset).count(u'\n'));
    m_offset = std::max(m_offset, end);
    return m_line;
}
