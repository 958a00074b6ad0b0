// The token list of the diversity estimate: the three modes, the contraction
// and suffix rules, the pairing of %mor items with spoken words, the blocks
// of the speaker.
#include "word_list.h"

#include <QtTest>

using diversity::Use;

namespace {

// Splits on '\n' and gives every piece but the last its '\n' back, so the lines look like lines
// read from a file. For example, "a\nb" gives {"a\n", "b"}. Empty text gives {""}.
QStringList lines_of(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Because the bound is i + 1, the last piece keeps no line end. Text that ends in '\n'
    // therefore gives a final empty string with none.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        lines[i] += QLatin1Char('\n');
    return lines;
}

// The tokens of each counted line that gave any, as its echo shows them.
QStringList echoes(const QString &text, Use use, const QString &tier = QStringLiteral("CHI"))
{
    // The language is always "eng" here, so the english rules for groups apply. The tokens and
    // errors of the list are dropped and only the echoes are compared.
    return diversity::get_words(lines_of(text), tier, use, QStringLiteral("eng")).echoes;
}

} // namespace

// Lets Use serve as a QTest column type so that QFETCH can read it back.
Q_DECLARE_METATYPE(diversity::Use)

class TestDiversityWords : public QObject {
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
    void tokens_and_echoes_agree();
    void no_line_of_the_speaker();
    void first_person_be_data();
    void first_person_be();
};

