// The frequency count and its listings on small transcripts, without widgets.
#include "freq_count.h"
#include "pyregex.h"
#include "test_env.h"
#include "text_file.h"

#include <QtTest>

using frequency::Counts;
using frequency::CountMap;
using frequency::CountOptions;
using frequency::Entry;
using frequency::ListingOptions;
using frequency::Mode;

Q_DECLARE_METATYPE(frequency::Mode)

namespace {

// The lines of a text as the run hands them over (each ending with "\n").
QStringList lines_of(const QString &text)
{
    QStringList out;
    for (const QString &l : text.split('\n'))
        out << l + '\n';
    return out;
}

CountOptions mode(Mode m, const QString &who = QStringLiteral("CHI"))
{
    return frequency::count_options(m, who);
}

// "key=count" for each entry, in first-counted order.
QString show(const CountMap &m)
{
    QStringList out;
    for (const Entry &e : m.entries())
        out << e.key + '=' + QString::number(e.count);
    return out.join(' ');
}

QString show(const QList<Entry> &entries)
{
    QStringList out;
    for (const Entry &e : entries)
        out << e.key + '=' + QString::number(e.count);
    return out.join(' ');
}

CountMap map_of(const QList<std::pair<QString, qint64>> &entries)
{
    CountMap m;
    for (const auto &[k, n] : entries)
        m.add(k, n);
    return m;
}

Counts counts_of(const QList<std::pair<QString, qint64>> &entries)
{
    Counts c;
    c.counts = map_of(entries);
    for (const auto &e : entries)
        c.word_count += e.second;
    return c;
}

} // namespace

class TestFreqCount : public QObject {
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void word_count_and_fresh_maps();
    void main_words_data();
    void main_words();
    void word_list_and_pattern_data();
    void word_list_and_pattern();
    void word_lookup_data();
    void word_lookup();
    void skipped_tokens_keep_the_alignment();
    void bad_pattern_throws();
    void pattern_that_backtracks_on_every_word_stops_data();
    void pattern_that_backtracks_on_every_word_stops();
    void listing_order_data();
    void listing_order();
    void console_listing_data();
    void console_listing();
    void file_listing_data();
    void file_listing();
    void summary_data();
    void summary();
    void ttr_rule_data();
    void ttr_rule();
    void word_list_entries_data();
    void word_list_entries();
    void pattern_reads_the_item_as_written_data();
    void pattern_reads_the_item_as_written();
    void pattern_reads_the_whole_item_data();
    void pattern_reads_the_whole_item();
};

