#pragma once

// Every test program starts with this: a private working folder (settings
// file and result files land there), QStandardPaths' test folders (the log)
// in a home of the test program's own, and message boxes and file dialogs
// answered from a script.
#include "ui_seams.h"

#include <QByteArray>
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

// Points HOME and the XDG data, config and cache folders into a temporary
// folder of this test program's own, the first time it is called; it stays
// until the program ends. QStandardPaths' test folders lie under HOME
// (~/.qttest/...), so the program's log, like anything else kept there, is
// this run's alone: two runs of the suite at once on one machine never read
// each other's records. A program that a test starts inherits these folders.
inline QString test_home()
{
    static QTemporaryDir home;
    static const QString path = [] {
        if (!home.isValid())
            qFatal("no temporary folder for the test's home: %s", qPrintable(home.errorString()));
        const QString root = home.path();
        const QByteArray encoded = QFile::encodeName(root);
        qputenv("HOME", encoded);
        qputenv("XDG_DATA_HOME", encoded + "/.local/share");
        qputenv("XDG_CONFIG_HOME", encoded + "/.config");
        qputenv("XDG_CACHE_HOME", encoded + "/.cache");
        return root;
    }();
    return path;
}

class TestEnv {
public:
    TestEnv()
    {
        test_home();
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
