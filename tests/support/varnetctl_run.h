#pragma once
// Runs the built varnetctl with arguments (in the test's private world) and
// returns what it printed, standard output then standard error; the exit
// code goes to *code. Empty, and *code untouched, when it did not end
// within a minute.
#include <QProcess>
#include <QString>
#include <QStringList>

inline QString Varnetctl(const QStringList& args, int* code)
{
    QProcess p;
    p.start(QString::fromUtf8(VARNET_BIN_DIR) + u"/varnetctl"_qs, args);
    if (!p.waitForFinished(60000)) return {};
    *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}
