#include "device/catalogue.h"

#include <optional>

#include <QDebug>

#include "device/data_file_limits.h"
#include "device/element_lines.h"
#include "device/number_text.h"
#include "xml/xml_document.h"

namespace {

CString DevicePicture(const CString& programFolder, const CString& name)
{
    return programFolder + u"/device/"_qs + name;
}

// Reads attributes of the current element. A text longer than any the
// catalogue needs refuses the whole file; the first refusal is kept with the
// line of its element.
class CatalogueReader {
public:
    explicit CatalogueReader(XmlDocument& doc) : m_doc(doc), m_lines(doc) {}

    CString Text(const CString& name)
    {
        CString value = m_doc.GetAttribute(name);
        if (value.size() <= kMaxAttributeLength) return value;
        Refuse(CString(u"<%1> %2 holds %3 characters, more than the %4 an attribute may hold"_qs)
                   .arg(m_doc.GetTagName(), name)
                   .arg(value.size())
                   .arg(kMaxAttributeLength));
        return {};
    }
    int Decimal(const CString& name) { return DecimalValue(Text(name)); }
    unsigned Hex(const CString& name) { return HexValue(Text(name)); }

    void Refuse(const CString& message)
    {
        if (!m_refusal) m_refusal = std::make_pair(m_lines.Current(), message);
    }
    bool Refused() const { return m_refusal.has_value(); }
    const std::optional<std::pair<int, CString>>& Refusal() const { return m_refusal; }

    XmlDocument& Doc() { return m_doc; }

private:
    XmlDocument& m_doc;
    ElementLines m_lines;
    std::optional<std::pair<int, CString>> m_refusal;
};

// Reads the attributes of a `keyboard` element into an entry.
void ReadKeyboard(CatalogueReader& r, const CString& programFolder, DeviceEntry& entry)
{
    entry.name = r.Text(u"name"_qs);
    entry.deviceType = r.Decimal(u"device_type"_qs);
    entry.deviceInfo = r.Text(u"device_info"_qs);
    entry.imgConnected = DevicePicture(programFolder, r.Text(u"img_connected"_qs));
    entry.imgDisconnected = DevicePicture(programFolder, r.Text(u"img_disconnected"_qs));
}

// Reads the attributes of a `mode` element over the keyboard's values, so that
// whatever the mode does not name is inherited from its keyboard.
void ReadMode(CatalogueReader& r, DeviceEntry& entry)
{
    entry.mode = r.Decimal(u"value"_qs);
    entry.desc = r.Text(u"desc"_qs);
    entry.vendorId = r.Hex(u"vid"_qs);
    entry.productId = r.Hex(u"pid"_qs);
    entry.name = r.Text(u"product_name"_qs);
    entry.hidInterface = r.Text(u"hid_interface"_qs);
}

void ReadKeyboards(CatalogueReader& r, const CString& programFolder, Catalogue& out)
{
    XmlDocument& doc = r.Doc();
    if (!doc.FindElement(u"device.info"_qs)) return;
    doc.EnterElement();
    while (!r.Refused() && doc.FindElement(u"keyboard"_qs)) {
        if (out.keyboards.size() >= size_t(kMaxCatalogueKeyboards)) {
            r.Refuse(CString(u"more than %1 <keyboard> elements; the catalogue is not read"_qs)
                         .arg(kMaxCatalogueKeyboards));
            break;
        }
        DeviceEntry entry;
        ReadKeyboard(r, programFolder, entry);
        out.keyboards.push_back(entry);
        doc.EnterElement();
        while (!r.Refused() && doc.FindElement(u"mode"_qs)) {
            ReadMode(r, entry);
            out.modes.push_back(entry);
        }
        doc.LeaveElement();
    }
    doc.LeaveElement();
}

void ReadLanguages(CatalogueReader& r, Catalogue& out)
{
    XmlDocument& doc = r.Doc();
    if (!doc.FindElement(u"language.info"_qs)) return;
    out.defaultLanguage = r.Decimal(u"default_lan"_qs);
    doc.EnterElement();
    while (!r.Refused() && doc.FindElement(u"lan"_qs)) out.languages.push_back(r.Decimal(u"value"_qs));
    doc.LeaveElement();
}

void ReadSoftware(CatalogueReader& r, Catalogue& out, bool nameOnly)
{
    XmlDocument& doc = r.Doc();
    if (!doc.FindElement(u"software"_qs)) return;
    out.software.name = r.Text(u"name"_qs);
    if (nameOnly) return;
    out.software.version = r.Text(u"version"_qs);
    doc.EnterElement();
    if (doc.FindElement(u"website"_qs)) out.software.website = r.Text(u"url"_qs);
    if (doc.FindElement(u"store"_qs)) out.software.store = r.Text(u"url"_qs);
    if (doc.FindElement(u"upgrade"_qs)) out.software.upgrade = r.Text(u"url"_qs);
    if (doc.FindElement(u"copyright"_qs)) out.software.copyright = r.Text(u"info"_qs);
    doc.LeaveElement();
}

// Hands a refusal to the caller, or to standard error when the caller does
// not ask for it.
void Tell(const CString& message, CString* refusal)
{
    if (refusal)
        *refusal = message;
    else
        qWarning().noquote() << message;
}

// Reads the file: the keyboards unless `nameOnly`, the languages and the
// software values. False (and an empty catalogue) when the file cannot be
// read or is refused.
bool Read(const CString& path, const CString& programFolder, Catalogue& out, bool nameOnly, CString* refusal)
{
    out = Catalogue();
    if (const std::optional<CString> tooLarge = DataFileSizeRefusal(path)) {
        Tell(DataFileMessage(path, 0, *tooLarge), refusal);
        return false;
    }
    XmlDocument doc;
    if (!doc.LoadFile(path) || !doc.FindElement(u"config"_qs) || !doc.EnterElement()) return false;
    CatalogueReader r(doc);
    if (!nameOnly) ReadKeyboards(r, programFolder, out);
    ReadLanguages(r, out);
    ReadSoftware(r, out, nameOnly);
    if (r.Refused()) {
        out = Catalogue();
        Tell(DataFileMessage(path, r.Refusal()->first, r.Refusal()->second), refusal);
        return false;
    }
    return true;
}

}  // namespace

const DeviceEntry* Catalogue::FindKeyboard(int deviceType) const
{
    for (const DeviceEntry& k : keyboards)
        if (k.deviceType == deviceType) return &k;
    return nullptr;
}

bool ReadCatalogue(const CString& path, const CString& programFolder, Catalogue& out, CString* refusal)
{
    return Read(path, programFolder, out, false, refusal);
}

bool ReadSoftwareName(const CString& path, Catalogue& out, CString* refusal)
{
    return Read(path, CString(), out, true, refusal);
}