// Each row holds a transcript, a mode, a speaker pattern and the echoes expected. There is one
// echo per line that gave tokens, and each token in it is followed by a space.
void TestDiversityWords::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Use>("use");
    QTest::addColumn<QString>("tier");
    QTest::addColumn<QStringList>("expected");

    const QString chi = QStringLiteral("CHI");
    // The closing "." is no token.
    QTest::newRow("words: the main line") << "*CHI:\tI want it ." << Use::words << chi << QStringList{"I want it "};
    // xxx, yyy, www, items starting with 0, &-, * or -, words with a leading $ and the lone comma
    // all drop, leaving only the two words.
    QTest::newRow("words: markers, non-words and a comma go")
        << "*CHI:\t, dog xxx yyy www 0is &-uh *x -x $x cat ." << Use::words << chi << QStringList{"dog cat "};
    // Every comma at the end of a word drops, so "now,," gives "now". A comma between letters
    // keeps "a,b" whole.
    QTest::newRow("words: a comma that ends a word goes, one inside a word stays")
        << "*CHI:\tokay, now,, a,b ." << Use::words << chi << QStringList{"okay now a,b "};
    // Curly quotes, the dagger mark, the low quote, the "(...)" pause and the lone comma all give
    // no token.
    QTest::newRow("words: punctuation and quotation marks go")
        << QString::fromUtf16(u"*CHI:\t\u201Cyes\u201D , he said \u2021 ok (...) \u201E .") << Use::words << chi
        << QStringList{"yes he said ok "};
    // Each line gives its own echo even without closing punctuation.
    QTest::newRow("words: a leading ? or ! is no token")
        << "*CHI:\t? dog\n*CHI:\t! cat" << Use::words << chi << QStringList{"dog ", "cat "};
    // The laugh marker leaves the first line empty, so it adds no echo at all.
    QTest::newRow("words: a line empty after clean-up gives nothing")
        << "*CHI:\t&=laughs .\n*CHI:\tgo ." << Use::words << chi << QStringList{"go "};
    // Words mode reads only the main line, so the %mor item "went" never appears.
    QTest::newRow("words: %mor is not read") << "*CHI:\tgo .\n%mor:\tv|went ." << Use::words << chi
                                             << QStringList{"go "};
    // In Stems a "~" clitic becomes a token of its own. The &PAST and -PAST suffixes both fall
    // away and leave the stem.
    QTest::newRow("stems: clitic be, irregular and regular past")
        << "*CHI:\tit's big .\n%mor:\tpro:sub|it~cop|be&3S adj|big .\n*CHI:\twent walked .\n%mor:\tv|go&PAST v|walk-PAST ."
        << Use::stems << chi << QStringList{"it be big ", "go walk "};
    // In Lemmas an irregular form (marked with &) keeps the spoken word, while a regular suffix
    // (-PAST, -PL) gives the stem.
    QTest::newRow("lemmas: irregular forms as spoken")
        << "*CHI:\twent walked dogs .\n%mor:\tv|go&PAST v|walk-PAST n|dog-PL ." << Use::lemmas << chi
        << QStringList{"went walk dog "};
    // The first "dog" line has no %mor line of its own, and Stems reads tokens only from %mor
    // lines, so it gives nothing. The MOT block takes the %mor line after it.
    QTest::newRow("stems: the %mor line of another speaker's block is not read")
        << "*CHI:\tdog .\n*MOT:\tcat .\n%mor:\tn|cat .\n%gra:\t1|0|ROOT\n*CHI:\tpig .\n%mor:\tn|pig ." << Use::stems << chi
        << QStringList{"pig "};
    // A %gra tier and a header between the main line and %mor do not end the child's block.
    QTest::newRow("stems: headers and other tiers keep the block open")
        << "*CHI:\tdog .\n%gra:\t1|0|ROOT\n@Comment:\tlooks\n%mor:\tn|dog ." << Use::stems << chi << QStringList{"dog "};
    // Each %mor line gives its own echo and pairs again with the same main line.
    QTest::newRow("stems: two %mor lines share the main line")
        << "*CHI:\tbig cat .\n%mor:\tadj|big n|cat .\n%mor:\tadj|big n|hat ." << Use::stems << chi
        << QStringList{"big cat ", "big hat "};
    // Items beyond the last spoken word are dropped: "v|run" has no word to pair with.
    QTest::newRow("stems: surplus items are not counted") << "*CHI:\tdog .\n%mor:\tn|dog v|run ." << Use::stems
                                                        << chi << QStringList{"dog "};
    // The comma item pairs with ",", and co|mm and co|hm with "mm" and "hm". None of the three
    // yields a token.
    QTest::newRow("stems: partners comma, mm and hm")
        << "*CHI:\tyes , mm hm dog .\n%mor:\tco|yes cm|cm co|mm co|hm n|dog ." << Use::stems << chi
        << QStringList{"yes dog "};
    // With no open block the %mor line is ignored, and the "cat" line has no %mor, so the list is
    // empty.
    QTest::newRow("stems: a %mor line before any main line") << "%mor:\tn|dog .\n*CHI:\tcat ." << Use::stems << chi
                                                            << QStringList{};
    // The tier is a pattern: "..." matches each three-letter code, so every speaker's line opens a
    // new block.
    QTest::newRow("All: every three-letter speaker opens a block, none closes it")
        << "*MOT:\tcat .\n%mor:\tn|cat .\n*CHI:\tdog .\n%mor:\tn|dog .\n*INV:\tno .\n%mor:\tco|no ." << Use::stems
        << QStringLiteral("...") << QStringList{"cat ", "dog ", "no "};
    // FAT and MOT match the group while CHI does not, so the middle block is skipped.
    QTest::newRow("Caregiver: a pattern with a group")
        << "*FAT:\tcat .\n%mor:\tn|cat .\n*CHI:\tdog .\n%mor:\tn|dog .\n*MOT:\tpig .\n%mor:\tn|pig ." << Use::stems
        << QStringLiteral("(MOT|FAT|TAR|GRF|GRM|CAR)") << QStringList{"cat ", "pig "};
    // The replacement words "going to" are the ones paired with the items, so part|go-PRESP gives
    // "go" and inf|to gives "to".
    QTest::newRow("stems: a replacement gives the spoken words")
        << "*CHI:\tgonna [: going to] go .\n%mor:\tpart|go-PRESP inf|to v|go ." << Use::stems << chi
        << QStringList{"go to go "};

    // Items without a spoken word on the main line: the k-th item pairs with
    // the k-th spoken word.
    QTest::newRow("pairing: xxx has no item (stems)") << "*CHI:\txxx ran home .\n%mor:\tv|run&PAST n|home ."
                                                     << Use::stems << chi << QStringList{"run home "};
    // Lemmas keeps the irregular "ran" as spoken, which shows that the first item paired with
    // "ran" and not with xxx.
    QTest::newRow("pairing: xxx has no item (lemmas)") << "*CHI:\txxx ran home .\n%mor:\tv|run&PAST n|home ."
                                                      << Use::lemmas << chi << QStringList{"ran home "};
    // Neither yyy nor www takes an item, so the three items fall on "the", "big" and "dog".
    QTest::newRow("pairing: yyy and www in the middle")
        << "*CHI:\tthe yyy big www dog .\n%mor:\tdet|the adj|big n|dog ." << Use::stems << chi
        << QStringList{"the big dog "};
    // The first "what" is retraced and takes no item. The second pairs with pro:int|what, and the
    // irregular do&3S keeps "does".
    QTest::newRow("pairing: a retraced word has no item (lemmas)")
        << "*CHI:\twhat [/] what does .\n%mor:\tpro:int|what v|do&3S ." << Use::lemmas << chi
        << QStringList{"what does "};
    // The word before [//] is dropped just as one before [/] is.
    QTest::newRow("pairing: a word taken back with [//] has no item")
        << "*CHI:\tI [//] we went .\n%mor:\tpro:sub|we v|go&PAST ." << Use::lemmas << chi << QStringList{"we went "};
    // The whole bracketed group is retraced. The lemma of n|dog-PL is "dog", not the spoken
    // "dogs".
    QTest::newRow("pairing: a retraced group in angle brackets")
        << "*CHI:\tsee <the dog> [/] the dogs .\n%mor:\tv|see det|the n|dog-PL ." << Use::lemmas << chi
        << QStringList{"see the dog "};
    // The dagger mark pairs with beg|beg and the low quote with end|end, and both drop. The "(..)"
    // pause has no item.
    QTest::newRow("pairing: punctuation on both lines")
        << QString::fromUtf16(u"*CHI:\tno \u2021 I (..) went \u201E home .\n"
                              u"%mor:\tco|no beg|beg pro|I v|go&PAST end|end n|home .")
        << Use::lemmas << chi << QStringList{"no I went home "};
    // cm|begin is treated as the comma item and gives no token.
    QTest::newRow("pairing: the newer comma tag")
        << "*CHI:\tyes , went .\n%mor:\tco|yes cm|begin v|go&PAST ." << Use::lemmas << chi
        << QStringList{"yes went "};
    // A [?] group keeps its words, so each one pairs with an item.
    QTest::newRow("pairing: an english uncertain group has items")
        << "*CHI:\t<Cathy house today> [?] .\n%mor:\tn:prop|Cathy n|house adv|today ." << Use::stems << chi
        << QStringList{"Cathy house today "};
    // The [/] group drops while the [*] group keeps its words, so the three items pair with "the
    // ball went".
    QTest::newRow("pairing: english groups that keep their words")
        << "*CHI:\t<I want> [/] <the ball> [*] went .\n%mor:\tdet|the n|ball v|go&PAST ." << Use::lemmas << chi
        << QStringList{"the ball went "};
    // The same [?] group in Words mode keeps both words.
    QTest::newRow("words: an english uncertain group keeps its words")
        << "*CHI:\t<Cathy house> [?] today ." << Use::words << chi << QStringList{"Cathy house today "};

    // Every part that "~" or "$" joins to an item is a word of its own and
    // takes no place in the pairing.
    const QString clitics = QStringLiteral("*CHI:\tthat's isn't I'll go .\n"
                                           "%mor:\tpro:dem|that~v:cop|be&3S pro|it~aux|be&3S~neg|not "
                                           "pro|I~mod|will v|go .");
    // that~v:cop, it~aux~neg and I~mod give two, three and two tokens, eight in all with "go".
    QTest::newRow("clitics: each a token (stems)") << clitics << Use::stems << chi
                                                   << QStringList{"that be it be not I will go "};
    // Lemmas gives the same tokens: a clitic part is given by its stem, not by the spoken
    // contraction.
    QTest::newRow("clitics: each a token (lemmas)") << clitics << Use::lemmas << chi
                                                    << QStringList{"that be it be not I will go "};
    // Clitic tags not seen above (aux|are, pro|you, v|do&PAST) and a possessive joined by "~".
    const QString unknown = QStringLiteral("*CHI:\twhatcha want ?\n"
                                           "%mor:\tpro:wh|what~aux|are~pro|you v|want ?\n"
                                           "*CHI:\twhat'd mommy's hat do ?\n"
                                           "%mor:\tpro:wh|what~v|do&PAST n|mommy~poss|s n|hat v|do ?");
    // poss|s gives no token, so "mommy's" counts only "mommy".
    QTest::newRow("clitics: other tags give their stems, the possessive nothing (stems)")
        << unknown << Use::stems << chi << QStringList{"what are you want ", "what do mommy hat do "};
    // Even in Lemmas the irregular v|do&PAST inside "what'd" gives its stem "do".
    QTest::newRow("clitics: an irregular clitic keeps its stem (lemmas)")
        << unknown << Use::lemmas << chi << QStringList{"what are you want ", "what do mommy hat do "};
    // "$" splits the item just as "~" does.
    QTest::newRow("clitics: a \"$\" joins as \"~\" does")
        << "*CHI:\tit's .\n%mor:\tpro|it$v:cop|be&3S ." << Use::stems << chi << QStringList{"it be "};

    // A compound item is one token, its parts' stems joined by "+".
    const QString compounds = QStringLiteral("*CHI:\tice+cubes bathtub firemen go .\n"
                                             "%mor:\tn|+n|ice+n|cube-PL n|+n|bath+n|tub n|+n|fire+n|man&PL v|go .");
    // Each compound part is reduced to its stem, so cube-PL gives "cube" and man&PL gives "man".
    QTest::newRow("compounds (stems)") << compounds << Use::stems << chi
                                       << QStringList{"ice+cube bath+tub fire+man go "};
    // In Lemmas the irregular &PL compound keeps the spoken "firemen", while the regular -PL one
    // still gives "ice+cube".
    QTest::newRow("compounds (lemmas)") << compounds << Use::lemmas << chi
                                        << QStringList{"ice+cube bath+tub firemen go "};
    // The underscore joins "how_about" into one token on both lines.
    QTest::newRow("compounds: a word with an underscore is one word")
        << "*CHI:\thow_about that ?\n%mor:\tpro:int|how_about pro:dem|that ?" << Use::stems << chi
        << QStringList{"how_about that "};

    // A gloss is no part of its item.
    const QString glosses = QStringLiteral("*CHI:\toui t\u00e9l\u00e9 ici .\n"
                                           "%mor:\tco|oui=yes n|t\u00e9l\u00e9=television adv|ici=here .");
    // The "=" gloss is cut from each item. Accented letters pass through unchanged.
    QTest::newRow("glosses go (stems)") << glosses << Use::stems << chi
                                        << QStringList{QString::fromUtf16(u"oui t\u00e9l\u00e9 ici ")};
    QTest::newRow("glosses go (lemmas)") << glosses << Use::lemmas << chi
                                         << QStringList{QString::fromUtf16(u"oui t\u00e9l\u00e9 ici ")};

    // Words mode drops the retraced word just as the pairing does.
    QTest::newRow("words: a retraced word goes, as in the pairing") << "*CHI:\twhat [/] what does ." << Use::words
                                                                   << chi << QStringList{"what does "};
}