void TestFreqCount::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");

    const QString eng = "eng";
    QTest::newRow("four words and a terminator")
        << "*CHI:\tI want a cookie ." << Mode::words << "CHI" << eng << "I=1 want=1 a=1 cookie=1";
    QTest::newRow("letter case, parentheses and periods")
        << "*CHI:\tDog dog (be)cause Mr.Smith ." << Mode::words << "CHI" << eng
        << "Dog=1 dog=1 because=1 MrSmith=1";
    // A comma after a blank is no word, and the words after it count.
    QTest::newRow("comma") << "*CHI:\tyes , I want it ." << Mode::words << "CHI" << eng
                           << "yes=1 I=1 want=1 it=1";
    // A special-form marker goes from its word; the rest of the line counts.
    QTest::newRow("special-form marker") << "*CHI:\tdoggie@c is here ." << Mode::words << "CHI" << eng
                                         << "doggie=1 is=1 here=1";
    QTest::newRow("marker with a language") << "*CHI:\tun chien@s:fra ici ." << Mode::words << "CHI"
                                            << eng << "un=1 chien=1 ici=1";
    QTest::newRow("replacement") << "*CHI:\tI goed [: went] home ." << Mode::words << "CHI" << eng
                                 << "I=1 goed=1 went=1 home=1";
    // Codes in square brackets go with their text; a replacement stays.
    QTest::newRow("explanation") << "*CHI:\tthat one [= the ball] please ." << Mode::words << "CHI" << eng
                                 << "that=1 one=1 please=1";
    QTest::newRow("explanation holding a !") << "*CHI:\tno [= ! laughs] more ." << Mode::words << "CHI"
                                             << eng << "no=1 more=1";
    QTest::newRow("explanations =! and =?") << "*CHI:\tmine [=! cries] too [=? two] ." << Mode::words
                                            << "CHI" << eng << "mine=1 too=1";
    QTest::newRow("comment and postcode") << "*CHI:\tcookie [% eats it] now [+ bch] ." << Mode::words << "CHI"
                                          << eng << "cookie=1 now=1";
    QTest::newRow("errors") << "*CHI:\the goed [*] home [* m:+ed] ." << Mode::words << "CHI" << eng
                            << "he=1 goed=1 home=1";
    QTest::newRow("repetition") << "*CHI:\tmore [x 3] juice ." << Mode::words << "CHI" << eng
                                << "more=1 juice=1";
    QTest::newRow("overlaps") << "*CHI:\tyes [>] I [<1] do [>1] it [<] ." << Mode::words << "CHI" << eng
                              << "yes=1 I=1 do=1 it=1";
    QTest::newRow("uncertain and stressed, rest of the line counted")
        << "*CHI:\tthat [?] one [!] there [!!] too ." << Mode::words << "CHI" << eng
        << "that=1 one=1 there=1 too=1";
    // A retraced word or group goes with its codes, in every language, as
    // in the other counts; every other group keeps its words.
    QTest::newRow("retraced words go") << "*CHI:\twant [/] want it [//] that ." << Mode::words << "CHI"
                                       << eng << "want=1 that=1";
    QTest::newRow("retraced group") << "*CHI:\t<je veux> [//] je veux ça ." << Mode::words
                                    << "CHI" << "fra" << "je=1 veux=1 ça=1";
    QTest::newRow("multiple retracing and reformulation")
        << "*CHI:\tI [///] you want <a ball> [/-] the ball ." << Mode::words << "CHI" << eng
        << "you=1 want=1 the=1 ball=1";
    QTest::newRow("english groups keep their words")
        << "*CHI:\t<more cookie> [>] <the dog> [?] <go> [x 3] <no> [=! cries] ." << Mode::words << "CHI"
        << eng << "more=1 cookie=1 the=1 dog=1 go=1 no=1";
    QTest::newRow("codes between a word and its retracing")
        << "*CHI:\tdog [* p:w] [/] dog <the dog> [* s:r] [/] the dog ." << Mode::words << "CHI" << eng
        << "dog=2 the=1";
    QTest::newRow("overlap code between a word and its retracing")
        << "*MOT:\tthen [<] [//] and now ." << Mode::words << "MOT" << eng << "and=1 now=1";
    QTest::newRow("replacement retraced with its word")
        << "*CHI:\tgonna [: going to] [/] going to go ." << Mode::words << "CHI" << eng
        << "going=1 to=1 go=1";
    QTest::newRow("overlap code opens no group")
        << "*CHI:\ttu [<] veux <qu'on les> [//] qu'on les prenne ." << Mode::words << "CHI" << "fra"
        << "tu=1 veux=1 qu'on=1 les=1 prenne=1";
    // The same on whole transcripts; in Morphemes mode the verbs pair with
    // the words that have %mor items ("need", not the "I" of a line whose
    // "want [///]" is retraced).
    const QString retracing_eng = textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/retracing_eng.cha"));
    QTest::newRow("retracing transcript, words")
        << retracing_eng << Mode::words << "CHI" << eng
        << "more=2 cookie=2 the=2 dog=3 runs=1 going=1 to=1 go=1 and=1 now=1 I=2 need=1 it=1 give=1 me=1";
    QTest::newRow("retracing transcript, morphemes")
        << retracing_eng << Mode::morphemes << "CHI" << eng
        << "more=2 cookie=2 the=2 dog=3 runs=1 go=2 to=1 and=1 now=1 I=2 need=1 it=1 give=1 me=1";
    QTest::newRow("retracing transcript, words of the mother")
        << retracing_eng << Mode::words << "MOT" << eng << "you=1 want=1 more=1 cookie=1";
    QTest::newRow("retracing transcript, french words")
        << textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/retracing_fra.cha")) << Mode::words << "CHI"
        << "fra" << "tu=1 veux=1 qu'on=1 les=1 prenne=1 le=1 chat=1 dort=1 oui=1";
    QTest::newRow("replacement beside other codes") << "*CHI:\tI goed [: went] [*] away ." << Mode::words
                                                    << "CHI" << eng << "I=1 goed=1 went=1 away=1";
    QTest::newRow("bracket without its end") << "*CHI:\tball [x 3 ." << Mode::words << "CHI" << eng
                                             << "ball=1 x=1 3=1";
    QTest::newRow("media time code") << "*CHI:\tmore juice \x15" "1200_2300\x15" << Mode::words << "CHI"
                                     << eng << "more=1 juice=1";
    QTest::newRow("after the terminator") << "*CHI:\tgo ! go more" << Mode::words << "CHI" << eng << "go=1";
    QTest::newRow("non-words and markers")
        << "*CHI:\txxx &-uh 0is +/. yyy www ball ." << Mode::words << "CHI" << eng << "ball=1";
    QTest::newRow("repeated word") << "*CHI:\tmore more more ." << Mode::words << "CHI" << eng << "more=3";
    QTest::newRow("other speakers not counted")
        << "*MOT:\tgo there .\n*CHI:\tgo .\n*FAT:\tno ." << Mode::words << "CHI" << eng << "go=1";
    QTest::newRow("all speakers") << "*MOT:\tgo there .\n*CHI:\tgo .\n%mor:\tv|go ." << Mode::words << "..."
                                  << eng << "go=2 there=1";
    QTest::newRow("caregiver") << "*MOT:\tmama .\n*FAT:\tpapa .\n*CHI:\tme ." << Mode::words
                               << "(MOT|FAT|TAR|GRF|GRM|CAR)" << eng << "mama=1 papa=1";
    // The speaker test is a prefix test: "*CHIX:" opens the block, so its
    // %mor line counts, but in Words mode the line itself is no main line
    // of the child.
    QTest::newRow("prefix speaker, words") << "*CHIX:\tgo home .\n%mor:\tv|go n|home ." << Mode::words
                                           << "CHI" << eng << "";
    QTest::newRow("prefix speaker, morphemes") << "*CHIX:\tgo home .\n%mor:\tv|go n|home ." << Mode::morphemes
                                               << "CHI" << eng << "go=1 home=1";
    QTest::newRow("another speaker's %mor") << "*MOT:\tgo home .\n%mor:\tv|go n|home .\n*CHI:\tyes .\n"
                                               "%mor:\tco|yes .\n%gra:\t1|0|ROOT"
                                            << Mode::morphemes << "CHI" << eng << "yes=1";
    QTest::newRow("every %mor with All") << "*MOT:\tgo home .\n%mor:\tv|go n|home .\n@Comment:\tx\n"
                                            "*CHI:\tgo .\n%mor:\tv|go ."
                                         << Mode::lemmas << "..." << eng << "go=2 home=1";
    QTest::newRow("headers keep the block open")
        << "*CHI:\tgo home .\n@Comment:\tlater\n%mor:\tv|go n|home ." << Mode::lemmas << "CHI" << eng
        << "go=1 home=1";

    // English: the verb is counted under the main-line word at its place in
    // Morphemes mode, under its stem in Lemmas mode.
    const QString goes = "*CHI:\the goes there .\n%mor:\tpro|he v|go-3S adv|there .";
    QTest::newRow("morphemes, verb as spoken") << goes << Mode::morphemes << "CHI" << eng
                                               << "he=1 goes=1 there=1";
    QTest::newRow("lemmas, verb stem") << goes << Mode::lemmas << "CHI" << eng << "he=1 go=1 there=1";
    const QString aux = "*CHI:\tit's big .\n%mor:\tpro|it~aux|be&3S adj|big .";
    QTest::newRow("morphemes, clitic aux") << aux << Mode::morphemes << "CHI" << eng << "it=1 is=1 big=1";
    QTest::newRow("lemmas, clitic aux") << aux << Mode::lemmas << "CHI" << eng << "it=1 be=1 big=1";
    QTest::newRow("morphemes, possessive") << "*CHI:\tdaddy's car .\n%mor:\tn|daddy~poss|s n|car ."
                                           << Mode::morphemes << "CHI" << eng << "daddy=1 s=1 car=1";
    QTest::newRow("morphemes, negation")
        << "*CHI:\tdon't .\n%mor:\tmod|do~neg|not ." << Mode::morphemes << "CHI" << eng << "do=1 not=1";
    // An item splits at every join; an empty part is no word.
    QTest::newRow("clitics split at every tilde")
        << "*CHI:\tx .\n%mor:\tn|a~n|b~n|c n|d~ ." << Mode::lemmas << "CHI" << eng << "a=1 b=1 c=1 d=1";
    // The main line keeps a word and its clitic whole ("that's", "don't",
    // "he's"): the clitic takes no place, so every verb after it is the
    // word as spoken at its own place.
    QTest::newRow("verb after a clitic")
        << "*CHI:\tthat's what I said .\n%mor:\tpro|that~cop|be&3S pro|what pro|I v|say&PAST ."
        << Mode::morphemes << "CHI" << eng << "that=1 is=1 what=1 I=1 said=1";
    QTest::newRow("verb after a negation")
        << "*CHI:\tI don't want it .\n%mor:\tpro:sub|I v|do~neg|not v|want pro:obj|it ." << Mode::morphemes
        << "CHI" << eng << "I=1 don't=1 not=1 want=1 it=1";
    QTest::newRow("verb after an auxiliary clitic")
        << "*CHI:\the's eating cookies .\n%mor:\tpro:sub|he~aux|be&3S v|eat-PRESP n|cookie-PL ." << Mode::morphemes
        << "CHI" << eng << "he=1 is=1 eating=1 cookie=1";
    // A clitic tagged as a verb with a subcategory is looked up under the
    // subcategory, and is never paired with a main-line word.
    QTest::newRow("clitic copula with a subcategory")
        << "*CHI:\tthat's my ball .\n%mor:\tpro:dem|that~v:cop|be&3S det:poss|my n|ball ." << Mode::morphemes
        << "CHI" << eng << "that=1 is=1 my=1 ball=1";
    QTest::newRow("clitics outside the table keep their keys")
        << "*CHI:\tI'll go .\n%mor:\tpro:sub|I~mod|will v|go .\n"
           "*CHI:\twe're going .\n%mor:\tpro:sub|we~v:cop|be&PRES v|go-PRESP ."
        << Mode::morphemes << "CHI" << eng << "I=1 will=1 go=1 we=1 be=1 going=1";
    QTest::newRow("possessive after a tagged name")
        << "*CHI:\tDaddy's car .\n%mor:\tn:prop|Daddy~poss|s n|car ." << Mode::morphemes << "CHI" << eng
        << "Daddy=1 s=1 car=1";
    const QString whatcha = "*CHI:\twhatcha doing ?\n%mor:\tpro:wh|what~aux|are~pro|you v|do-PRESP ?";
    QTest::newRow("two joins, morphemes") << whatcha << Mode::morphemes << "CHI" << eng
                                          << "what=1 are=1 you=1 doing=1";
    QTest::newRow("two joins, lemmas") << whatcha << Mode::lemmas << "CHI" << eng << "what=1 are=1 you=1 do=1";
    // The "-Y" word after a clitic pairs with its own main-line word.
    QTest::newRow("-Y after a clitic") << "*CHI:\tit's sunny .\n%mor:\tpro|it~cop|be&3S adj|sun&dn-Y ."
                                       << Mode::lemmas << "CHI" << eng << "it=1 be=1 sunny=1";
    QTest::newRow("french clitic takes no place")
        << "*CHI:\tdis-moi tu viens .\n%mor:\tv|dire&IMP~pro|moi pro:subj|tu v|venir&PRES&2s ." << Mode::morphemes
        << "CHI" << "fra" << "dis-moi=1 moi=1 tu=1 viens=1";

    // A compound item is one word: its parts' keys joined by "+".
    const QString cubes = "*CHI:\tice+cubes melt .\n%mor:\tn|+n|ice+n|cube-PL v|melt .";
    QTest::newRow("compound, words") << cubes << Mode::words << "CHI" << eng << "ice+cubes=1 melt=1";
    QTest::newRow("compound, morphemes") << cubes << Mode::morphemes << "CHI" << eng << "ice+cube=1 melt=1";
    QTest::newRow("compound, lemmas") << cubes << Mode::lemmas << "CHI" << eng << "ice+cube=1 melt=1";
    QTest::newRow("french compound")
        << "*CHI:\tle chemin+de+fer .\n%mor:\tdet:art|le&m&sg n|+n|chemin+prep|de+n|fer&m ." << Mode::lemmas
        << "CHI" << "fra" << "le=1 chemin+de+fer=1";
    // An underscore word is one word.
    const QString have_to = "*CHI:\thow_about I have_to go ?\n%mor:\tpro:int|how_about pro:sub|I v|have_to v|go ?";
    QTest::newRow("underscore words, morphemes") << have_to << Mode::morphemes << "CHI" << eng
                                                 << "how_about=1 I=1 have_to=1 go=1";
    QTest::newRow("underscore words, lemmas") << have_to << Mode::lemmas << "CHI" << eng
                                              << "how_about=1 I=1 have_to=1 go=1";
    QTest::newRow("stem beginning with no letter") << "*CHI:\tsee 'em .\n%mor:\tv|see pro|'em ."
                                                   << Mode::lemmas << "CHI" << eng << "see=1 =1";
    QTest::newRow("lemma suffix codes")
        << "*CHI:\tx .\n%mor:\tn|dog-DIM-PL v|walk-PAST v|run-PRESP adv|quick&dadj-LY n|teach&dv-AGT "
           "n|cookie-PL-POSS"
        << Mode::lemmas << "CHI" << eng << "dog=1 walk=1 run=1 quick=1 teach=1 cookie=1";
    QTest::newRow("-Y with a main-line word") << "*CHI:\tit is sunny .\n%mor:\tpro|it cop|be&3S adj|sun&dn-Y ."
                                              << Mode::lemmas << "CHI" << eng << "it=1 be=1 sunny=1";
    QTest::newRow("-Y past the main line") << "*CHI:\tsunny .\n%mor:\tpro|it adj|sun&dn-Y ." << Mode::lemmas
                                           << "CHI" << eng << "it=1 suny=1";
    // Punctuation is no word on either line and takes no place in the
    // pairing of the verbs with the main line's words.
    QTest::newRow("lone comma on %mor") << "*CHI:\tyes , go .\n%mor:\tco|yes , v|go ." << Mode::morphemes
                                        << "CHI" << eng << "yes=1 go=1";
    QTest::newRow("comma token cm|cm is no word")
        << "*CHI:\tyes , I went .\n%mor:\tco|yes cm|cm pro|I v|go&PAST ." << Mode::morphemes << "CHI" << eng
        << "yes=1 I=1 went=1";
    QTest::newRow("punctuation on the main line")
        << QString::fromUtf16(u"*CHI:\tno \u2021 I (..) want , it \u201E right (...) \u201Cgo home\u201D .")
        << Mode::words << "CHI" << eng << "no=1 I=1 want=1 it=1 right=1 go=1 home=1";
    QTest::newRow("punctuation items on %mor")
        << QString::fromUtf16(u"*CHI:\tno \u2021 I went \u201E \u201Cok\u201D .\n"
                              u"%mor:\tco|no beg|beg pro|I v|go&PAST end|end bq|bq co|ok eq|eq .")
        << Mode::morphemes << "CHI" << eng << "no=1 I=1 went=1 ok=1";
    QTest::newRow("newer comma tag, verb after it")
        << "*CHI:\tyes , I (..) went .\n%mor:\tco|yes cm|begin pro|I v|go&PAST ." << Mode::morphemes << "CHI"
        << eng << "yes=1 I=1 went=1";
    // The verbs of an English line pair with the words that have %mor
    // items: an uncertain group keeps its words, a retraced word goes.
    QTest::newRow("english uncertain group, verb as spoken")
        << "*CHI:\t<Cathy house> [?] we went .\n%mor:\tn:prop|Cathy n|house pro|we v|go&PAST ."
        << Mode::morphemes << "CHI" << eng << "Cathy=1 house=1 we=1 went=1";
    QTest::newRow("english retraced word, verb as spoken")
        << "*CHI:\tI [/] I went .\n%mor:\tpro|I v|go&PAST ." << Mode::morphemes << "CHI" << eng
        << "I=1 went=1";

    // Other languages: the stem up to its first "-"; the clitic's second
    // part stays; French elisions are two main-line words.
    const QString fra = "fra";
    QTest::newRow("french morphemes")
        << "*CHI:\tje sais qu'il l'a vu .\n%mor:\tpro|je v|savoir conj|que pro|il pro|le aux|avoir "
           "part|voir-PP ."
        << Mode::morphemes << "CHI" << fra << "je=1 sais=1 que=1 il=1 le=1 a=1 voir=1";
    QTest::newRow("french lemmas")
        << "*CHI:\tje sais qu'il l'a vu .\n%mor:\tpro|je v|savoir conj|que pro|il pro|le aux|avoir "
           "part|voir-PP ."
        << Mode::lemmas << "CHI" << fra << "je=1 savoir=1 que=1 il=1 le=1 avoir=1 voir=1";
    QTest::newRow("french clitic") << "*CHI:\tdonne-moi .\n%mor:\tv|donner-IMP~pro|moi ." << Mode::morphemes
                                   << "CHI" << fra << "donne-moi=1 moi=1";
    // The spoken forms are English words.
    QTest::newRow("english clitic codes in other languages")
        << "*CHI:\tit's .\n%mor:\tpro|it~aux|be&3S ." << Mode::morphemes << "CHI" << fra << "it=1 be=1";
    // Outside English the key is the stem up to its features or suffixes;
    // glosses go in every language.
    const QString tele = QString::fromUtf16(u"*CHI:\toui la t\u00e9l\u00e9 est l\u00e0 .\n"
                                            u"%mor:\tco|oui=yes det:art|la&f&sg n|t\u00e9l\u00e9&f=television "
                                            u"v:aux|\u00eatre&PRES&3s adv|l\u00e0=there .");
    QTest::newRow("french keys, morphemes")
        << tele << Mode::morphemes << "CHI" << fra << QString::fromUtf16(u"oui=1 la=1 t\u00e9l\u00e9=1 est=1 l\u00e0=1");
    QTest::newRow("french keys, lemmas")
        << tele << Mode::lemmas << "CHI" << fra
        << QString::fromUtf16(u"oui=1 la=1 t\u00e9l\u00e9=1 \u00eatre=1 l\u00e0=1");
    QTest::newRow("english gloss") << "*CHI:\tcafe .\n%mor:\tn|cafe=coffee ." << Mode::morphemes << "CHI" << eng
                                   << "cafe=1";

    // A "$" joins an elided word to its host as a "~" joins a clitic: two
    // tokens, which pair with the two words of the main line's elision
    // split, so the verb is the host as spoken.
    const QString cest = "*CHI:\tc'est l'eau .\n%mor:\tpro:dem|ce$v:aux|\u00eatre&PRES&3s det:art|le$n|eau&f .";
    QTest::newRow("french $ join, morphemes") << cest << Mode::morphemes << "CHI" << fra << "ce=1 est=1 le=1 eau=1";
    QTest::newRow("french $ join, lemmas")
        << cest << Mode::lemmas << "CHI" << fra << QString::fromUtf16(u"ce=1 \u00eatre=1 le=1 eau=1");
    // A word that the main line splits at its apostrophe takes both of its
    // places, though its %mor item is one and counts once.
    QTest::newRow("french item with an elision, verb after it")
        << "*CHI:\td'accord je viens .\n%mor:\tadv|d'accord pro:subj|je v|venir&PRES&1s ." << Mode::morphemes
        << "CHI" << fra << "d'accord=1 je=1 viens=1";
    QTest::newRow("french item, longer run before the apostrophe")
        << "*CHI:\taujourd'hui tu pars .\n%mor:\tadv|aujourd'hui pro:subj|tu v|partir&PRES&2s ."
        << Mode::morphemes << "CHI" << fra << "aujourd'hui=1 tu=1 pars=1";
    // An elided word joined to its host is one of the two places already.
    QTest::newRow("french elided item joined by $")
        << "*CHI:\tj'ai vu .\n%mor:\tpro|j'$v|avoir part|voir-PP ." << Mode::morphemes << "CHI" << fra
        << "j'=1 ai=1 voir=1";
    // "n'" before a blank is one word: the auxiliary and the participle are
    // paired with ai and fait.
    QTest::newRow("french apostrophe before a blank")
        << textfile::read_text(QStringLiteral(LEMTARO_TEST_DATA "/fra_apostrophe_blank.cha")) << Mode::morphemes
        << "CHI" << fra << QString::fromUtf16(u"je=1 ne=1 ai=1 pas=1 fait=1 \u00e7a=1");
    // An apostrophe that opens the word splits nothing on the main line.
    QTest::newRow("french item with a leading apostrophe")
        << "*CHI:\t'hui va .\n%mor:\tadv|'hui v|aller&PRES&3s ." << Mode::morphemes << "CHI" << fra
        << "'hui=1 va=1";
    // English does not split its main line at apostrophes.
    QTest::newRow("english item with an apostrophe")
        << "*CHI:\to'clock goes .\n%mor:\tadv|o'clock v|go-3S ." << Mode::morphemes << "CHI" << eng
        << "o=1 goes=1";
    // Split at every join of either kind.
    QTest::newRow("joins $ and ~ split at each")
        << "*CHI:\tx .\n%mor:\tn|a$n|b~n|c n|a~n|b$n|c n|d$ ." << Mode::lemmas << "CHI" << eng
        << "a=2 b=2 c=2 d=1";
    // The written words stand for clitics joined by "~" only.
    QTest::newRow("english $ join keeps the code")
        << "*CHI:\tit's .\n%mor:\tpro|it$aux|be&3S ." << Mode::morphemes << "CHI" << eng << "it=1 be=1";
    QTest::newRow("colons are no text of a join")
        << "*CHI:\tx .\n%mor:\tn:a|x~: n:b|y$:: ." << Mode::lemmas << "CHI" << eng << "x=1 y=1";

    // A verb is a verb whatever its subcategory: counted as spoken.
    QTest::newRow("verbs with subcategories")
        << "*CHI:\the is happy .\n%mor:\tpro:sub|he v:cop|be&3S adj|happy .\n"
           "*CHI:\tI could go .\n%mor:\tpro:sub|I v:mdl|can&PAST v|go .\n"
           "*CHI:\twe are going .\n%mor:\tpro:sub|we v:aux|be&PRES v|go-PRESP .\n"
           "*CHI:\tyou can see .\n%mor:\tpro|you aux:mdl|can verb:x|see ."
        << Mode::morphemes << "CHI" << eng << "he=1 is=1 happy=1 I=1 could=1 go=1 we=1 are=1 going=1 you=1 can=1 see=1";
    QTest::newRow("verbs with subcategories, lemmas")
        << "*CHI:\the is happy .\n%mor:\tpro:sub|he v:cop|be&3S adj|happy ." << Mode::lemmas << "CHI" << eng
        << "he=1 be=1 happy=1";
    // Only the category, the text before the first "|", decides, and only
    // up to its first colon: "vx", "adv:v" and "n" are no verbs, "cop:" is.
    QTest::newRow("categories that are no verb's")
        << "*CHI:\tone two three four .\n%mor:\tvx|a adv:v|b n|v:c cop:|d ." << Mode::morphemes << "CHI" << eng
        << "a=1 b=1 vc=1 four=1";
    QTest::newRow("french verb with a subcategory")
        << "*CHI:\til est l\u00e0 .\n%mor:\tpro:subj|il v:cop|\u00eatre&PRES&3s adv|l\u00e0 ." << Mode::morphemes
        << "CHI" << fra << QString::fromUtf16(u"il=1 est=1 l\u00e0=1");
}

