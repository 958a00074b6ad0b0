/*
 * Checks Controller's settings: the values it takes when configs/lemtaro.cfg is missing or
 * damaged, the save and reload round trip, how each damaged entry falls back to its default and is
 * named in load_problem, and that a failed save leaves the old file as it was. It also checks
 * FileList, which keeps keys in first-insertion order, and MultiKeyDict, which holds several
 * values per integer key.
 */
#include "controller.h"
#include "multi_key_dict.h"
#include "test_env.h"

#include <QSettings>

class TestController : public QObject {
    Q_OBJECT
private slots:
    void defaults_without_a_settings_file()
    {
        TestEnv env;
        // With no settings file, load_problem reports that it was not found and every field keeps
        // its built-in value.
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
            // The first Controller is scoped so the second reads only what save_configs wrote; the
            // font name holds a comma, '=' and ';', the path holds blanks, and all must come back
            // unchanged.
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
        // defaults is built before the file is written, so it holds the built-in values to compare
        // with; the file mixes bad values, one good value and a line of non-text bytes.
        Controller defaults;
        write_all(env.file(QStringLiteral("configs/lemtaro.cfg")),
                  "[General]\nconsole_size=huge\nconsole_is_bold=perhaps\nconsole_font=Serif\n\x01\xff garbage\n");
        Controller c;
        QVERIFY(!c.load_problem().isEmpty());
        QCOMPARE(c.console_size, defaults.console_size);
        QCOMPARE(c.console_is_bold, defaults.console_is_bold);
        // input_font is absent from the file and must keep its default.
        QCOMPARE(c.input_font, defaults.input_font);
    }

    void damaged_values_take_their_defaults_data()
    {
        // Colours pass as #rgb, #rrggbb or a one-word name; families pass when non-blank, on one
        // line, free of control characters and not a list; sizes must be positive whole numbers,
        // and a flag given as yes is refused.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("kept");
        QTest::newRow("colour, six digits") << "console_text_color" << QVariant("#a1b2c3") << true;
        QTest::newRow("colour, three digits") << "console_bg_color" << QVariant("#abc") << true;
        QTest::newRow("colour name") << "ui_text_color" << QVariant("navy") << true;
        QTest::newRow("colour, no colour") << "console_text_color" << QVariant("no colour") << false;
        QTest::newRow("colour, five digits") << "help_bg_color" << QVariant("#12345") << false;
        QTest::newRow("colour, empty") << "input_bg_color" << QVariant("") << false;
        QTest::newRow("colour, style sheet text")
            << "tool_text_color" << QVariant("red; } QToolBar { background: url(x)") << false;
        QTest::newRow("colour name with a blank") << "ui_text_color" << QVariant("light blue") << false;
        QTest::newRow("family") << "input_font" << QVariant("Noto Sans CJK JP") << true;
        QTest::newRow("family, control character") << "console_font" << QVariant("Serif\x01") << false;
        QTest::newRow("family, line feed") << "help_font" << QVariant("Serif\nBold") << false;
        QTest::newRow("family, blank") << "ui_font" << QVariant("  ") << false;
        QTest::newRow("family, a list") << "ui_font" << QVariant(QStringList{"A", "B"}) << false;
        QTest::newRow("size") << "help_size" << QVariant("14") << true;
        QTest::newRow("size, zero") << "console_size" << QVariant("0") << false;
        QTest::newRow("size, text") << "input_size" << QVariant("12pt") << false;
        QTest::newRow("flag") << "console_is_bold" << QVariant("true") << true;
        QTest::newRow("flag, text") << "input_is_italic" << QVariant("yes") << false;
    }

