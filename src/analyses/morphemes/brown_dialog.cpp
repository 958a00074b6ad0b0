#include "brown_dialog.h"

BrownDialog::BrownDialog(Controller *controller, QWidget *parent)
    : AnalysisForm(controller, parent, /*show_tier=*/true, /*add_output=*/true, QStringLiteral("CSV"))
{
    setWindowTitle(QStringLiteral("Morphemes"));
    add_main_buttons(QStringLiteral("morph"));
}

brown::EngCounts BrownDialog::morphs_eng(const QStringList &lines, const QString &main_tier) const
{
    return brown::morphs_eng(lines, main_tier, lang());
}

brown::FraCounts BrownDialog::morphs_fra(const QStringList &lines, const QString &main_tier) const
{
    return brown::morphs_fra(lines, main_tier, lang());
}

void BrownDialog::do_header()
{
    // The header waits for the first row: it is that row's language, which
    // no transcript of this run has told yet.
    run_state<Headers>() = Headers{};
}

void BrownDialog::proc_lines(const QStringList &lines, const QString &file)
{
    const QString code = lang();
    const brown::Table table = brown::table_of(code);
    Headers &headers = run_state<Headers>();
    if (table != brown::Table::none && table != headers.last) {
        output(table == brown::Table::eng ? brown::ENG_HEADER : brown::FRA_HEADER);
        headers.last = table;
    }

    QString line;
    chat::MorTagWatch watch(brown::style_read(table));
    if (table == brown::Table::eng)
        line = brown::row(file, brown::morphs_eng(lines, tier_code(), code, &watch));
    else if (table == brown::Table::fra)
        line = brown::row(file, brown::morphs_fra(lines, tier_code(), code, &watch));
    else
        line = brown::unsupported_line(file, code);

    // The row stays as it is; the Console says why it cannot mean what it
    // says, also when the rows go to a file.
    output_noted({line}, chat::mor_note_line(brown::row_label(file), watch.note()));
}