void TestFreqCount::counts()
{
    QFETCH(QString, text);
    QFETCH(Mode, mode);
    QFETCH(QString, who);
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    const Counts c = frequency::freq(lines_of(text), ::mode(mode, who), lang);
    QCOMPARE(show(c.counts), expected);
    qint64 sum = 0;
    for (const Entry &e : c.counts.entries())
        sum += e.count;
    QCOMPARE(c.word_count, sum);
}

void TestFreqCount::word_count_and_fresh_maps()
{
    const QStringList lines = lines_of("*CHI:\tmore more cookie .");
    const Counts a = frequency::freq(lines, mode(Mode::words), "eng");
    const Counts b = frequency::freq(lines, mode(Mode::words), "eng");
    QCOMPARE(a.word_count, qint64(3));
    QCOMPARE(a.counts.size(), 2);
    QCOMPARE(show(b.counts), QStringLiteral("more=2 cookie=1")); // no count carried over

    // Input-tab lines have no line ends; continuation lines come joined.
    const Counts joined =
        frequency::freq({"*CHI:\tI want\n the ball .\n", "%mor:\tpro|I v|want det|the n|ball .\n"},
                        mode(Mode::words), "eng");
    QCOMPARE(show(joined.counts), QStringLiteral("I=1 want=1 the=1 ball=1"));
    const Counts input = frequency::freq({"*CHI:\tI want the ball ."}, mode(Mode::words), "eng");
    QCOMPARE(show(input.counts), QStringLiteral("I=1 want=1 the=1 ball=1"));
}

