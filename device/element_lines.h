#pragma once
// Line numbers of the elements of a document read in document order. The
// count moves forward from the last element asked about, so numbering every
// element of a file costs one pass over its text.
#include "platform/cstring.h"

class XmlDocument;

class ElementLines {
public:
    explicit ElementLines(const XmlDocument& doc) : m_doc(doc) {}
    // 1-based line of the current element's "<"; 0 when there is none.
    int Current();

private:
    const XmlDocument& m_doc;
    qsizetype m_offset = 0;
    int m_line = 1;
};
