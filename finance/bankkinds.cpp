/*
 * Holds the rules that depend on a bank movement's kind and opens the cards behind its codes.
 * bankKind looks the kind up in a fixed table. The check functions return only when the values are
 * accepted and otherwise end in refuseSave or Abort, so a caller runs them before it writes
 * anything. The card openers read what the form needs and do nothing for a blank code.
 */
#include "finance/bankkinds.h"

#include "core/dmderi.h"
#include "core/db/database.h"
#include "framework/formregistry.h"
#include "core/u4genel.h"
#include "core/u4kontrol.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "finance/financeshared.h"

namespace vx {

namespace {

} // namespace

// The code is compared exactly, without trimming. "57" has a label but an empty side and book, so
// a caller has to test those before copying them into a row, as the bank slip does; an unknown
// kind answers four empty texts.
BankKind bankKind(const QString& IslemTur)
{
    static const struct {
        const char *kind, *ba, *hestur, *label, *text;
    } kKinds[] = {
        {"31", "B", "BCHS", "B.ya yatırılan", ""},      {"32", "A", "ACHS", "B.dan çekilen", ""},
        {"33", "A", "ACHS", "Virman(Gönd.)", ""},       {"34", "B", "BCHS", "Virman(Gelen)", ""},
        {"35", "B", "BCHS", "Gelen Havale", ""},        {"36", "A", "ACHS", "Gönd.Havale", ""},
        {"37", "B", "BCHS", "Açılış(Borç)", ""},        {"38", "A", "ACHS", "Açılış(Alacak)", ""},
        {"39", "A", "ACHS", "B.Masrafları", ""},        {"40", "B", "BCHS", "Diğer Gelirler", ""},
        {"41", "A", "ACHS", "Otm.Ödeme Talimatı", ""},  {"42", "B", "BKRK", "KK Satış", ""},
        {"43", "A", "AKRK", "KK Alış", ""},             {"44", "B", "BKRK", "KK Yatırılan", "KK Bankaya yatırılan"},
        {"45", "B", "BKRK", "KK Virman", "KK Banka virman"}, {"46", "A", "AKRK", "KK Tahsilat", "KK Tahsilat"},
        {"47", "A", "AKRK", "KK Masraf", "KK Masraf,faiz,vergi"}, {"57", "", "", "Çek/Senet Tahsil", ""},
    };
    // The labels hold Turkish letters, so they are read as UTF-8; reading them as Latin-1 would
    // garble them.
    for (const auto& k : kKinds)
        if (IslemTur == QLatin1String(k.kind))
            return {QString::fromUtf8(k.ba), QString::fromUtf8(k.hestur), QString::fromUtf8(k.label),
                    QString::fromUtf8(k.text)};
    return {};
}

void refuseForeignBankKinds(const QString& IslemTur)
{
    if (IslemTur == QLatin1String("57")) refuseSave(QStringLiteral("Bankadan tahsil girişi buradan yapılamaz"));
    if (IslemTur == QLatin1String("65")) refuseSave(QStringLiteral("Bankada Müşteri Tahsil girişi buradan yapılamaz"));
    if (isOneOf(IslemTur, {"42", "43"})) refuseSave(QStringLiteral("Kredi kartı ile alım satım işlemleri buradan yapılamaz"));
}

// "35" and "36" need a code, "37" and "38" take one or none, and the other kinds must leave it
// blank. A code on "31" is refused, and so is a code of only spaces on "35".
void checkBankAccountColumn(const QString& IslemTur, const QString& Kodu)
{
    const bool blank = Kodu.trimmed().isEmpty();
    if (isOneOf(IslemTur, {"35", "36"}) && blank) refuseSave(QStringLiteral("Cari hesap kodu giriniz"));
    if (!isOneOf(IslemTur, {"35", "36", "37", "38"}) && !blank) refuseSave(QStringLiteral("Cari hesap kodu girmeyiniz"));
}

// This only forbids: a blank code passes for every kind, and the slip itself demands one on "41".
void checkBankExpenseColumn(const QString& IslemTur, const QString& MasKod)
{
    if (!isOneOf(IslemTur, {"36", "39", "41"}) && !MasKod.trimmed().isEmpty()) refuseSave(QStringLiteral("Masraf kodu girmeyiniz"));
}

void checkBankCurrency(const QString& BKodu, const QString& DovKod)
{
    if (!u4BankaDovizKontrol(BKodu, DovKod)) Abort();
}

// The code must exist in KASAMASRAF before u4MasrafKodKontrol is asked about it.
void checkExpenseCode(const QString& MasKod)
{
    requireExistingCode(QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD"), MasKod);
    if (!u4MasrafKodKontrol(MasKod)) Abort();
}

void openBankCard(const QString& BKodu)
{
    if (BKodu.trimmed().isEmpty()) return;
    Database& db = dbDeri().connection();
    // The account's BK is handed to the form as its tur, so it is read before the form opens.
    const QString bk =
        db.scalar(QStringLiteral("SELECT BK FROM BANKA WHERE BKODU=:BKODU"), {{QStringLiteral("BKODU"), BKodu}}).toString();
    openDeclaredForm(QStringLiteral("Tfbanka"), {.sorgu = true,
                                                 .filtre = QStringLiteral("BKODU=:BKODU"),
                                                 .parametreler = {{QStringLiteral("BKODU"), BKodu}},
                                                 .liste = QStringLiteral("1"),
                                                 .tur = bk});
}

void openAccountCard(const QString& Kodu, QWidget* Sahip)
{
    if (Kodu.trimmed().isEmpty()) return;
    openDeclaredForm(QStringLiteral("Tfcarikart2"),
                     oneRecord(QStringLiteral("KODU"), Kodu,
                               {.owner = Sahip, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}}));
}

} // namespace vx