void TestFreqCount::main_words_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("english") << "*CHI:\tyes , it's xxx &-uh 0is big .\n" << "eng"
                             << QStringList{"yes", "it's", "big"};
    QTest::newRow("punctuation") << QString::fromUtf16(u"*CHI:\tno \u2021 I (...) see \u201E \u201Cyes\u201D .\n")
                                 << "eng" << QStringList{"no", "I", "see", "yes"};
    QTest::newRow("english groups as paired") << "*CHI:\t<a b> [?] <c> [/] d [//] e <f g> [*] .\n" << "eng"
                                              << QStringList{"a", "b", "e", "f", "g"};
    QTest::newRow("qu and l") << "*CHI:\tqu'il l'eau .\n" << "fra" << QStringList{"que", "il", "le", "eau"};
    QTest::newRow("longer run, no e") << "*CHI:\taujourd'hui .\n" << "fra" << QStringList{"aujourd", "hui"};
    QTest::newRow("several apostrophes") << "*CHI:\t'j'ai'' .\n" << "fra" << QStringList{"je", "ai''"};
    QTest::newRow("nothing after it") << "*CHI:\tc' .\n" << "fra" << QStringList{"ce"};
    QTest::newRow("an apostrophe before a blank")
        << QString::fromUtf16(u"*CHI:\tje n' ai pas fait \u00e7a l' eau .\n") << "fra"
        << QStringList{"je", "n", "ai", "pas", "fait", QString::fromUtf16(u"\u00e7a"), "le", "eau"};
    QTest::newRow("capital is no elided code") << "*CHI:\tL'eau .\n" << "fra" << QStringList{"L", "eau"};
    QTest::newRow("no elision in english") << "*CHI:\tl'eau .\n" << "eng" << QStringList{"l'eau"};
}

