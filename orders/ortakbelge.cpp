/*
 * Supplies the steps that order and quotation forms share, working on the data sets, forms and
 * database handed in and keeping no state between calls. Line helpers edit rows in place:
 * tasimaHedefi finds the target that degerleriDegistir then swaps with, while the price and
 * discount helpers fill fields and leave posting to the caller. Writes to a stored document go
 * through kilitliYaz, which holds the record lock around one transaction. The rest takes the
 * account, number or total from the header and passes them to mails, notes, activities or other
 * forms.
 */
#include "orders/ortakbelge.h"

#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4fiyat.h"
#include "core/u4kilit.h"
#include "core/formoptions.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"
#include "framework/u4ekranyap.h"
#include "framework/u4not.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/fathesap.h"
#include "stockdocs/onaymaili.h"

#include <QDialog>

namespace vx {

Field& aramaAlani(DataSet& d, const char* ad, const char* baslik, int boy, const char* anahtar, DataSet* kaynak,
                  const char* kaynakAnahtar, const char* sonuc)
{
    Field& f = belgeAramaAlani(d, ad, baslik, boy, anahtar, kaynak, kaynakAnahtar, sonuc);
    // Set after the call, so it overrides whatever belgeAramaAlani chose for the flag.
    f.Required = false;
    return f;
}

QString tamSayiMetni(double v)
{
    // Fixed notation without decimals keeps large numbers in full: 1234567 gives "1234567", where
    // the default format would give "1.23457e+06".
    return QString::number(v, 'f', 0);
}

void veEkle(QString& Filtre, const QString& Kosul)
{
    // "A=1" and then "B=2" give "A=1 and B=2". No brackets are added, so a condition containing
    // "or" must bring its own.
    if (!Kosul.isEmpty()) Filtre = Filtre.isEmpty() ? Kosul : Filtre + QStringLiteral(" and ") + Kosul;
}

int tasimaHedefi(DataSet& Satirlar, int Yon)
{
    if (!Satirlar.Active() || Satirlar.IsEmpty()) return 0;
    // Posted before RecNo and RecordCount are read, so both describe the lines as they stand after
    // the post.
    if (duzenleniyor(Satirlar)) Satirlar.Post();
    const int hedef = Satirlar.RecNo() + (Yon < 0 ? -1 : 1);
    return hedef < 1 || hedef > Satirlar.RecordCount() ? 0 : hedef;
}

void degerleriDegistir(DataSet& Satirlar, const QString& Alan, int Bu, int Obur)
{
    Satirlar.setRecNo(Bu);
    const QVariant bu = Satirlar.FieldByName(Alan).value();
    Satirlar.setRecNo(Obur);
    const QVariant obur = Satirlar.FieldByName(Alan).value();
    Satirlar.Edit();
    Satirlar.FieldByName(Alan).setValue(bu);
    Satirlar.Post();
    Satirlar.setRecNo(Bu);
    Satirlar.Edit();
    Satirlar.FieldByName(Alan).setValue(obur);
    Satirlar.Post();
}

void kesikYaz(Field& Alan, const QString& Metin)
{
    // A column with no size (0 or less) takes the text uncut.
    Alan.setValue(Alan.Size > 0 ? Metin.left(Alan.Size) : Metin);
}

double sonFiyatiYaz(DataSet& Satir, const QString& Kodu, const QString& StokKod, const QString& Tur)
{
    // -1 marks "no price found" and must be set before the call, since the test below relies on
    // it. A price of 0 counts as found and is written.
    double fiyat = -1;
    QString dov, birim, aciklama;
    u4SonFiyat(Kodu, StokKod, Satir.FieldByName(QStringLiteral("BIRIM")).asString(), Tur, fiyat, dov, birim, aciklama);
    if (fiyat == -1) return fiyat;
    // Edit starts only once a price is known, so a miss leaves the row's state untouched. The row
    // stays unposted.
    duzenlemeyeAl(Satir);
    Satir.FieldByName(QStringLiteral("FIYAT")).setValue(fiyat);
    Satir.FieldByName(QStringLiteral("DOVKOD")).setValue(dov);
    Satir.FieldByName(QStringLiteral("BIRIM")).setValue(birim);
    kesikYaz(Satir.FieldByName(QStringLiteral("ACIKLAMA")), aciklama);
    return fiyat;
}

void hesapIskontolari(Database& Db, const QString& Kodu, DataSet& Satir)
{
    // COALESCE turns discounts that are NULL into 0, so an unset one leaves the line at 0.
    Query k(Db, QStringLiteral("select COALESCE(CISK,0) as CISK,COALESCE(CISK2,0) as CISK2,COALESCE(CISK3,0) as CISK3 "
                               "from KART where KODU=:KODU"));
    k.bind(QStringLiteral("KODU"), Kodu);
    k.exec();
    if (!k.next()) return;
    // The order must match the columns of the select, which are read by position. A line with 0,
    // 5, 0 and an account with 10, 20, 3 ends as 10, 5, 3. A 0 typed by hand counts as empty too.
    const char* const alanlar[3] = {"ISKONTO", "ISKONTO2", "ISKONTO3"};
    for (int i = 0; i < 3; ++i)
        if (Field& f = Satir.FieldByName(QLatin1String(alanlar[i])); f.asFloat() == 0) f.setValue(k.value(i).toDouble());
}

void yetkiKoduVarsayilani(Database& Db, DataSet& Baslik)
{
    if (u4ParamOku(QStringLiteral("YETKIKODUOTM")) != QLatin1String("E")) return;
    // min over no rows is NULL, so a user without codes gets an empty YETKIKODU; any value already
    // there is replaced.
    Baslik.FieldByName(QStringLiteral("YETKIKODU"))
        .setValue(Db.scalar(QStringLiteral("select min(YETKIKODU) from KULLANH where KNO=:KNO"),
                            {{QStringLiteral("KNO"), session().KullaniciKodu}})
                      .toString());
}

bool sistemHesabinda(Database& Db, const QString& Kodu, const QString& SisNo)
{
    // A blank number is accepted without asking the database.
    return SisNo.trimmed().isEmpty()
           || Db.scalar(QStringLiteral("select count(*) from TEKNIKT where KODU=:KODU and SISNO=:SISNO"),
                        {{QStringLiteral("KODU"), Kodu}, {QStringLiteral("SISNO"), SisNo}})
                      .toInt()
                  != 0;
}

KilitliYazim kilitliYaz(Database& Db, const QString& Tablo, DataSet& Baslik, const QString& Anahtar,
                        const std::function<void()>& Yaz, QString* Hata)
{
    const QStringList anahtar{Anahtar};
    // Without the lock Yaz is never run and Hata stays as it was.
    if (!u4KayitKilitle(Tablo, Baslik, anahtar)) return KilitliYazim::Kilitlenmedi;
    KilitliYazim sonuc = KilitliYazim::Yazildi;
    try {
        Transaction t(Db);
        Yaz();
        t.commit();
    } catch (const DbError& e) {
        // The exception has already left the try block, so the uncommitted transaction object is
        // gone by now. Yaz must report its failure by throwing DbError to end up here.
        sonuc = KilitliYazim::Yazilamadi;
        if (Hata) *Hata = e.message();
    }
    // Released only after the commit or the failure, so the record stays locked for the whole
    // write.
    u4KilitAc(Tablo, Baslik, anahtar);
    return sonuc;
}

void onayMailiYolla(QWidget* Sahip, Database& Db, double No, int Mod, const OnayMailiTanimi& t)
{
    if (u4ParamOku(QLatin1String(t.parametre)) != QLatin1String("E")) return;
    // Sender and recipients: the approvers, or the parameter's addresses once approved.
    const OnayMailiGonderen gonderen = onayMailiGonderen(Db);
    const QStringList alicilar = Mod == 0 ? onayciAdresleri(Db, QLatin1String(t.onayModulu), QLatin1String(t.onayYetkisi))
                                          : parametreAdresleri(QLatin1String(t.adresParametresi));
    // The header.
    OnayMailiBelge b;
    {
        // The header is read from the database, not from the form, so the state tested below is
        // the stored one. A missing record, another state or a refusal by gider ends the call
        // without a mail.
        Query q(Db, t.baslik);
        q.bind(QLatin1String(t.noAdi), No);
        q.exec();
        if (!q.next()) return;
        b.no = No;
        onayMailiBaslik(q, b);
        b.zenginAciklama = q.text(QLatin1String(t.aciklama));
        if (q.text(QLatin1String(t.durum)) != (Mod == 0 ? t.bekleyen : t.onaylanan) || (t.gider && !t.gider(q))) return;
    }
    const QString ad = QString::fromUtf8(t.ad);
    if (!onayMailiGidebilir(gonderen, alicilar, Mod, ad)) return;
    // The lines.
    Query satirlar(Db, t.satirlar);
    satirlar.bind(QLatin1String(t.noAdi), No);
    onayMailiSatirlari(satirlar, b);
    const QString konu =
        onayMailiKonusu(Mod == 0 ? QStringLiteral("(Onay bekleyen ") + ad + u')' : QStringLiteral("(Onaylanan ") + ad + u')', b);
    // Just one of the two link numbers is filled: quotation 15 passes 15 and 0, order 15 passes 0
    // and 15.
    onayMailiGonder(b, alicilar, konu, onayMailiGovdesi(b, gonderen.adSoyad), t.teklif ? No : 0, t.teklif ? 0 : No, Sahip,
                    t.gonderenAdresi ? gonderen.adres : QString());
}

AktiviteDugmeleri belgeAktiviteleriKur(TfBaseFormDBM& Form, QWidget& Sayfa, DataGrid& Liste, const BelgeAktivitesi& b)
{
    // The handlers run long after this call, so they keep a pointer to the form and their own copy
    // of b. That copy still refers to the caller's baslik and gorusmeler, which must outlive the
    // buttons.
    TfBaseFormDBM* f = &Form;
    const auto kayitli = [b] { return b.baslik.Active() && !b.baslik.IsEmpty(); };
    const auto kod = [b] { return alanMetni(b.baslik, "KODU"); };
    // Account and number are read at the click, so the form opens for the document shown then.
    const auto ac = [f, b, kod](FormOptions o) {
        o.kod = kod();
        o.owner = f;
        o.ek = {{QString::fromLatin1(b.noAdi), b.no()}};
        openDeclaredForm(QStringLiteral("Tfgorusmeler"), o);
    };
    // The composers link the quotation's or the order's number.
    const auto teklifNo = [b] { return b.teklif ? b.no() : 0.0; };
    const auto sipNo = [b] { return b.teklif ? 0.0 : b.no(); };
    // The handlers are matched by position: new, mail, SMS, fax, double click. The first four do
    // nothing without a header record; the last needs a current activity instead.
    return aktiviteDugmeleriKur(
        Sayfa, Liste,
        {[=] {
             if (kayitli()) ac({.yeni = true});
         },
         [=] {
             if (kayitli())
                 hesabaMail(f, hesapIletisimOku(*f->Baglanti, kod()), b.mailKonusu(), teklifNo(), sipNo());
         },
         [=] {
             if (kayitli()) hesabaSms(f, hesapIletisimOku(*f->Baglanti, kod()), QString(), teklifNo(), sipNo());
         },
         [=] {
             if (kayitli()) hesabaFaks(f, hesapIletisimOku(*f->Baglanti, kod()), teklifNo(), sipNo());
         },
         [=] {
             if (b.gorusmeler.Active() && !b.gorusmeler.IsEmpty())
                 ac(oneRecord(QStringLiteral("GORUSNO"), b.gorusmeler.FieldByName(QStringLiteral("GORUSNO")).asFloat()));
         }});
}

void belgeNotlariniAc(TfBaseFormDBM& Form, DataSet& Baslik, QLabel* Isaret, const BelgeNotu& n)
{
    // A record still being inserted, or one numbered 0, has no stored number to attach notes to.
    if (!Baslik.Active() || Baslik.IsEmpty() || Baslik.State() == DataSetState::Insert) return;
    const double no = Baslik.FieldByName(QLatin1String(n.alan)).asFloat();
    if (no == 0) return;
    u4notAc(QString::fromUtf8(n.baslik), alanMetni(Baslik, "KODU"), QLatin1String(n.onek) + tamSayiMetni(no), QString());
    // Refreshed once u4notAc returns, as notes may have been added or removed.
    belgeNotIsareti(Form, Baslik, Isaret, n);
}

void belgeNotIsareti(TfBaseFormDBM& Form, DataSet& Baslik, QLabel* Isaret, const BelgeNotu& n)
{
    if (!Isaret || !Form.Baglanti) return;
    // A closed or empty header counts as number 0, so the mark is still updated instead of keeping
    // the previous document's state.
    const double no = Baslik.Active() && !Baslik.IsEmpty() ? Baslik.FieldByName(QLatin1String(n.alan)).asFloat() : 0;
    notIsaretiGuncelle(*Isaret, u4EkranKontrolBul(Form.GirisPaneli, QLatin1String(n.alan)), *Form.Baglanti,
                       QLatin1String(n.onek) + tamSayiMetni(no));
}

void odemePlaniAc(DataSet& Baslik, const char* BagAlan, double BagNo, const QString& FisTuru, QVariantMap Ek)
{
    // On a shared key the values given here replace those the caller put into Ek.
    Ek.insert({{QStringLiteral("BagAlan"), QString::fromLatin1(BagAlan)},
               {QStringLiteral("BagNo"), BagNo},
               {QStringLiteral("Tutar"), Baslik.FieldByName(QStringLiteral("GENTOPC")).asFloat()},
               {QStringLiteral("FisTuru"), FisTuru},
               {QStringLiteral("Tarih"), Baslik.FieldByName(QStringLiteral("TARIH")).asDateTime()}});
    openDeclaredForm(QStringLiteral("Tfodemepln2"), {.yeni = true, .kod = alanMetni(Baslik, "KODU"), .ek = Ek});
}

void stokKarsilastirmaAc(DataSet& Baslik, double No, const char* Kaynak)
{
    openDeclaredForm(QStringLiteral("Tfstokteklist"), {.tur = alanMetni(Baslik, "FISTURU"),
                                                       .no = No,
                                                       .ek = {{QStringLiteral("Kaynak"), QString::fromLatin1(Kaynak)}}});
}

std::optional<QList<SecilenStok>> urunSecimiAc(QWidget& Form, DataSet& Baslik, DataSet& Satirlar)
{
    if (duzenleniyor(Satirlar)) Satirlar.Post();
    TfTeklifStokSecim secim(&Form);
    secim.BelgeFormu = &Form;
    // Drops the picker's working table on each way out, cancelled or accepted. Declared after
    // secim, it is destroyed first, while the dialog it refers to still exists.
    struct Sil {
        TfTeklifStokSecim& s;
        ~Sil() { s.TmpDelete(s.CalismaTablosu); }
    } sil{secim};
    if (secim.Goster() != QDialog::Accepted) return std::nullopt;
    // The header enters edit even if nothing picked has a quantity; the caller then gets an empty
    // list, which differs from the nullopt of a cancelled dialog.
    duzenlemeyeAl(Baslik);
    QList<SecilenStok> secilen;
    for (const SecilenStok& s : secim.Secilenler())
        if (s.TMIKTAR > 0) secilen << s;
    return secilen;
}

void tutarHesapAlani(DataSet& Satirlar, const char* ad, const char* baslik)
{
    // Makes a repeated call harmless, and keeps the formats of an existing column.
    if (Satirlar.FindField(QLatin1String(ad))) return;
    // One zero for each decimal: with 2 decimals the formats become ",0.00" and "#.00".
    const QString ondalik(session().TutarOndalik, u'0');
    Field& f = Satirlar.addCalcField(QLatin1String(ad), u'F');
    f.DisplayLabel = QString::fromUtf8(baslik);
    f.DisplayFormat = QStringLiteral(",0.") + ondalik;
    f.EditFormat = QStringLiteral("#.") + ondalik;
}

} // namespace vx
