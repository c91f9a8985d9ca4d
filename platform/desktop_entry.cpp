#include "platform/desktop_entry.h"

#include <QFile>

namespace {
constexpr qint64 kLongestEntry = 256 * 1024;  // a desktop entry is a few lines
}

std::optional<QStringList> SplitExecLine(const CString& exec)
{
    QStringList args;
    QString current;
    bool inArgument = false, quoted = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            if (inArgument) args << current;
            current.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == u'"') {
            quoted = true;
        } else if (c == u'%' && i + 1 < exec.size()) {
            const QChar code = exec[++i];
            if (code == u'%') current += u'%';
            // Any other field code stands for something the key does not
            // pass: it is dropped.
        } else {
            current += c;
        }
    }
    if (quoted) return std::nullopt;
    if (inArgument && !current.isEmpty()) args << current;
    // An argument that was only a field code leaves nothing behind.
    args.removeAll(QString());
    if (args.isEmpty()) return std::nullopt;
    return args;
}

std::optional<QStringList> DesktopEntryCommand(const CString& path)
{
    QFile file(path);
    if (file.size() > kLongestEntry || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(kLongestEntry)).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        if (!inEntry || !line.startsWith(u"Exec")) continue;
        const int eq = line.indexOf(u'=');
        if (eq < 0 || line.left(eq).trimmed() != u"Exec") continue;
        // Escapes of the value type ("\\s", "\\\\") come first, then quoting.
        QString value = line.mid(eq + 1).trimmed();
        value.replace(u"\\s"_qs, u" "_qs).replace(u"\\t"_qs, u"\t"_qs);
        value.replace(u"\\\\"_qs, u"\\"_qs);
        return SplitExecLine(value);
    }
    return std::nullopt;
}