void TestFreqCount::main_words()
{
    QFETCH(QString, line);
    QFETCH(QString, lang);
    QFETCH(QStringList, expected);
    QCOMPARE(frequency::main_words(line, lang), expected);
}

void TestFreqCount::word_list_and_pattern_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QStringList>("list"); // empty: no list
    QTest::addColumn<QString>("pattern");  // empty: none
    QTest::addColumn<QString>("expected");
    // The list is compared with the lemma, before a verb takes its
    // main-line word; the pattern is searched in the token as it stands on
    // the %mor line (Morphemes), in the stem (Lemmas) or in the word.
    QTest::newRow("list, morphemes: the stem decides") << Mode::morphemes << QStringList{"go", "he"} << ""
                                                       << "he=1 goes=1";
    QTest::newRow("list, morphemes: the spoken word does not") << Mode::morphemes << QStringList{"goes"} << ""
                                                               << "";
    QTest::newRow("list is case-sensitive") << Mode::words << QStringList{"He", "there"} << "" << "there=1";
    QTest::newRow("list with an empty entry") << Mode::words << QStringList{""} << "" << "";
    // The pronoun that the pattern leaves out still holds its place: the
    // verb takes its own main-line word.
    QTest::newRow("pattern, morphemes: part of speech") << Mode::morphemes << QStringList{} << "^v\\|"
                                                        << "goes=1";
    QTest::newRow("pattern, lemmas: the stem") << Mode::lemmas << QStringList{} << "^go$" << "go=1";
    QTest::newRow("pattern, lemmas: no part of speech") << Mode::lemmas << QStringList{} << "\\|" << "";
    QTest::newRow("pattern, words") << Mode::words << QStringList{} << "e" << "he=1 goes=1 there=1";
    QTest::newRow("pattern is case-sensitive") << Mode::words << QStringList{} << "H" << "";
    QTest::newRow("pattern with Python classes") << Mode::words << QStringList{} << "\\Ae\\w|s\\Z"
                                                 << "goes=1";
    QTest::newRow("list and pattern") << Mode::lemmas << QStringList{"he", "go"} << "o" << "go=1";
}

void TestFreqCount::word_list_and_pattern()
{
    QFETCH(Mode, mode);
    QFETCH(QStringList, list);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    CountOptions o = ::mode(mode);
    if (!list.isEmpty())
        o.word_list = list;
    if (!pattern.isEmpty())
        o.pattern = pattern;
    const QStringList lines = lines_of("*CHI:\the goes there .\n%mor:\tpro|he v|go-3S adv|there .");
    QCOMPARE(show(frequency::freq(lines, o, "eng").counts), expected);
    // The same with the lookup set that a run builds once.
    QCOMPARE(show(frequency::freq(lines, o, "eng", frequency::word_lookup(o)).counts), expected);
}

