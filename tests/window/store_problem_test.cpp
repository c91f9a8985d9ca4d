// A damaged store met when the window opens: the file is set aside under a
// name of its own, the user is told where it went, and the window goes on
// with a fresh store.
#include <QDir>
#include <QFile>

#include "app/shell/language_texts.h"
#include "app/window/ui_message_box.h"
#include "oxa/controls/text.h"
#include "tests/window/window_test_support.h"

using namespace wintest;
using namespace OXA;

namespace {

class StoreProblemTest : public MainWindowFixture {
protected:
    QString DbFolder() const { return m_home.path() + u"/data/db"_qs; }
};

// The texts of the program's message box while it is shown; empty when none.
struct ShownBox {
    QString title;
    QString message;
};

ShownBox ReadShownBox()
{
    auto* native = dynamic_cast<NativeWindow*>(ShownWindow(u"MessageBox"_qs));
    auto* box = native ? dynamic_cast<CUIMessageBox*>(native->Owner()) : nullptr;
    if (!box) return {};
    auto* title = dynamic_cast<MText*>(box->GetControl(31));
    auto* message = dynamic_cast<MText*>(box->GetControl(32));
    return {title ? title->GetTitle() : QString(), message ? message->GetTitle() : QString()};
}

TEST_F(StoreProblemTest, ADamagedStoreIsSetAsideAndTheUserToldWhereItWent)
{
    QDir().mkpath(DbFolder());
    const QByteArray damaged("this is not a database, but the user's rows might be in it");
    {
        QFile file(DbFolder() + u"/vn104_datav1.db"_qs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    // The box is modal: read it and press OK from inside its own run.
    ShownBox seen;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        const ShownBox box = ReadShownBox();
        if (box.title.isEmpty()) return;
        reader.stop();
        seen = box;
        ClickWindow(ShownWindow(u"MessageBox"_qs), QPoint(190, 175));
    });
    reader.start(20);

    StartSide(u"101:0"_qs);
    OpenWindow();
    ASSERT_TRUE(WaitForView(true));
    ASSERT_TRUE(WaitFor([&] { return !seen.title.isEmpty() && !ShownWindow(u"MessageBox"_qs); }));

    const QStringList aside = QDir(DbFolder()).entryList({u"vn104_datav1.db.broken-*"_qs}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << qPrintable(aside.join(u' '));
    QFile kept(DbFolder() + u'/' + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);

    EXPECT_EQ(seen.title, GetText(1260));
    EXPECT_TRUE(seen.message.contains(aside.first())) << qPrintable(seen.message);
    // The window carries on over a fresh, usable store in the same place.
    QFile fresh(DbFolder() + u"/vn104_datav1.db"_qs);
    ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fresh.read(16).startsWith("SQLite format 3"));
}

}  // namespace
