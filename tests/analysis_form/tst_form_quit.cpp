#include "form_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <thread>

// The end of the program: a program of its own, since no run starts after it.
class TestFormQuit : public QObject {
    Q_OBJECT
private slots:
    void the_run_going_on_ends_and_waiting_runs_are_dropped()
    {
        TestEnv env;
        Controller c;
        FakeApp app(&c);
        const QString path = env.file(QStringLiteral("a.cha"));
        write_all(path, "*CHI:\tone .\n*CHI:\ttwo .\n");
        FileList list;
        list.insert(QStringLiteral("a.cha"), path);
        c.set_list_of_files(list);
        const QString result = env.file(QStringLiteral("never.txt"));

        QSemaphore gate;
        TestForm first(&c);
        first.gate = &gate;
        first.body = [](TestForm *f, const QStringList &lines, const QString &) {
            for (const QString &l : lines)
                f->output(l.trimmed());
        };
        TestForm second(&c);
        second.output_file_button->setChecked(true);
        second.output_file = result;
        first.go_button->click();
        QVERIFY(wait_until([&] { return first.calls().size() == 2; }));
        first.go_button->click();
        second.go_button->click();
        QCOMPARE(first.runs_going(), 2);
        QCOMPARE(second.runs_going(), 1);

        std::thread opener([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            gate.release(10);
        });
        AnalysisForm::end_runs();
        opener.join();

        // The run going on finished, and its lines are on the Console at once.
        QCOMPARE(paragraphs(app.console), (QStringList{"*CHI:\tone .", "*CHI:\ttwo ."}));
        QCOMPARE(first.call_names().count(QStringLiteral("print_summary")), 1);
        QCOMPARE(first.runs_going(), 0);
        // The waiting ones never began.
        QCOMPARE(first.call_names().filter(QStringLiteral("do_header")).size(), 1);
        QCOMPARE(second.call_names(), QStringList{QStringLiteral("validate_me")});
        QCOMPARE(second.runs_going(), 0);
        QVERIFY(!QFile::exists(result));
        QVERIFY(!QApplication::overrideCursor());

        // A later press starts nothing and leaves no wait cursor.
        second.go_button->click();
        QCOMPARE(second.runs_going(), 0);
        QVERIFY(!QApplication::overrideCursor());
        QTest::qWait(50);
        QCOMPARE(second.call_names().size(), 2);
    }
};

QTEST_MAIN(TestFormQuit)
#include "tst_form_quit.moc"