void TestFreqCount::word_lookup_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no list") << false << QStringList{} << QStringList{};
    QTest::newRow("empty list") << true << QStringList{} << QStringList{};
    QTest::newRow("entries once each") << true << QStringList{"go", "Go", "go", ""}
                                       << QStringList{"", "Go", "go"};
}

void TestFreqCount::word_lookup()
{
    QFETCH(bool, list);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, expected);
    CountOptions o;
    if (list)
        o.word_list = entries;
    QStringList keys = frequency::word_lookup(o).values();
    keys.sort();
    QCOMPARE(keys, expected);
}

void TestFreqCount::skipped_tokens_keep_the_alignment()
{
    // A token that the list or the pattern leaves out is not counted but
    // holds its place: the verb after it still takes its own main-line word.
    const QString text = "*CHI:\tshe really likes it .\n%mor:\tpro|she adv|real&dadj-LY v|like-3S pro|it .";
    CountOptions o = mode(Mode::morphemes);
    QCOMPARE(show(frequency::freq(lines_of(text), o, "eng").counts),
             QStringLiteral("she=1 real=1 likes=1 it=1"));
    o.word_list = QStringList{"she", "like", "it"};
    QCOMPARE(show(frequency::freq(lines_of(text), o, "eng").counts), QStringLiteral("she=1 likes=1 it=1"));
    o.word_list.reset();
    o.pattern = "^(pro|v)\\|";
    QCOMPARE(show(frequency::freq(lines_of(text), o, "eng").counts), QStringLiteral("she=1 likes=1 it=1"));
    // The verbs alone, as spoken.
    o.pattern = "^v\\|";
    QCOMPARE(show(frequency::freq(lines_of("*CHI:\tI want cookies .\n%mor:\tpro|I v|want n|cookie-PL ."), o,
                                  "eng")
                      .counts),
             QStringLiteral("want=1"));
    // A token that no list would count anyway (a non-word) takes no place.
    o.pattern = "^(pro|v)\\|";
    QCOMPARE(show(frequency::freq(lines_of("*CHI:\tI want it .\n%mor:\tpro|I &-uh v|want pro|it ."), o, "eng")
                      .counts),
             QStringLiteral("I=1 want=1 it=1"));
    // A French word that the main line splits at its elision holds both of
    // its places when it is left out.
    QCOMPARE(show(frequency::freq(lines_of("*CHI:\td'accord je viens .\n%mor:\tadv|d'accord pro|je v|venir ."),
                                  o, "fra")
                      .counts),
             QStringLiteral("je=1 viens=1"));
    o.pattern = "^v\\|";
    QCOMPARE(show(frequency::freq(lines_of("*CHI:\td'accord je viens .\n%mor:\tadv|d'accord pro|je v|venir ."),
                                  o, "fra")
                      .counts),
             QStringLiteral("viens=1"));
    // An empty list counts everything.
    o.pattern.reset();
    o.word_list = QStringList{};
    QCOMPARE(frequency::freq(lines_of(text), o, "eng").word_count, qint64(4));
}

void TestFreqCount::bad_pattern_throws()
{
    CountOptions o = mode(Mode::words);
    o.pattern = "a(";
    QVERIFY_THROWS_EXCEPTION(RegexError, frequency::freq(lines_of("*CHI:\tgo ."), o, "eng"));
}

void TestFreqCount::pattern_that_backtracks_on_every_word_stops_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lines");
    // A word of 22 letters takes that pattern past what one attempt may
    // take; one of 20 letters takes it a few million steps, within it, so
    // that only the budget of the whole input stops the count.
    QTest::newRow("two words of 22 letters a line")
        << QStringLiteral("*CHI:\tabcdefghijklmnopqrstuv abcdefghijklmnopqrstuv .\n") << 2000;
    QTest::newRow("one word of 20 letters a line, each cheap alone")
        << QStringLiteral("*CHI:\tabcdefghijklmnopqrst .\n") << 2000;
}

// A pattern that takes millions of steps at every word stops the count once
// its searches over the input have spent their budget, instead of running
// for minutes.
void TestFreqCount::pattern_that_backtracks_on_every_word_stops()
{
    QFETCH(QString, line);
    QFETCH(int, lines);
    CountOptions o = mode(Mode::words);
    o.pattern = QStringLiteral("\\b(?=(\\w+\\w+)+!)");
    QCOMPARE(frequency::freq(lines_of(line), o, "eng").word_count, qint64(0));
    QVERIFY_THROWS_EXCEPTION(RegexLimitError, frequency::freq(lines_of(line.repeated(lines)), o, "eng"));
}

void TestFreqCount::listing_order_data()
{
    QTest::addColumn<bool>("by_frequency");
    QTest::addColumn<QString>("expected");
    QTest::newRow("by frequency") << true
                                  << QString::fromUtf8("zoo=3 Apple=1 Zoo=1 apple=1 \u00c9clair=1 "
                                                       "\u00e9clair=1 \uFB00=1 \U0001D49C=1");
    QTest::newRow("alphabetically") << false
                                    << QString::fromUtf8("apple=1 Apple=1 Zoo=1 zoo=3 \u00e9clair=1 "
                                                         "\u00c9clair=1 \uFB00=1 \U0001D49C=1");
}

void TestFreqCount::listing_order()
{
    QFETCH(bool, by_frequency);
    QFETCH(QString, expected);
    // First counted: éclair, apple, Zoo, 𝒜 (beyond U+FFFF), ﬀ, Éclair,
    // Apple, zoo (three times).
    const CountMap m = map_of({{QString::fromUtf8("\u00e9clair"), 1},
                               {"apple", 1},
                               {"Zoo", 1},
                               {QString::fromUtf8("\U0001D49C"), 1},
                               {QString::fromUtf8("\uFB00"), 1},
                               {QString::fromUtf8("\u00c9clair"), 1},
                               {"Apple", 1},
                               {"zoo", 3}});
    QCOMPARE(show(frequency::listing_order(m, by_frequency)), expected);
}

void TestFreqCount::console_listing_data()
{
    QTest::addColumn<QList<int>>("keys"); // counts of keys a, b, c, ... in first-counted order
    QTest::addColumn<bool>("by_frequency");
    QTest::addColumn<int>("top"); // -1: none
    QTest::addColumn<bool>("ttr");
    QTest::addColumn<QStringList>("expected");

    const QString ttr23 = "\nType/token ratio (TTR) = 2 / 3 = 0.6666666666666666\n";
    QTest::newRow("by frequency") << QList<int>{1, 2} << true << -1 << true
                                  << QStringList{"File: in", "b: 2", "a: 1", ttr23};
    QTest::newRow("alphabetically") << QList<int>{1, 2} << false << -1 << true
                                    << QStringList{"File: in", "a: 1", "b: 2", ttr23};
    QTest::newRow("top 1") << QList<int>{1, 2} << true << 1 << false << QStringList{"File: in", "b: 2", ""};
    QTest::newRow("top 0") << QList<int>{1, 2} << true << 0 << true
                           << QStringList{"File: in", "b: 2", "a: 1", ttr23};
    QTest::newRow("top beyond the keys") << QList<int>{1, 2} << true << 9 << false
                                         << QStringList{"File: in", "b: 2", "a: 1", ""};
    QTest::newRow("negative top") << QList<int>{1, 2} << true << -5 << false
                                  << QStringList{"File: in", "b: 2", "a: 1", ""};
    QTest::newRow("one key") << QList<int>{4} << true << -1 << true
                             << QStringList{"File: in", "a: 4", "\nType/token ratio (TTR) = 1 / 4 = 0.25\n"};
    QTest::newRow("ratio 1.0") << QList<int>{1} << true << -1 << true
                               << QStringList{"File: in", "a: 1", "\nType/token ratio (TTR) = 1 / 1 = 1.0\n"};
    QTest::newRow("no results") << QList<int>{} << true << -1 << true << QStringList{"File: in", "No results"};
}

