#pragma once

// A measure form on a stand-in main window: the file list or the Input tab
// as its input, "Go" and the Console as the researcher sees them.
#include "form_fixture.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>

// Copies tests/data/<name> into the test's folder (as `as` when given) and
// returns the copy's path.
inline QString copy_fixture(const TestEnv &env, const QString &name, const QString &as = QString())
{
    const QString to = env.file(as.isEmpty() ? name : as);
    QFile::remove(to);
    QFile::copy(QStringLiteral(LEMTARO_TEST_DATA "/") + name, to);
    return to;
}

template <class Form>
struct FormRig {
    Controller c;
    FakeApp app{&c};
    Form form{&c};

    // A case that ends early leaves no run of the form going on.
    ~FormRig() { wait_for_runs(form); }

    void choose_files(const QStringList &paths)
    {
        FileList files;
        for (const QString &p : paths)
            files.insert(p.mid(p.lastIndexOf('/') + 1), p);
        c.set_list_of_files(files);
    }
    void use_input_tab(const QString &text)
    {
        form.input_button->setChecked(true);
        app.input->setPlainText(text);
    }
    bool go()
    {
        form.go_button->click();
        return wait_for_runs(form);
    }
    QStringList console() { return paragraphs(app.console); }
};

// A registered help viewer that records the topics asked for.
class FakeHelp : public HelpViewer {
public:
    void open_id(const QString &id) override { ids << id; }
    void format_help() override {}
    void raise_dialog() override {}
    QWidget *viewer_widget() override { return &widget; }
    QStringList ids;
    QWidget widget;
};
