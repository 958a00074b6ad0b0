// Where the file and folder dialogs open.
#include "test_env.h"

#include <QDir>

class TestUiSeams : public QObject {
    Q_OBJECT
private slots:
    void dialogs_open_in_the_folder_last_used()
    {
        TestEnv env;
        QDir(env.path()).mkpath(QStringLiteral("corpus/sub"));
        const QString corpus = env.file(QStringLiteral("corpus"));
        const QString sub = env.file(QStringLiteral("corpus/sub"));

        // Nothing chosen yet: the home folder, not the program's folder.
        ui::push_file_name(corpus + QStringLiteral("/a.cha"));
        ui::open_file_name(nullptr, QStringLiteral("Open"), QString(), QString());
        // A chosen file: its folder, for any kind of dialog.
        ui::push_file_name(QString()); // cancelled: keeps the last folder
        ui::save_file_name(nullptr, QStringLiteral("Save"), QString(), QString());
        ui::push_file_name(sub);
        ui::existing_directory(nullptr, QStringLiteral("Folder"), QString());
        // A chosen folder: that folder itself.
        ui::open_file_name(nullptr, QStringLiteral("Open"), QString(), QString());
        // A folder asked for by the caller wins.
        ui::open_file_name(nullptr, QStringLiteral("Open"), env.path(), QString());

        QCOMPARE(ui::asked_start_folders(),
                 (QStringList{QDir::homePath(), corpus, corpus, sub, env.path()}));

        // A last folder that has gone since: the home folder again.
        QVERIFY(QDir(sub).removeRecursively());
        ui::save_file_name(nullptr, QStringLiteral("Save"), QString(), QString());
        QCOMPARE(ui::asked_start_folders().last(), QDir::homePath());
    }
};

QTEST_MAIN(TestUiSeams)
#include "tst_ui_seams.moc"