void TestFreqCount::console_listing()
{
    QFETCH(QList<int>, keys);
    QFETCH(bool, by_frequency);
    QFETCH(int, top);
    QFETCH(bool, ttr);
    QFETCH(QStringList, expected);
    QList<std::pair<QString, qint64>> entries;
    for (int i = 0; i < keys.size(); ++i)
        entries.append({QString(QChar(u'a' + i)), keys[i]});
    ListingOptions o;
    o.sort_freq = by_frequency;
    if (top != -1)
        o.top = top;
    o.show_ttr = ttr;
    QCOMPARE(frequency::console_listing("in", counts_of(entries), o), expected);
}

void TestFreqCount::file_listing_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("ttr");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all keys") << -1 << true
                              << "File: x.cha\nb, 2\na, 1\nc, 1\nd, 1\ne, 1\n\n"
                                 "Type/token ratio (TTR) = 5 / 6 = 0.8333333333333334\n\n";
    QTest::newRow("top 2 of five") << 2 << false << "File: x.cha\nb, 2\na, 1\n\n\n";
    QTest::newRow("top 5 of five") << 5 << false << "File: x.cha\nb, 2\na, 1\nc, 1\nd, 1\ne, 1\n\n\n";
    QTest::newRow("top 6 of five") << 6 << false << "File: x.cha\nb, 2\na, 1\nc, 1\nd, 1\ne, 1\n\n";
    QTest::newRow("no type/token line") << -1 << false << "File: x.cha\nb, 2\na, 1\nc, 1\nd, 1\ne, 1\n\n";
}

void TestFreqCount::file_listing()
{
    QFETCH(int, top);
    QFETCH(bool, ttr);
    QFETCH(QString, expected);
    ListingOptions o;
    if (top != -1)
        o.top = top;
    o.show_ttr = ttr;
    const Counts c = counts_of({{"a", 1}, {"b", 2}, {"c", 1}, {"d", 1}, {"e", 1}});
    QCOMPARE(frequency::file_listing("x.cha", c, o), expected);
    QCOMPARE(frequency::file_listing("x.cha", Counts{}, o), QStringLiteral("File: x.cha\nNo results\n"));
}

void TestFreqCount::summary_data()
{
    QTest::addColumn<bool>("to_file");
    QTest::addColumn<int>("top");
    QTest::addColumn<QStringList>("expected");
    const QString head = "\nFrequencies summary:\n";
    QTest::newRow("console") << false << -1 << QStringList{head, "b: 2", "a: 1", "c: 1"};
    QTest::newRow("file") << true << -1 << QStringList{head, "b, 2", "a, 1", "c, 1"};
    QTest::newRow("console, top 2") << false << 2 << QStringList{head, "b: 2", "a: 1"};
    QTest::newRow("file, top 2") << true << 2 << QStringList{head, "b, 2", "a, 1", ""};
    QTest::newRow("file, top 3 of three") << true << 3 << QStringList{head, "b, 2", "a, 1", "c, 1", ""};
    QTest::newRow("file, top 4 of three") << true << 4 << QStringList{head, "b, 2", "a, 1", "c, 1"};
}

void TestFreqCount::summary()
{
    QFETCH(bool, to_file);
    QFETCH(int, top);
    QFETCH(QStringList, expected);
    ListingOptions o;
    if (top != -1)
        o.top = top;
    CountMap m;
    m.merge(map_of({{"a", 1}, {"b", 1}}));
    m.merge(map_of({{"c", 1}, {"b", 1}}));
    QCOMPARE(frequency::summary_texts(m, o, to_file), expected);
    QCOMPARE(frequency::summary_texts(CountMap{}, o, to_file),
             QStringList({"\nFrequencies summary:\n", "No results"}));
}

void TestFreqCount::ttr_rule_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("shown");
    QTest::newRow("nothing") << false << QStringList{} << "" << -1 << true;
    QTest::newRow("top 0") << false << QStringList{} << "" << 0 << true;
    QTest::newRow("top 3") << false << QStringList{} << "" << 3 << false;
    QTest::newRow("negative top") << false << QStringList{} << "" << -2 << false;
    QTest::newRow("pattern") << false << QStringList{} << "a" << -1 << false;
    QTest::newRow("list with an entry") << true << QStringList{"a"} << "" << -1 << false;
    QTest::newRow("list with an empty entry") << true << QStringList{""} << "" << -1 << false;
    QTest::newRow("empty list") << true << QStringList{} << "" << -1 << true;
}

void TestFreqCount::ttr_rule()
{
    QFETCH(bool, list);
    QFETCH(QStringList, entries);
    QFETCH(QString, pattern);
    QFETCH(int, top);
    QFETCH(bool, shown);
    CountOptions o;
    if (list)
        o.word_list = entries;
    if (!pattern.isEmpty())
        o.pattern = pattern;
    std::optional<qint64> t;
    if (top != -1)
        t = top;
    QCOMPARE(frequency::shows_ttr(o, t), shown);
    QCOMPARE(frequency::ttr_text(1, 20000), QStringLiteral("Type/token ratio (TTR) = 1 / 20000 = 5e-05"));
}

void TestFreqCount::word_list_entries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one a line") << "go\n dog \r\ncat\rmore" << QStringList{"go", "dog", "cat", "more"};
    QTest::newRow("empty line") << "go\n\n  \ndog\n" << QStringList{"go", "", "", "dog"};
    QTest::newRow("tab inside a line") << "ice\tcream\n" << QStringList{"ice\tcream"};
    QTest::newRow("blank inside a line") << "ice cream\nmilk\n" << QStringList{"milk"};
    QTest::newRow("no words") << "ice cream\nhot dog" << QStringList{};
    QTest::newRow("empty file") << "" << QStringList{};
}

void TestFreqCount::word_list_entries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(frequency::word_list_entries(text), expected);
}

