/*
 * Turns stored text into an address and refuses it unless QUrl, in strict mode, parses it as an
 * http or https URL with a host.
 */
#include "features/keys/web_address.h"

#include <QRegularExpression>
#include <QUrl>

std::optional<CString> WebAddressToOpen(const CString& stored)
{
    CString text = stored.trimmed();
    if (text.isEmpty()) return std::nullopt;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (!scheme.match(text).hasMatch()) {
        if (!text.contains(u"www.")) text = u"www."_qs + text;
        text = u"http://"_qs + text;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    const QString s = url.scheme().toLower();
    if (s != u"http" && s != u"https") return std::nullopt;
    if (url.host().isEmpty()) return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}
