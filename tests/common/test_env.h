#pragma once

// Every test program starts with this: a private working folder (settings
// file and result files land there), QStandardPaths' test folders (the log),
// and message boxes and file dialogs answered from a script.
#include "ui_seams.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The cap of every wait in the tests. A wait waits for the thing itself
// (a run's end, a window, a signal, a process); only a hang runs into this
// cap, however busy the machine is. It stays below the limits of a test
// function and of a test program (cmake/LemtaroTest.cmake), so that a hang
// in a wait is told by the wait.
constexpr int kWaitCapMs = 120000;

// Waits, handling events, until `done()` holds; false only at the cap.
template <class Pred>
bool wait_until(Pred done, int cap_ms = kWaitCapMs)
{
    return QTest::qWaitFor(done, cap_ms);
}

class TestEnv {
public:
    TestEnv()
    {
        QStandardPaths::setTestModeEnabled(true);
        ui::set_scripted(true);
        ui::reset();
        m_old = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    ~TestEnv() { QDir::setCurrent(m_old); }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

inline QByteArray read_all(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline void write_all(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}
