#include "controller.h"
#include "multi_key_dict.h"
#include "test_env.h"

class TestController : public QObject {
    Q_OBJECT
private slots:
    void defaults_without_a_settings_file()
    {
        TestEnv env;
        Controller c;
        QCOMPARE(c.lang(), QStringLiteral("eng"));
        QCOMPARE(c.platform, QStringLiteral("linux"));
        QCOMPARE(c.console_font, QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(c.ui_font, QStringLiteral("DejaVu Sans"));
        QVERIFY(c.console_size > 0);
        QVERIFY(!c.charmap.isEmpty());
        QVERIFY(c.load_problem().contains(QStringLiteral("not found")));
        QVERIFY(c.get_help() == nullptr);
        QVERIFY(c.get_list_of_files().isEmpty());
        QVERIFY(c.get_main_folder().isEmpty());
    }

    void settings_round_trip()
    {
        TestEnv env;
        {
            Controller c;
            c.console_font = QStringLiteral("Liberation Serif");
            c.console_size = 17;
            c.console_is_bold = true;
            c.input_is_mono = false;
            c.input_is_italic = true;
            c.help_bg_color = QStringLiteral("#112233");
            c.tool_text_color = QStringLiteral("#abcdef");
            c.ui_font = QStringLiteral("Font, with comma = and; semicolon");
            c.charmap = QStringLiteral("/opt/char map/bin/map");
            QVERIFY(c.save_configs());
        }
        Controller d;
        QVERIFY2(d.load_problem().isEmpty(), qPrintable(d.load_problem()));
        QCOMPARE(d.console_font, QStringLiteral("Liberation Serif"));
        QCOMPARE(d.console_size, 17);
        QCOMPARE(d.console_is_bold, true);
        QCOMPARE(d.input_is_mono, false);
        QCOMPARE(d.input_is_italic, true);
        QCOMPARE(d.help_bg_color, QStringLiteral("#112233"));
        QCOMPARE(d.tool_text_color, QStringLiteral("#abcdef"));
        QCOMPARE(d.ui_font, QStringLiteral("Font, with comma = and; semicolon"));
        QCOMPARE(d.charmap, QStringLiteral("/opt/char map/bin/map"));
    }

    void damaged_settings_give_defaults()
    {
        TestEnv env;
        Controller defaults;
        write_all(env.file(QStringLiteral("configs/lemtaro.cfg")),
                  "[General]\nconsole_size=huge\nconsole_is_bold=perhaps\nconsole_font=Serif\n\x01\xff garbage\n");
        Controller c;
        QVERIFY(!c.load_problem().isEmpty());
        QCOMPARE(c.console_size, defaults.console_size);
        QCOMPARE(c.console_is_bold, defaults.console_is_bold);
        QCOMPARE(c.input_font, defaults.input_font);
    }

    void failed_save_keeps_the_old_file()
    {
        TestEnv env;
        Controller c;
        QVERIFY(c.save_configs());
        const QByteArray before = read_all(env.file(QStringLiteral("configs/lemtaro.cfg")));
        QVERIFY(!before.isEmpty());
        QFile::setPermissions(env.file(QStringLiteral("configs")), QFile::ReadOwner | QFile::ExeOwner);
        c.console_size = 30;
        QString error;
        const bool saved = c.save_configs(&error);
        QFile::setPermissions(env.file(QStringLiteral("configs")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (saved)
            QSKIP("the folder stayed writable (running as root)");
        QVERIFY(!error.isEmpty());
        QCOMPARE(read_all(env.file(QStringLiteral("configs/lemtaro.cfg"))), before);
    }

    void save_into_a_file_in_place_of_the_folder_fails_cleanly()
    {
        TestEnv env;
        write_all(env.file(QStringLiteral("configs")), "not a folder");
        Controller c;
        QString error;
        QVERIFY(!c.save_configs(&error));
        QVERIFY(error.startsWith(QStringLiteral("save_configs: ")));
        QCOMPARE(read_all(env.file(QStringLiteral("configs"))), QByteArray("not a folder"));
    }

    void file_list_keeps_insertion_order()
    {
        FileList files;
        files.insert(QStringLiteral("b.cha"), QStringLiteral("/x/b.cha"));
        files.insert(QStringLiteral("a.cha"), QStringLiteral("/x/a.cha"));
        files.insert(QStringLiteral("c.cha"), QStringLiteral("/x/c.cha"));
        files.insert(QStringLiteral("b.cha"), QStringLiteral("/y/b.cha"));
        QCOMPARE(files.keys(), QStringList({"b.cha", "a.cha", "c.cha"}));
        QCOMPARE(files.values(), QStringList({"/y/b.cha", "/x/a.cha", "/x/c.cha"}));
        QVERIFY(files.remove(QStringLiteral("a.cha")));
        QVERIFY(!files.remove(QStringLiteral("a.cha")));
        files.insert(QStringLiteral("a.cha"), QStringLiteral("/x/a.cha"));
        QCOMPARE(files.keys(), QStringList({"b.cha", "c.cha", "a.cha"}));

        Controller c;
        c.get_list_of_files().insert(QStringLiteral("z.cha"), QStringLiteral("/z.cha"));
        QCOMPARE(c.get_list_of_files().keys(), QStringList({"z.cha"}));
        c.set_list_of_files(files);
        QCOMPARE(c.get_list_of_files(), files);
    }

    void multi_key_dict()
    {
        MultiKeyDict d;
        QVERIFY(d.isEmpty());
        d.add(5, QStringLiteral("five a"));
        d.add(2, QStringLiteral("two"));
        d.add(5, QStringLiteral("five b"));
        d.add(5, QStringLiteral("five a"));
        QCOMPARE(d.size(), 4);
        QCOMPARE(d.keys(), QList<int>({2, 5}));
        QCOMPARE(d.values(), QStringList({"two", "five a", "five b", "five a"}));
        QCOMPARE(d.data().at(5), QStringList({"five a", "five b", "five a"}));
        QVERIFY(d.contains_value(QStringLiteral("two")));
        d.remove(5);
        QCOMPARE(d.size(), 1);
        QCOMPARE(d.keys(), QList<int>({2}));
        QVERIFY(!d.contains_value(QStringLiteral("five b")));
        d.remove(99);
        QCOMPARE(d.size(), 1);
    }
};

QTEST_MAIN(TestController)
#include "tst_controller.moc"
