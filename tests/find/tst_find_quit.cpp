// The end of the program while a pass of the find window runs: a program
// of its own, since the end of the program ends every event loop after it.
#include "find_dialog.h"
#include "find_rig.h"

#include <QDialog>
#include <QTimer>

namespace {

// Lines of about a thousand characters of ordinary words, none of them
// "zebra": a look-ahead for it goes over the rest of its line at each place,
// for many seconds over these lines.
QString turns()
{
    const QString line = QStringLiteral("*PAR:\tle chat et la souris sont partis dans le jardin, ").repeated(18);
    return QStringList(3000, line).join(QLatin1Char('\n'));
}

QDialog *progress_box()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("find_progress") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

} // namespace

class TestFindQuit : public QObject {
    Q_OBJECT
private slots:
    // The program's end, asked for while a pass runs, ends the pass's wait:
    // the pass is stopped and waited for before the command returns, and
    // nothing has changed. A pass asked for after it ends at once.
    void the_end_of_the_program_stops_the_pass()
    {
        Rig r;
        const QString text = turns();
        r.set_text(text);
        r.select(12, 8);
        r.options(QStringLiteral("p"));
        r.keys(QStringLiteral("(?=.*\\bzebra\\b)"), QStringLiteral("x"));
        bool seen = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!seen && progress_box()) {
                seen = true;
                QCoreApplication::exit(0);
            }
        });
        watch.start(5);
        r.find_next();
        QVERIFY(seen);
        QVERIFY(!progress_box());
        QCOMPARE(r.text(), text);
        QCOMPARE(r.area()->textCursor().anchor(), 12);
        QCOMPARE(r.area()->textCursor().position(), 8);
        QVERIFY(ui::shown_messages().isEmpty());
        QCOMPARE(r.app.beeps, 0);

        seen = false;
        r.replace_all();
        QVERIFY(!seen);
        QCOMPARE(r.text(), text);
        QVERIFY(!r.area()->document()->isUndoAvailable());
        QVERIFY(ui::shown_messages().isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestFindQuit)
#include "tst_find_quit.moc"