// Runs once for each row of tokens_data.
void TestDiversityWords::tokens()
{
    QFETCH(QString, text);
    QFETCH(Use, use);
    QFETCH(QString, tier);
    QFETCH(QStringList, expected);
    QCOMPARE(echoes(text, use, tier), expected);
}

// tokens is one flat list across all lines, while echoes has one entry per line that gave tokens.
void TestDiversityWords::tokens_and_echoes_agree()
{
    const QString text = QStringLiteral("*CHI:\tit's big .\n%mor:\tpro:sub|it~cop|be&3S adj|big .\n"
                                        "*CHI:\t&=laughs .\n%mor:\t.\n*CHI:\tgo .\n%mor:\tv|go .");
    const diversity::WordList list = diversity::get_words(lines_of(text), QStringLiteral("CHI"), Use::stems,
                                                          QStringLiteral("eng"));
    // The "&=laughs" line, whose %mor holds only ".", adds nothing to tokens.
    QCOMPARE(list.tokens, (QStringList{"it", "be", "big", "go"}));
    QCOMPARE(list.echoes, (QStringList{"it be big ", "go "}));
    QVERIFY(list.errors.isEmpty());
    // The Input tab's lines have no line ends.
    const diversity::WordList input = diversity::get_words(text.split('\n'), QStringLiteral("CHI"), Use::stems,
                                                           QStringLiteral("eng"));
    // Only the tokens are compared: the two ways of splitting give the same tokens.
    QCOMPARE(input.tokens, list.tokens);
}

