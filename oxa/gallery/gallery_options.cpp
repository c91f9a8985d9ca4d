/*
 * Turns argv into a GalleryOptions by walking the arguments once from index 1. Two flags set
 * booleans, and five options take the following argument as their value. Anything else stops the
 * parse with a message in error, so only the first bad argument is reported.
 */
#include "oxa/gallery/gallery_options.h"

#include <cstring>

namespace gallery {

std::optional<GalleryOptions> ParseGalleryOptions(int argc, char** argv, QString& error)
{
    GalleryOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--describe") == 0) {
            options.describe = true;
            continue;
        }
        if (std::strcmp(arg, "--screen") == 0) {
            options.screen = true;
            continue;
        }
        const bool takesValue = std::strcmp(arg, "--screenshot") == 0 || std::strcmp(arg, "--exit-after") == 0 ||
                                std::strcmp(arg, "--final") == 0 || std::strcmp(arg, "--grab-screen") == 0 ||
                                std::strcmp(arg, "--clipboard") == 0;
        if (!takesValue) {
            // Qt's own options (-platform, ...) were taken out by the
            // application before this runs.
            error = QStringLiteral("unknown argument %1").arg(QString::fromLocal8Bit(arg));
            return std::nullopt;
        }
        // An option given as the last argument has nothing to take: argc 2 with argv[1] "--final"
        // ends here.
        if (i + 1 >= argc) {
            error = QStringLiteral("%1 needs a value").arg(QString::fromLocal8Bit(arg));
            return std::nullopt;
        }
        // The ++i consumes the value so the loop resumes after it. A repeated option overwrites
        // its earlier value.
        const QString value = QString::fromLocal8Bit(argv[++i]);
        if (std::strcmp(arg, "--screenshot") == 0) {
            options.screenshot = value;
        } else if (std::strcmp(arg, "--final") == 0) {
            options.finalShot = value;
        } else if (std::strcmp(arg, "--grab-screen") == 0) {
            options.grabScreen = value;
        } else if (std::strcmp(arg, "--clipboard") == 0) {
            options.clipboard = value;
        } else {
            bool ok = false;
            const int ms = value.toInt(&ok);
            // toInt fails on text such as "5s" or an empty string. Negatives are refused too, so
            // "--exit-after -1" is an error while "0" is accepted.
            if (!ok || ms < 0) {
                error = QStringLiteral("--exit-after needs a number of milliseconds, not \"%1\"").arg(value);
                return std::nullopt;
            }
            options.exitAfterMs = ms;
        }
    }
    return options;
}

}  // namespace gallery
