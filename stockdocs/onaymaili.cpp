/*
 * Prepares the approval e-mail of a document: who sends it, who receives it, its subject and its
 * plain-text body. Sender and recipients come from the database or from a parameter, and the
 * document's data is copied from the caller's queries into an OnayMailiBelge. The body lays that
 * record out in fixed-width columns, so its ruler, its rows and its total line depend on the same
 * widths. The last step hands everything to the mail form; the functions share no state and pass
 * their results through the caller.
 */
#include "stockdocs/onaymaili.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/params.h"
#include "core/rtfreader.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "core/dataset/field.h"
#include "framework/formregistry.h"

namespace vx {

namespace {

// Codes other than these three, the empty one included, are returned as they are.
QString paraIsareti(const QString& kod)
{
    if (kod == QLatin1String("E")) return QStringLiteral("€");
    if (kod == QLatin1String("D")) return QStringLiteral("$");
    if (kod == QLatin1String("L")) return QStringLiteral("TL");
    return kod;
}

// Cuts or pads to exactly n characters, so the next column starts at the same place in each row:
// "ABC" at width 6 becomes "ABC" and three spaces.
QString sol(const QString& s, int n)
{
    return s.left(n).leftJustified(n, u' ');
}

// The same for numbers, with the padding in front so that they end at the same place.
QString sag(const QString& s, int n)
{
    return s.left(n).rightJustified(n, u' ');
}

// The decimals are always written out: with 2 the mask is ",0.00", so 5 and 5.25 line up in a
// column.
QString grupluSayi(double v, int ondalik)
{
    return formatNumber(v, QStringLiteral(",0.") + QString(ondalik, u'0'));
}

} // namespace

// The sender is the staff card whose code u4PersKodu puts in pkodu. Without such a card both
// fields stay empty, and onayMailiGidebilir then refuses the mail. Trimming makes an address of
// blanks count as empty too.
OnayMailiGonderen onayMailiGonderen(Database& db)
{
    QString pkodu;
    u4PersKodu(pkodu);
    OnayMailiGonderen g;
    Query q(db, QStringLiteral("select EMAIL1,ADSOYAD from PERS where PKODU=:PKODU"));
    q.bind(QStringLiteral("PKODU"), pkodu);
    q.exec();
    if (q.next()) {
        g.adres = q.text(QStringLiteral("EMAIL1")).trimmed();
        g.adSoyad = q.text(QStringLiteral("ADSOYAD"));
    }
    return g;
}

// An approver needs two grants under the same KNO: the module itself (Y.YETKI 'E') and the
// sub-permission Alt within it (H.YETKI 'E'). PERS is joined on that KNO to get the address.
QStringList onayciAdresleri(Database& db, const QString& Modul, const QString& Alt)
{
    QStringList out;
    Query q(db, QStringLiteral("select P.EMAIL1 from YETKI Y join YETKIH H on H.KNO=Y.KNO and H.MODUL=Y.MODUL "
                               "join PERS P on P.KNO=Y.KNO where Y.MODUL=:MODUL and Y.YETKI='E' and "
                               "H.YETKIKODU=:ALT and H.YETKI='E' order by Y.KNO"));
    q.bind(QStringLiteral("MODUL"), Modul);
    q.bind(QStringLiteral("ALT"), Alt);
    q.exec();
    while (q.next()) {
        const QString a = q.value(0).toString().trimmed();
        // Blank addresses are dropped, and an address shared by several users is kept once, at its
        // first place in KNO order.
        if (!a.isEmpty() && !out.contains(a)) out << a;
    }
    return out;
}

QStringList parametreAdresleri(const QString& ParKod)
{
    QStringList out;
    // SkipEmptyParts drops what lies between two adjacent semicolons, and the trimmed check drops
    // parts made of spaces: "A; ;B" gives A and B. Repeated addresses are kept here.
    for (const QString& a : u4ParamOku(ParKod).split(u';', Qt::SkipEmptyParts))
        if (!a.trimmed().isEmpty()) out << a.trimmed();
    return out;
}

// Reads the row q already stands on, so the caller must have run the query and moved to it. The
// number, the rich-text description and the lines are not set here. A null TARIH gives an empty
// text.
void onayMailiBaslik(const Query& q, OnayMailiBelge& b)
{
    b.kodu = q.text(QStringLiteral("KODU"));
    b.firma = q.text(QStringLiteral("FIRMA"));
    b.tarih = q.value(QStringLiteral("TARIH")).toDateTime().toString(QStringLiteral("dd.MM.yyyy"));
    b.evrakNo = q.text(QStringLiteral("EVRAKNO"));
    b.aciklama = q.text(QStringLiteral("ACIKLAMA"));
    b.odemeSekli = q.text(QStringLiteral("ODEMESEKLI"));
    b.dovKod = q.text(QStringLiteral("DOVKOD"));
    b.araTutar = q.value(QStringLiteral("ARATUTAR")).toDouble();
}

// Runs the query itself, so q must come with its values bound. Columns are taken by position: 0,
// 1, 3 and 6 as text, then 2, 4 and 5 as numbers, so the select list must keep its order. Rows are
// added to those already in b.
void onayMailiSatirlari(Query& q, OnayMailiBelge& b)
{
    q.exec();
    while (q.next())
        b.satirlar << OnayMailiBelge::Satir{q.value(0).toString(), q.value(1).toString(), q.value(3).toString(),
                                             q.value(6).toString(), q.value(2).toDouble(), q.value(4).toDouble(),
                                             q.value(5).toDouble()};
}

// Stops at the first failing check, so the user gets one warning at most. Tur picks the wording
// for missing recipients: 0 is for approvers found through their staff cards, other values for
// addresses kept in the parameters.
bool onayMailiGidebilir(const OnayMailiGonderen& g, const QStringList& Alicilar, int Tur, const QString& Belge)
{
    if (g.adres.isEmpty()) {
        u4Uyari(session().KullaniciKodu
                + QStringLiteral(" kullanıcısına bağlı personel kartının e-mail bilgisi boş. Onay bilgi için e-mail "
                                 "gönderilemedi."));
        return false;
    }
    if (!Alicilar.isEmpty()) return true;
    // The document name opens the sentence in the first wording, so "teklif" becomes "Teklif"; the
    // other wording uses it unchanged.
    const QString buyuk = Belge.left(1).toUpper() + Belge.mid(1);
    u4Uyari(Tur == 0 ? buyuk + QStringLiteral(" onaylayacak kullanıcıların bağlı personel kartlarının e-mail bilgisi boş. "
                                              "Onay bilgi için e-mail gönderilemedi.")
                     : QStringLiteral("Parametrelerden onaylanan ") + Belge
                           + QStringLiteral(" için mail giriniz. Onay bilgi için e-mail gönderilemedi."));
    return false;
}

// Company name and description are cut to 30 characters each to keep the subject short; the
// document number goes in whole.
QString onayMailiKonusu(const QString& Onek, const OnayMailiBelge& b)
{
    return Onek + QStringLiteral(" EvrNo:") + b.evrakNo + QStringLiteral("  Müş.:") + b.firma.left(30)
           + QStringLiteral(" Açık.:") + b.aciklama.left(30);
}

QString onayMailiGovdesi(const OnayMailiBelge& b, const QString& AdSoyad)
{
    const QString nl = QStringLiteral("\r\n");
    // The dashes show the column widths: 15, 30, 8, 6, 10, 10 and 7, with one space between. The
    // heading above and the sol and sag calls below use the same widths, so a change has to be
    // made in all of them.
    const QString kural = QStringLiteral("--------------- ------------------------------ -------- ------ ---------- "
                                         "---------- -------");
    // The number is a double; 'f' with no decimals prints 1234567 in full, where the default
    // format would give 1.23457e+06.
    QStringList satirlar{QString(), QString(),
                         QStringLiteral("Ref.No     : ") + QString::number(b.no, 'f', 0),
                         QStringLiteral("Müş.Kodu   : ") + b.kodu,
                         QStringLiteral("Müş.Ünvanı : ") + b.firma,
                         QStringLiteral("Tarih      : ") + b.tarih,
                         QStringLiteral("Evrak No   : ") + b.evrakNo,
                         QStringLiteral("Açıklama   : ") + b.aciklama,
                         QStringLiteral("Ödeme Şekli: ") + b.odemeSekli,
                         QString(),
                         QStringLiteral("Stok Kodu       Cinsi                          Miktar   Birim  Fiyat      Tutar "
                                        "     P.Cinsi"),
                         kural};
    const Session& s = session();
    for (const OnayMailiBelge::Satir& r : b.satirlar)
        satirlar << sol(r.stokKod, 15) + u' ' + sol(r.cinsi, 30) + u' ' + sag(grupluSayi(r.miktar, s.MiktarOndalik), 8)
                        + u' ' + sol(r.birim, 6) + u' ' + sag(grupluSayi(r.netFiyat, s.TutarOndalik), 10) + u' '
                        + sag(grupluSayi(r.netTutar, s.TutarOndalik), 10) + u' ' + sol(paraIsareti(r.dovKod), 7);
    // 73 is the width up to the end of the price column: 15 + 30 + 8 + 6 + 10 plus four spaces.
    // After one more space the total takes 10 characters and so stands right under the Tutar
    // column.
    satirlar << kural << QString()
             << sag(QStringLiteral("Toplam Tutar:"), 73) + u' ' + sag(grupluSayi(b.araTutar, s.TutarOndalik), 10) + u' '
                    + paraIsareti(b.dovKod);
    // The rich-text description is reduced to plain text because the whole body is plain text.
    return satirlar.join(nl) + nl + nl + rtfPlainText(b.zenginAciklama) + nl + nl + QStringLiteral("Saygılarımla") + nl
           + nl + AdSoyad;
}

// Opens the mail form with the fields filled in. The code, name and address lists have one entry
// each: all recipients are joined with semicolons into a single address entry that belongs to the
// document's account. The keys are looked up by name, so they must stay spelled as the form
// expects.
void onayMailiGonder(const OnayMailiBelge& b, const QStringList& Alicilar, const QString& Konu, const QString& Govde,
                     double TeklifNo, double SipNo, QWidget* Sahip, const QString& Gonderen)
{
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = Sahip,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{b.kodu}},
                             {QStringLiteral("Adlar"), QStringList{b.firma}},
                             {QStringLiteral("Adresler"), QStringList{Alicilar.join(u';')}},
                             {QStringLiteral("Gonderen"), Gonderen},
                             {QStringLiteral("Konu"), Konu},
                             {QStringLiteral("Govde"), Govde},
                             {QStringLiteral("TeklifNo"), TeklifNo},
                             {QStringLiteral("SipNo"), SipNo}}});
}

} // namespace vx