// A transcript with headers and only MOT lines gives no tokens and no echoes in any of the three
// modes.
void TestDiversityWords::no_line_of_the_speaker()
{
    for (Use use : {Use::stems, Use::lemmas, Use::words}) {
        const diversity::WordList list = diversity::get_words(
            lines_of("@Begin\n*MOT:\tcat .\n%mor:\tn|cat .\n@End"), QStringLiteral("CHI"), use, QStringLiteral("eng"));
        QVERIFY(list.tokens.isEmpty());
        QVERIFY(list.echoes.isEmpty());
    }
}

// The first person of be (cop|be&1S, aux|be&1S, "am") reads as the third
// (cop|be&3S, "is"): its stem "be" in Stems, the word as spoken in Lemmas.
void TestDiversityWords::first_person_be_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("third");
    QTest::addColumn<Use>("use");
    QTest::addColumn<QStringList>("expected"); // of the first person

    // Pairs of the first and third person of be, as copula, as auxiliary and with the v:cop tag.
    const QString copula_1 = QStringLiteral("*CHI:\tI am happy .\n%mor:\tpro:sub|I cop|be&1S adj|happy .");
    const QString copula_3 = QStringLiteral("*CHI:\the is happy .\n%mor:\tpro:sub|he cop|be&3S adj|happy .");
    const QString aux_1 = QStringLiteral("*CHI:\tI am going .\n%mor:\tpro:sub|I aux|be&1S part|go-PRESP .");
    const QString aux_3 = QStringLiteral("*CHI:\the is going .\n%mor:\tpro:sub|he aux|be&3S part|go-PRESP .");
    const QString later_1 = QStringLiteral("*CHI:\tI am happy .\n%mor:\tpro:sub|I v:cop|be&1S adj|happy .");
    const QString later_3 = QStringLiteral("*CHI:\the is happy .\n%mor:\tpro:sub|he v:cop|be&3S adj|happy .");
    // Stems gives "be" for cop|be&1S, just as it does for &3S.
    QTest::newRow("copula, stems") << copula_1 << copula_3 << Use::stems << QStringList{"I be happy "};
    // Lemmas keeps the spoken "am", as an irregular &-marked form.
    QTest::newRow("copula, lemmas") << copula_1 << copula_3 << Use::lemmas << QStringList{"I am happy "};
    // part|go-PRESP loses its regular suffix in both modes, so "going" becomes "go".
    QTest::newRow("auxiliary, stems") << aux_1 << aux_3 << Use::stems << QStringList{"I be go "};
    QTest::newRow("auxiliary, lemmas") << aux_1 << aux_3 << Use::lemmas << QStringList{"I am go "};
    QTest::newRow("the later copula, stems") << later_1 << later_3 << Use::stems << QStringList{"I be happy "};
    QTest::newRow("the later copula, lemmas") << later_1 << later_3 << Use::lemmas << QStringList{"I am happy "};
}

// Compares the first-person echoes with the expected ones, then compares the third person's echoes
// again after swapping in the first person's subject and verb.
void TestDiversityWords::first_person_be()
{
    QFETCH(QString, first);
    QFETCH(QString, third);
    QFETCH(Use, use);
    QFETCH(QStringList, expected);
    QCOMPARE(echoes(first, use), expected);
    // The same reading as the third person's, but for its subject and its
    // spoken word.
    QStringList as_third = echoes(third, use);
    for (QString &echo : as_third)
        echo.replace(QStringLiteral("he "), QStringLiteral("I ")).replace(QStringLiteral(" is "), QStringLiteral(" am "));
    QCOMPARE(as_third, expected);
}

// No application object is created, since these tests use no widgets or event loop.
QTEST_APPLESS_MAIN(TestDiversityWords)
#include "tst_diversity_words.moc"
