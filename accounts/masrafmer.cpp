/*
 * Edits the KASAMASRAF records, which form a tree through USTMASKOD, the code of the parent
 * record. Before a save it walks up from the chosen parent to keep the tree free of loops, and
 * before a deletion it logs the record. Each override calls its TfKodTablosu version first, so the
 * base class's checks come before these.
 */
#include "accounts/masrafmer.h"

#include "core/db/database.h"
#include "core/u4log.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/openform.h"

#include <QSet>

namespace vx {

const FormDeclaration& Tfmasrafmer::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfmasrafmer"),
                                   .table = QStringLiteral("KASAMASRAF"),
                                   .module = QStringLiteral("M_KASA_MASRAFMER"),
                                   .screen = QStringLiteral("0065"),
                                   .caption = QStringLiteral("Masraf Merkezi Kartları"),
                                   .returnField = QStringLiteral("MASKOD"),
                                   .menuCodes = {QStringLiteral("161503")},
                                   .newRecordTables = {QStringLiteral("KASAMASRAF")}};
    return d;
}

Tfmasrafmer::Tfmasrafmer(QWidget* parent) : TfKodTablosu(parent, declaration())
{
}

void Tfmasrafmer::saveQuestions()
{
    TfKodTablosu::saveQuestions();
    const QString kod = dSet.FieldByName(QStringLiteral("MASKOD")).asString();
    QString ust = dSet.FieldByName(QStringLiteral("USTMASKOD")).asString();
    if (!ust.isEmpty() && ust == kod) {
        u4Uyari(QStringLiteral("Masraf kodu ve üst masraf kodu aynı olamaz"));
        Abort();
    }
    // A parent among the code's own descendants would close a loop in the tree.
    QSet<QString> seen;
    // Climbs from the new parent towards the root, where the blank parent ends the walk. If C is
    // under B and B under A, giving A the parent C visits C, B and then A, and is refused. `seen`
    // stops the walk when stored records already form a loop that does not contain this code.
    while (!ust.isEmpty() && !seen.contains(ust)) {
        if (ust == kod) {
            u4Uyari(QStringLiteral("Üst masraf kodu, bu masraf kodunun alt kodlarından biri olamaz"));
            Abort();
        }
        seen.insert(ust);
        ust = Baglanti->scalar(QStringLiteral("select USTMASKOD from KASAMASRAF where MASKOD=:MASKOD"),
                               {{QStringLiteral("MASKOD"), ust}})
                  .toString();
    }
}

void Tfmasrafmer::dSetBeforePost()
{
    TfKodTablosu::dSetBeforePost();
    // Each save clears AKTAR2, for new and changed records alike, whatever it held.
    dSet.FieldByName(QStringLiteral("AKTAR2")).setValue(QString());
}

void Tfmasrafmer::dSetBeforeDelete()
{
    TfKodTablosu::dSetBeforeDelete();
    // The code and the name are read here, while the record is still the current one. The key part
    // of the log entry is quoted by the connection's dialect, so a quote mark inside a code does
    // not break the literal.
    const QString kod = dSet.FieldByName(QStringLiteral("MASKOD")).asString();
    u4LogBilgiEkle(QStringLiteral("KASAMASRAF"), QStringLiteral("D"),
                   QStringLiteral("MASKOD=") + Baglanti->dialect().quoteLiteral(kod), QString(),
                   QStringLiteral("Masraf Kod: ") + kod + QStringLiteral(",Masraf Adı: ")
                       + dSet.FieldByName(QStringLiteral("MASADI")).asString());
}

Tfmasrafmer* masrafmerAc(const FormOptions& options)
{
    return openForm<Tfmasrafmer>(options);
}

void declareMasrafmer()
{
    declareForm<Tfmasrafmer>();
}

} // namespace vx
