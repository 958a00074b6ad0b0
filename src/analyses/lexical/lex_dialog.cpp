#include "lex_dialog.h"

#include "worker.h"

LexDialog::LexDialog(Controller *controller, QWidget *parent) : AnalysisForm(controller, parent)
{
    setWindowTitle(QStringLiteral("Lexical classes"));
    add_main_buttons(QStringLiteral("lex"));
}

std::optional<lex::LexCounts> LexDialog::calc_lex(const QStringList &lines, const QString &main_tier,
                                                  const QString &lang)
{
    return lex::calc_lex(lines, main_tier, lang);
}

void LexDialog::do_header()
{
    if (ResultFile *file = output_handle())
        file->write_line(lex::HEADER);
}

void LexDialog::proc_lines(const QStringList &lines, const QString &file)
{
    // A transcript without a counted word still gets its row (all counts 0,
    // no percentages): the rows carry no name and are known by their place.
    const std::optional<lex::LexCounts> counts = calc_lex(lines, tier_code(), lang());
    if (to_console()) {
        open_console();
        console_append(file + QLatin1Char('\n'));
        console_append(lex::report(counts));
        reset_console();
    } else if (ResultFile *out = output_handle()) {
        out->write_line(lex::row(counts));
    }
}
