// oxa_gallery: one window with every standard control of oxa in its states,
// for looking at the skin and for driving the controls from outside (see
// gallery_options.h for the command line, gallery_dialog.h for what it
// prints and stdin_commands.h for what it reads).
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "oxa/core/manager.h"
#include "oxa/core/native_window.h"
#include "oxa/core/screenshot.h"
#include "oxa/gallery/gallery_dialog.h"
#include "oxa/gallery/gallery_options.h"
#include "oxa/gallery/stdin_commands.h"

using namespace OXA;
using gallery::GalleryDialog;

namespace {

// The whole screen as the display shows it (popups included).
bool GrabScreen(const QString& path)
{
    // grabWindow with window id 0 captures the whole screen, so popups outside the gallery window
    // are included.
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->grabWindow(0).save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QString error;
    // An empty optional means bad arguments, and error then holds the reason.
    const auto options = gallery::ParseGalleryOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "oxa_gallery: %s\n", error.toLocal8Bit().constData());
        // Status 2 marks a command-line error; 1 marks a failure to create the window or save a
        // picture.
        return 2;
    }

    GalleryDialog dialog(stdout, options->screen);
    if (!dialog.Create(nullptr, u"oxa gallery"_qs, WS_POPUP | WS_VISIBLE, 0,
                       CRect(0, 0, GalleryDialog::kWidth, GalleryDialog::kHeight)))
        return 1;
    if (options->describe)
        dialog.Describe();
    // A screenshot alone ends the program with 0; if an exit delay is also given, the program
    // keeps running.
    if (!options->screenshot.isEmpty()) {
        if (!SaveWindowScreenshot(dialog, options->screenshot)) {
            std::fprintf(stderr, "oxa_gallery: cannot save %s\n", options->screenshot.toLocal8Bit().constData());
            return 1;
        }
        if (!options->exitAfterMs)
            return 0;
    }
    // The clipboard text is set before the loop starts, so it is ready for any paste.
    if (options->clipboard)
        QGuiApplication::clipboard()->setText(*options->clipboard);

    // Both the exit timer and the quit command can call finish; this flag makes it run only once.
    bool finished = false;
    auto finish = [&] {
        if (finished)
            return;
        finished = true;
        // Both pictures are taken before DestroyWindow, while the window still exists.
        if (!options->finalShot.isEmpty())
            SaveWindowScreenshot(dialog, options->finalShot);
        if (!options->grabScreen.isEmpty())
            GrabScreen(options->grabScreen);
        // Destroying the window reaches PostNcDestroy, which posts the quit that ends MessageLoop.
        dialog.DestroyWindow();
    };
    if (options->exitAfterMs)
        QTimer::singleShot(*options->exitAfterMs, &app, finish);

    // Each command line is dispatched here; false is returned for an unknown command or one that
    // failed.
    gallery::StdinCommands commands([&](const QString& command, const QString& argument) {
        if (command == u"shot")
            return !argument.isEmpty() && SaveWindowScreenshot(dialog, argument);
        if (command == u"grab")
            return !argument.isEmpty() && GrabScreen(argument);
        if (command == u"text") {
            bool ok = false;
            const unsigned id = argument.toUInt(&ok);
            return ok && dialog.PrintText(id);
        }
        if (command == u"quit") {
            // Quitting is deferred to the event loop, so finish does not run inside the command
            // callback.
            QTimer::singleShot(0, &app, finish);
            return true;
        }
        return false;
    });

    // The client origin in screen coordinates lets an outside driver turn control positions into
    // screen clicks.
    const CPoint origin = dialog.ClientToScreen(CPoint(0, 0));
    // Reporting starts only now, so notifications sent while the controls were created are not
    // printed.
    dialog.StartReporting();
    std::printf("ready x=%d y=%d w=%d h=%d\n", origin.x, origin.y, GalleryDialog::kWidth, GalleryDialog::kHeight);
    std::fflush(stdout);
    // This returns the code passed to the quit message, which is 0 from PostNcDestroy.
    const int code = Manager::MessageLoop();
    return code;
}