    // A value that is not of its setting's kind is named in the load
    // problem (which the start-up logs) and the default stays.
    void damaged_values_take_their_defaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, kept);
        TestEnv env;
        {
            // A full save first, so the file holds every key and only the one changed below can be
            // damaged.
            Controller c;
            QVERIFY(c.save_configs());
        }
        {
            // QSettings writes its changes when destroyed, so the scope ends before any Controller
            // reads the file.
            QSettings s(Controller::settings_file(), QSettings::IniFormat);
            s.setValue(key, value);
        }
        Controller defaults;
        // defaults also loaded the damaged file, so reset_settings is called to bring back the
        // built-in values.
        defaults.reset_settings();
        Controller c;
        // Maps a key to the field it loads into; the isValid check fails if a data row names a key
        // missing from this map.
        auto setting = [&](const Controller &x) -> QVariant {
            const QMap<QString, QVariant> all = {
                {"console_font", x.console_font},       {"console_size", x.console_size},
                {"console_text_color", x.console_text_color}, {"console_bg_color", x.console_bg_color},
                {"console_is_bold", x.console_is_bold}, {"input_font", x.input_font},
                {"input_size", x.input_size},           {"input_is_italic", x.input_is_italic},
                {"input_bg_color", x.input_bg_color},   {"ui_font", x.ui_font},
                {"ui_text_color", x.ui_text_color},     {"help_font", x.help_font},
                {"help_size", x.help_size},             {"help_bg_color", x.help_bg_color},
                {"tool_text_color", x.tool_text_color}};
            return all.value(key);
        };
        QVERIFY(setting(c).isValid());
        if (kept) {
            QVERIFY2(c.load_problem().isEmpty(), qPrintable(c.load_problem()));
            QCOMPARE(setting(c).toString(), value.toString());
        } else {
            // The message names the settings file by its path under configs and lists the damaged
            // key.
            QCOMPARE(c.load_problem(),
                     QStringLiteral("Settings file configs/lemtaro.cfg has missing or damaged entries (%1); "
                                    "using their defaults")
                         .arg(key));
            QCOMPARE(setting(c), setting(defaults));
        }
    }

    void failed_save_keeps_the_old_file()
    {
        TestEnv env;
        Controller c;
        QVERIFY(c.save_configs());
        const QByteArray before = read_all(env.file(QStringLiteral("configs/lemtaro.cfg")));
        QVERIFY(!before.isEmpty());
        // The folder is made read-only so the save cannot write; permissions are restored before
        // any check, so a failing check does not leave the folder read-only.
        QFile::setPermissions(env.file(QStringLiteral("configs")), QFile::ReadOwner | QFile::ExeOwner);
        c.console_size = 30;
        QString error;
        const bool saved = c.save_configs(&error);
        QFile::setPermissions(env.file(QStringLiteral("configs")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A process that ignores permissions saves anyway, and the test is then skipped.
        if (saved)
            QSKIP("the folder stayed writable (running as root)");
        QVERIFY(!error.isEmpty());
        QCOMPARE(read_all(env.file(QStringLiteral("configs/lemtaro.cfg"))), before);
    }

    void save_into_a_file_in_place_of_the_folder_fails_cleanly()
    {
        TestEnv env;
        // A plain file named configs sits where the folder should be; saving must fail with an
        // error that starts with the function name and leave that file untouched.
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
        // Inserting b.cha again keeps its first place and takes the new path; a removed key
        // inserted again goes to the end, and remove reports whether the key was there.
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
        // get_list_of_files returns a reference, so inserting through it changes the controller's
        // own list.
        c.get_list_of_files().insert(QStringLiteral("z.cha"), QStringLiteral("/z.cha"));
        QCOMPARE(c.get_list_of_files().keys(), QStringList({"z.cha"}));
        // set_list_of_files replaces the list rather than merging with it, so z.cha is gone.
        c.set_list_of_files(files);
        QCOMPARE(c.get_list_of_files(), files);
    }

    void multi_key_dict()
    {
        // add keeps every value, duplicates included, so size counts values, not keys; keys come
        // in ascending order and values follow key order, then insertion order. Removing a key
        // drops all its values, and removing an absent key changes nothing.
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
