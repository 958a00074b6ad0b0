#include "diversity_dialog.h"

#include "controller.h"
#include "logger.h"

#include <QGroupBox>
#include <QRadioButton>

#include <mutex>

namespace {

// The program's generator: seeded unpredictably once, the first time a run
// draws, and held by one run at a time.
struct ProgramGenerator {
    std::mutex mutex;
    diversity::Generator gen = diversity::unpredictable_generator();
};

ProgramGenerator &program_generator()
{
    static ProgramGenerator g;
    return g;
}

} // namespace

DiversityDialog::DiversityDialog(Controller *controller, QWidget *parent)
    : AnalysisForm(controller, parent, /*show_tier=*/false)
{
    setWindowTitle(QStringLiteral("Lexical diversity"));

    count_group = named(new QGroupBox(QStringLiteral("Count"), this), "count_group");
    count_group->setGeometry(20, 20, 400, 70);
    stems_button = named(new QRadioButton(QStringLiteral("Stems"), count_group), "stems_button");
    stems_button->setChecked(true);
    words_button = named(new QRadioButton(QStringLiteral("Words"), count_group), "words_button");
    words_button->setChecked(false);
    lemmas_button = named(new QRadioButton(QStringLiteral("Lemmas"), count_group), "lemmas_button");
    lemmas_button->setChecked(false);
    const ChoiceGroup count = add_choice_group(count_group, {stems_button, words_button, lemmas_button},
                                               "count_box_layout", "count_button_group");
    count_box_layout = count.layout;
    count_button_group = count.buttons;

    add_tier_chooser();
    add_main_buttons(QStringLiteral("div"));
}

std::any DiversityDialog::snapshot_options()
{
    if (stems_button->isChecked())
        return diversity::Use::stems;
    if (lemmas_button->isChecked())
        return diversity::Use::lemmas;
    return diversity::Use::words;
}

DModelFitter::Data DiversityDialog::draw_ratios(const diversity::Tokens &words, diversity::Generator &gen,
                                                QStringList &errors)
{
    return diversity::ratio_data(words, gen, errors);
}

void DiversityDialog::log_debug(const QStringList &texts) const
{
    if (!controller || !controller->logger)
        return;
    for (const QString &text : texts)
        controller->logger->debug(text);
}

void DiversityDialog::proc_lines(const QStringList &lines, const QString &file)
{
    const QString code = lang();
    if (code != QLatin1String("eng")) {
        output(diversity::unsupported_language_text(file, code));
        return;
    }
    const diversity::Use use = options<diversity::Use>();

    // In Stems and Lemmas, a transcript whose %mor tags the list cannot read
    // is told on the Console under its results, whatever their destination.
    chat::MorTagWatch watch(diversity::MOR_STYLE_READ);
    const diversity::WordList list = diversity::get_words(lines, tier_code(), use, code, &watch);
    log_debug(list.errors);
    QStringList texts = list.echoes;
    if (list.tokens.size() < diversity::MIN_WORDS) {
        texts << diversity::too_few_words_text(file);
    } else {
        const diversity::Tokens all_words = diversity::Tokens::of(list.tokens);
        ProgramGenerator &program = program_generator();
        const std::lock_guard<std::mutex> hold(program.mutex);
        for (int i = 0; i < diversity::ESTIMATES; ++i) {
            QStringList errors;
            const DModelFitter::Data data = draw_ratios(all_words, program.gen, errors);
            log_debug(errors);
            try {
                diversity::write_estimate(data, [&texts](const QString &text) { texts << text; });
            } catch (const std::exception &e) {
                // The estimate ends here (its texts so far stay); the next
                // one follows.
                log_debug({QString::fromUtf8(e.what())});
            }
        }
    }
    // The Console comes forward for the results; its caret is not taken
    // back to their start.
    output_noted(texts, chat::mor_note_line(file, watch.note()), -1, Caret::stays);
}
