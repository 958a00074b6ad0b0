#include "one_morph_fr.h"

const QStringList &one_morpheme_conjugations()
{
    // Accented letters are written as code points so that they stay single
    // precomposed characters whatever the editor does to the file.
    static const QStringList forms = {
        // être
        QStringLiteral("suis"), QStringLiteral("es"), QStringLiteral("est"),
        QStringLiteral("sommes"), QStringLiteral(u"\u00eates"), QStringLiteral("sont"),
        QStringLiteral(u"\u00e9t\u00e9"),
        // avoir
        QStringLiteral("ai"), QStringLiteral("as"), QStringLiteral("a"), QStringLiteral("avons"),
        QStringLiteral("avez"), QStringLiteral("ont"), QStringLiteral("eu"),
        // aller
        QStringLiteral("vais"), QStringLiteral("vas"), QStringLiteral("va"),
        QStringLiteral("vont"), QStringLiteral(u"all\u00e9"),
        // faire
        QStringLiteral("fais"), QStringLiteral("fait"), QStringLiteral("font"),
        // dire
        QStringLiteral("dis"), QStringLiteral("dit"),
        // pouvoir
        QStringLiteral("peux"), QStringLiteral("peut"), QStringLiteral("pu"),
        // vouloir
        QStringLiteral("veux"), QStringLiteral("veut"), QStringLiteral("voulu"),
        // devoir
        QStringLiteral("dois"), QStringLiteral("doit"), QStringLiteral(u"d\u00fb"),
        // venir
        QStringLiteral("viens"), QStringLiteral("vient"), QStringLiteral("venu"),
        // tenir
        QStringLiteral("tiens"), QStringLiteral("tient"), QStringLiteral("tenu"),
        // voir
        QStringLiteral("vois"), QStringLiteral("voit"), QStringLiteral("vu"),
        // mettre
        QStringLiteral("mets"), QStringLiteral("met"), QStringLiteral("mis"),
        // prendre
        QStringLiteral("prends"), QStringLiteral("prend"), QStringLiteral("pris"),
        // lire
        QStringLiteral("lis"), QStringLiteral("lit"), QStringLiteral("lu"),
        // savoir
        QStringLiteral("sais"), QStringLiteral("sait"), QStringLiteral("su"),
    };
    return forms;
}
