/*
 * This file gives windows their private fonts in two layers. RegisterFontFile keeps a process-wide
 * map from file path to FontFamily, guarded by its own mutex, so each file reaches QFontDatabase
 * once and later calls get the cached result. FontCollection maps face names to owned copies of
 * those results under a recursive mutex. FindTempFont always looks up the library-wide name given
 * by Manager. MakeFont and FontForText then turn a FontFamily and style bits into a QFont,
 * lowering semibold weights for CJK text.
 */
#include "oxa/core/font_collection.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRawFont>

#include "oxa/core/library_resources.h"
#include "oxa/core/manager.h"

namespace OXA {
namespace {
// The mutex is a function-local static, so it is built on first use and needs no particular
// initialisation order across files.
std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::map<CString, FontFamily>& Registered()
{
    static std::map<CString, FontFamily> registered;
    return registered;
}
}  // namespace

FontFamily RegisterFontFile(const CString& file)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    // A file that is already registered returns its stored result without touching the font
    // database again.
    auto it = Registered().find(file);
    if (it != Registered().end())
        return it->second;
    FontFamily result;
    if (QFileInfo::exists(file)) {
        const int id = QFontDatabase::addApplicationFont(file);
        // addApplicationFont returns a negative id on failure, which leaves the list of families
        // empty.
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (!families.isEmpty()) {
            result.family = families.first();
            QFile f(file);
            if (f.open(QIODevice::ReadOnly)) {
                // The raw font is read only for its style name and italic flag, so the pixel size
                // of 12 does not matter here.
                QRawFont raw(f.readAll(), 12);
                if (raw.isValid()) {
                    // The family's weight for this file's style (Semibold 600).
                    const int weight = QFontDatabase::weight(result.family, raw.styleName());
                    // A database weight of zero or less falls back to QFont::Normal (400).
                    result.weight = weight > 0 ? weight : int(QFont::Normal);
                    result.italic = raw.style() != QFont::StyleNormal;
                }
            }
        }
    }
    // Failures are not cached, so a later call with the same path tries again.
    if (!result.family.isEmpty())
        Registered().emplace(file, result);
    return result;
}

FontCollection::FontCollection() = default;
FontCollection::~FontCollection() = default;

const FontFamily* FontCollection::AddTempFont(const CString& face, const CString& file)
{
    // Registration finishes before m_mutex is taken, so the registry lock and the collection lock
    // are never held at the same time.
    const FontFamily fam = RegisterFontFile(file);
    if (fam.family.isEmpty())
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A second call with the same face replaces the stored entry, and this frees the FontFamily
    // behind any pointer handed out earlier for that face.
    auto& slot = m_families[face];
    slot = std::make_unique<FontFamily>(fam);
    return slot.get();
}

const FontFamily* FontCollection::AddTempFont(const CString& face, unsigned resourceId)
{
    // An empty path means the library has no font file for this resource id.
    const CString file = LibraryFontFile(resourceId);
    if (file.isEmpty())
        return nullptr;
    return AddTempFont(face, file);
}

const FontFamily* FontCollection::FindTempFont(const CString&)
{
    const CString face = Manager::GetFontName();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_families.find(face);
    if (it != m_families.end())
        return it->second.get();
    // An installed family of that name, cached under it.
    if (!QFontDatabase::hasFamily(face))
        return nullptr;
    // The installed family is cached with default weight (Normal) and no italic, so later lookups
    // skip hasFamily.
    auto fam = std::make_unique<FontFamily>();
    fam->family = face;
    const FontFamily* result = fam.get();
    m_families.emplace(face, std::move(fam));
    return result;
}

int FontCollection::AddGDITempFont(unsigned resourceId)
{
    const CString file = LibraryFontFile(resourceId);
    // The family is registered for the whole process but is not added to this collection's face
    // map.
    return !file.isEmpty() && !RegisterFontFile(file).family.isEmpty() ? 1 : 0;
}

void FontCollection::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_families.clear();
}

void FontCollection::AddFolderFonts(const CString& fontFolder)
{
    static const struct {
        const char16_t* file;
        const char16_t* face;
    } kFonts[] = {
        {u"OpenSans-Regular.ttf", u"Open Sans"},
        {u"OpenSans-Light.ttf", u"Open Sans Light"},
        {u"OpenSans-Semibold.ttf", u"Open Sans Semibold"},
        {u"OpenSans-ExtraBold.ttf", u"Open Sans Extrabold"},
    };
    for (const auto& f : kFonts) {
        // The folder string is joined directly to the file name, so it needs its trailing
        // separator.
        const CString path = fontFolder + QString::fromUtf16(f.file);
        if (QFileInfo::exists(path))
            AddTempFont(QString::fromUtf16(f.face), path);
    }
}

QFont MakeFont(const FontFamily* family, int pixelSize, int style)
{
    QFont font;
    if (family) {
        font.setFamilies(QStringList{family->family});
        font.setWeight(QFont::Weight(family->weight));
        font.setItalic(family->italic);
    }
    // The style bits override the family's own weight and italic; for example, style 5 gives bold
    // and underline.
    if (style & 1)
        font.setWeight(QFont::Bold);
    if (style & 2)
        font.setItalic(true);
    if (style & 4)
        font.setUnderline(true);
    // A pixel size of zero or less is clamped to 1.
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

bool HasCjkText(const CString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Surrogates: the supplementary ideograph planes.
        if ((u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) ||
            (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0xD840 && u <= 0xD87F))
            return true;
    }
    return false;
}

QFont FontForText(const QFont& font, const CString& text)
{
    const int weight = font.weight();
    // For example, weight 600 with CJK text becomes 400. Weights of 400 and 700, or text without
    // CJK, keep the font unchanged.
    if (weight <= QFont::Normal || weight >= QFont::Bold || !HasCjkText(text))
        return font;
    QFont regular = font;
    regular.setWeight(QFont::Normal);
    return regular;
}

}  // namespace OXA