// In Morphemes mode the pattern is searched in the %mor item as the
// transcript writes it, the later tagger's codes and the colons as they
// stand; what the item counts as (its key, a verb's spoken word) reads the
// later codes as the older ones. In Lemmas mode it is searched in the stem.
void TestFreqCount::pattern_reads_the_item_as_written_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const QString he_is = "*CHI:\the is here .\n%mor:\tpro:sub|he v:cop|be&3S adv|here .";
    const QString running = "*CHI:\tit is running .\n%mor:\tpro:sub|it aux|be&3S part|run-PROG .";
    const QString running_older = "*CHI:\tit is running .\n%mor:\tpro:sub|it aux|be&3S part|run-PRESP .";
    const QString hes = "*CHI:\the's here .\n%mor:\tpro:sub|he~v:cop|be&3S adv|here .";
    const QString the_dog = "*CHI:\tthe dog .\n%mor:\tdet|the n|dog .";
    QTest::newRow("a later category") << he_is << Mode::morphemes << "^v" << "is=1";
    QTest::newRow("a later feature") << running << Mode::morphemes << "PROG" << "run=1";
    QTest::newRow("the older feature, which the line never writes")
        << running << Mode::morphemes << "PRESP" << "";
    QTest::newRow("older tags: the older feature") << running_older << Mode::morphemes << "PRESP" << "run=1";
    QTest::newRow("older tags: the later feature") << running_older << Mode::morphemes << "PROG" << "";
    QTest::newRow("a later item") << the_dog << Mode::morphemes << "^det\\|" << "the=1";
    QTest::newRow("the older item") << the_dog << Mode::morphemes << "art" << "";
    QTest::newRow("colons as written") << he_is << Mode::morphemes << "^(pro:sub|v:cop)\\|" << "he=1 is=1";
    // A clitic's item, not the word it stands for.
    QTest::newRow("a clitic") << hes << Mode::morphemes << "^v:cop\\|be" << "is=1";
    QTest::newRow("a clitic's word is not searched") << hes << Mode::morphemes << "^is$" << "";
    QTest::newRow("lemmas: the stem") << running << Mode::lemmas << "^run$" << "run=1";
    QTest::newRow("lemmas: no code of the stem") << running << Mode::lemmas << "PROG" << "";
    QTest::newRow("lemmas: no gloss") << "*CHI:\tyes .\n%mor:\tco|yes=oui ." << Mode::lemmas << "oui" << "";
}

void TestFreqCount::pattern_reads_the_item_as_written()
{
    QFETCH(QString, text);
    QFETCH(Mode, mode);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    CountOptions o = ::mode(mode);
    o.pattern = pattern;
    QCOMPARE(show(frequency::freq(lines_of(text), o, "eng").counts), expected);
}

// In Morphemes mode the pattern sees each part of a %mor item whole, as the
// tier writes it: its gloss, parentheses, brackets and dots included. What
// the part counts as stays what its cleaned text reads as. Each written
// item is paired with the cleaned item it gave, also where the clean-up
// took other items away, and the pattern never reaches over a join or a
// blank into the next part.
void TestFreqCount::pattern_reads_the_whole_item_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const QString oui = "*CHI:\toui maman .\n%mor:\tco|oui=yes n|maman=mommy .";
    const QString bir = "*CHI:\tbir ev .\n%mor:\tART:INDEF|bi(r) n|ev .";
    const QString cest = "*CHI:\tc'est l'ami .\n%mor:\tpro:dem|ce=this$v|\u00eatre&PRES&3s=be "
                         "det|le=the$n|ami=friend .";
    QTest::newRow("a gloss") << "fra" << oui << "=yes" << "oui=1";
    QTest::newRow("a stem and its gloss") << "fra" << oui << "oui=yes" << "oui=1";
    QTest::newRow("the whole item") << "fra" << oui << "^n\\|maman=mommy$" << "maman=1";
    QTest::newRow("every glossed item") << "fra" << oui << "=" << "oui=1 maman=1";
    QTest::newRow("parentheses") << "tur" << bir << "\\(r\\)" << "bir=1";
    QTest::newRow("parentheses, the whole item") << "tur" << bir << "^ART:INDEF\\|bi\\(r\\)$" << "bir=1";
    QTest::newRow("dots inside an item") << "eng" << "*CHI:\tat a.m. .\n%mor:\tprep|at n|a.m. ." << "\\."
                                         << "am=1";
    // French elisions and their glosses: each part alone; a verb counts as
    // spoken.
    QTest::newRow("an elided word's gloss") << "fra" << cest << "=this$" << "ce=1";
    QTest::newRow("a verb's gloss, the word as spoken") << "fra" << cest << "^v\\|\u00eatre&PRES&3s=be$" << "est=1";
    QTest::newRow("the part after the elision") << "fra" << cest << "^n\\|ami=friend$" << "ami=1";
    // English clitics: the clitic's own item.
    QTest::newRow("a clitic's gloss") << "eng" << "*CHI:\the's (a)way .\n%mor:\tpro|he~aux|be&3S=is adv|(a)way ."
                                      << "^aux\\|be&3S=is$" << "is=1";
    QTest::newRow("parentheses after a clitic")
        << "eng" << "*CHI:\the's (a)way .\n%mor:\tpro|he~aux|be&3S=is adv|(a)way ." << "\\(a\\)" << "away=1";
    QTest::newRow("a compound's gloss")
        << "eng" << "*CHI:\ticecream .\n%mor:\tn|+n|ice+n|cream=icecream ." << "=icecream$" << "ice+cream=1";
    // The items that the clean-up takes away leave the pairing right.
    QTest::newRow("after a linker") << "fra" << "*CHI:\t+< oui maman .\n%mor:\t+< co|oui=yes n|maman=mommy ."
                                    << "^co\\|oui=yes$" << "oui=1";
    QTest::newRow("after a punctuation item")
        << "fra" << "*CHI:\toui , maman .\n%mor:\tco|oui=yes cm|cm n|maman=mommy ." << "=mommy" << "maman=1";
    QTest::newRow("after a code with an item like a later one")
        << "eng" << "*CHI:\tdog cat .\n%mor:\tn|dog [+ n|cat] n|cat=chat ." << "=chat$" << "cat=1";
    QTest::newRow("a pause's item is none, the next one is")
        << "eng" << "*CHI:\tdog (.) cat .\n%mor:\tn|dog (.) n|(c)at ." << "\\(c\\)" << "cat=1";
    QTest::newRow("a tier continued on the next line")
        << "fra" << "*CHI:\toui maman .\n%mor:\tco|oui=yes\n\tn|maman=mommy ." << "^n\\|maman=mommy$" << "maman=1";
}

void TestFreqCount::pattern_reads_the_whole_item()
{
    QFETCH(QString, lang);
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    CountOptions o = mode(Mode::morphemes);
    o.pattern = pattern;
    // As a file gives the lines, and as the Input tab does.
    QCOMPARE(show(frequency::freq(chat::file_lines(text + '\n'), o, lang).counts), expected);
    QCOMPARE(show(frequency::freq(chat::input_lines(text), o, lang).counts), expected);
}

QTEST_APPLESS_MAIN(TestFreqCount)
#include "tst_freq_count.moc"
