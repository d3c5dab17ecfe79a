// Filing a mail of the Outlook mode: the raw message file among the account's documents, and
// with it a new activity, service slip or received order.
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "framework/dokyonet.h"
#include "framework/formregistry.h"
#include "framework/u4listac.h"
#include "messaging/docbilgi.h"
#include "messaging/mailcenter.h"
#include "messaging/mailoutlook.h"
#include "messaging/yerelposta.h"

#include <QTime>

#include <stdexcept>

namespace vx {

namespace {

Database& db()
{
    return dbDeri().connection();
}

QString param(const char* kod)
{
    return u4ParamOku(QLatin1String(kod)).trimmed();
}

// Registers the filed file as a document of the record; inside the caller's transaction.
void belgeKaydet(const PostaDosyasi& d, const QString& baslik, const QString& alanlar, const QVariantList& degerler)
{
    // alanlar names the link fields with semicolons between them and degerler gives their values
    // in the same order, so "GORUSNO;KODU" goes with {no, d.kod}. stored is the answer of the
    // call: the filing counts as done only when it comes back filled.
    QString stored;
    DokBelgeEkle(d.yol, QString(), baslik, alanlar, alanlar, nullptr, &degerler, param("DOCFOLDMAIL"), false, false, true,
                 true, stored);
    // The document store has shown why it refused: the filing's rows go back.
    if (stored.isEmpty()) Abort();
}

} // namespace

// What dosyala hands back to a menu command: the accepted account code, the title from the dialog,
// the mail's own subject and number, and the file already written. baslik names the file, while
// konu goes into the text of a new record, so a title edited in the dialog does not change that
// text.
struct TfMailCenter::Dosyalama {
    QString kod, baslik, konu;
    double mailid = 0;
    PostaDosyasi dosya;
};

// Shared first half of the filing commands. It asks for code and title, works out a free file name
// and writes the raw message; the caller then opens its transaction and adds the rows. False means
// that nothing was filed and the caller just returns, while a file that cannot be written raises.
bool TfMailCenter::dosyala(const QStringList& altKlasorler, bool kodGerekli, Dosyalama& d)
{
    DataSet& liste = tmpMail();
    if (!outlook() || !m_posta || !liste.Active() || liste.IsEmpty()) return false;
    QString kod;
    email2kod(liste.FieldByName(QStringLiteral("XFROMMAIL")).asString(), kod);
    d.konu = liste.FieldByName(QStringLiteral("SUBJECT")).asString();
    d.mailid = liste.FieldByName(QStringLiteral("MAILID")).asFloat();
    const QString mesaj = liste.FieldByName(QStringLiteral("MAILMSGID")).asString();
    const DocBilgi b = docbilgiAc(kod, d.konu, this);
    // Only "Tamam" files: the close box and "&Vazgeç" both leave everything as it was.
    if (!b.Kabul) return false;
    d.kod = b.Kodu.trimmed();
    d.baslik = b.Konu;
    // A blank code ends the filing like a cancel for the commands that create a record, since
    // their rows carry KODU.
    if (kodGerekli && d.kod.isEmpty()) return false;
    // The number is written with 'f' and no decimals because the default format turns 1234567 into
    // 1.23457e+06, which would end up in the file name.
    d.dosya = postaDosyasiHazirla(d.baslik, QString::number(d.mailid, 'f', 0), altKlasorler);
    // The store is asked by folder type, so the selected node's entryid is matched against the
    // folder names; with no match the inbox is used.
    const YerelPosta::Tur tur = [&] {
        const QString entry = dugum(seciliId(), QStringLiteral("entryid")).toString();
        for (const YerelPosta::Klasor& k : m_posta->klasorler())
            if (k.ad == entry) return k.tur;
        return YerelPosta::Tur::Gelen;
    }();
    // The file comes before any row.
    if (!m_posta->dosyayaKaydet(tur, mesaj, d.dosya.yol))
        throw std::runtime_error(QStringLiteral("Dosya kaydedilemedi: %1").arg(d.dosya.yol).toStdString());
    return true;
}

// Files the mail without creating a record: the code may be blank, and the document carries the
// dialog's title and is linked by KODU alone.
void TfMailCenter::menuMsgKaydetClick()
{
    Dosyalama d;
    if (!dosyala({param("DOCFOLDMAIL")}, false, d)) return;
    Transaction t(db());
    belgeKaydet(d.dosya, d.baslik, QStringLiteral("KODU"), {d.kod});
    t.commit();
}

// Files the mail with a new GORUSMELER row. Texts are cut to 20, 15 and 255 characters before they
// are bound; "Konu: " takes 6 of the 255, so up to 249 characters of the subject remain.
void TfMailCenter::AktiviteKaydet1Click()
{
    Dosyalama d;
    if (!dosyala({param("DOCFOLDMAIL")}, true, d)) return;
    QString aktivite;
    u4listAc(QStringLiteral("OKOD"), QStringLiteral("FALAN='AKTIVITE'"), QStringLiteral("OKOD"), QStringLiteral("OKOD"),
             QString(), QString(), nullptr, QString(), QString(), QString(), aktivite);
    if (aktivite.trimmed().isEmpty()) return;
    QString pers;
    u4PersKodu(pers);
    // no is declared outside the block because the form below needs it after the transaction has
    // ended; the form is opened on a committed record.
    double no = 0;
    {
        Transaction t(db());
        no = u4NumaraAl(QStringLiteral("GORUSNO"), QStringLiteral("GORUSMELER"), QStringLiteral("GORUSNO"));
        // MAILID stays empty: the list's running number names no stored mail.
        db().exec(QStringLiteral("INSERT INTO GORUSMELER (GORUSNO, KODU, ISLAH, TARIH, AKTIVITE, HANGI_YOLLA, GORUSEN, "
                                 "ACIKLAMA) VALUES (:GORUSNO, :KODU, :ISLAH, :TARIH, :AKTIVITE, :HANGI_YOLLA, :GORUSEN, "
                                 ":ACIKLAMA)"),
                  {{QStringLiteral("GORUSNO"), no},
                   {QStringLiteral("KODU"), d.kod.left(20)},
                   {QStringLiteral("ISLAH"), param("AKTYENIKOD")},
                   {QStringLiteral("TARIH"), session().OturumTarihi},
                   {QStringLiteral("AKTIVITE"), aktivite.trimmed().left(15)},
                   {QStringLiteral("HANGI_YOLLA"), param("IRTMAILKOD")},
                   {QStringLiteral("GORUSEN"), pers.left(15)},
                   {QStringLiteral("ACIKLAMA"), (QStringLiteral("Konu: ") + d.konu).left(255)}});
        u4LogKaydet(QStringLiteral("GORUSMELER"), QStringLiteral("GORUSNO='%1'").arg(no, 0, 'f', 0), QString(),
                    QStringLiteral("I"));
        // Runs before the commit, so a refused document takes the new row and its log entry back
        // with it.
        belgeKaydet(d.dosya, QString(), QStringLiteral("GORUSNO;KODU"), {no, d.kod});
        t.commit();
    }
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     oneRecord(QStringLiteral("GORUSNO"), no, {.kod = d.kod,
                      .owner = this}));
}

// Same course as AktiviteKaydet1Click without the list: file, number, row, log, document, commit,
// form. The two folders are nested, DOCFOLDMAIL inside DOCFOLDARZ.
void TfMailCenter::ServiAveBelgeOlarakKaydet1Click()
{
    Dosyalama d;
    if (!dosyala({param("DOCFOLDARZ"), param("DOCFOLDMAIL")}, true, d)) return;
    // Text that is not a number gives 0 here instead of stopping, and the later int() drops a
    // fraction: "18.5" is stored as 18.
    const double kdv = param("KDV").toDouble();
    double no = 0;
    {
        Transaction t(db());
        no = u4NumaraAl(QStringLiteral("AFIS"), QStringLiteral("ARZ"), QStringLiteral("AFIS"));
        // SAAT is meant as a time of day only, so its date part is fixed at day zero of OLE dates.
        db().exec(QStringLiteral("INSERT INTO ARZ (AFIS, KODU, ISLAH, BTARIH, BARIZ, SAAT, AKTAR, AKTAR2, ACIL, IREFNO, "
                                 "TOPTUTAR, FISKONTO, SISKONTO, FKDV, KDVFARK, KDVTOP, GENTOP, GENTOPC) VALUES (:AFIS, "
                                 ":KODU, :ISLAH, :BTARIH, :BARIZ, :SAAT, '', '', 'H', 0, 0, 0, 0, :FKDV, 0, 0, 0, 0)"),
                  {{QStringLiteral("AFIS"), no},
                   {QStringLiteral("KODU"), d.kod.left(20)},
                   {QStringLiteral("ISLAH"), param("ARTKOD")},
                   {QStringLiteral("BTARIH"), session().OturumTarihi},
                   {QStringLiteral("BARIZ"), (QStringLiteral("Konu: ") + d.konu).left(255)},
                   {QStringLiteral("SAAT"), QDateTime(QDate(1899, 12, 30), QTime::currentTime())},
                   {QStringLiteral("FKDV"), int(kdv)}});
        u4LogKaydet(QStringLiteral("ARZ"), QStringLiteral("AFIS='%1'").arg(no, 0, 'f', 0), QString(), QStringLiteral("I"));
        belgeKaydet(d.dosya, QString(), QStringLiteral("AFIS;KODU"), {no, d.kod});
        t.commit();
    }
    openDeclaredForm(QStringLiteral("Tfarz_b"),
                     oneRecord(QStringLiteral("AFIS"), no, {.owner = this}));
}

void TfMailCenter::siparisacClick()
{
    // A team number that is not a number stops before anything is written.
    const QString ekipMetin = param("SEVKALINANSIP");
    int ekip = 0;
    // Empty text leaves ekip at 0, which later keeps EKIPNO out of the insert.
    if (!ekipMetin.isEmpty()) {
        bool ok = false;
        ekip = ekipMetin.toInt(&ok);
        if (!ok) throw std::runtime_error(QStringLiteral("'%1' geçerli bir tam sayı değil").arg(ekipMetin).toStdString());
    }
    Dosyalama d;
    if (!dosyala({param("DOCFOLDSIP"), param("DOCFOLDMAIL")}, true, d)) return;
    double no = 0;
    {
        Transaction t(db());
        no = u4NumaraAl(QStringLiteral("SIPNO"), QStringLiteral("SIPM"), QStringLiteral("SIPNO"));
        // cols and vals grow side by side and must keep the same order, because position pairs a
        // column with its value. :TARIH stands twice in vals, so TERMINTAR starts equal to TARIH.
        QString cols = QStringLiteral("KODU, FISTURU, SIPNO, TARIH, TERMINTAR, KAPALI, TOPTUTAR, FISKONTO, FISKONTO2, "
                                      "FISKONTO3, FISKONTO4, FISKONTO5, SISKONTO, FKDV, KDVFARK, KDVTOP, GENTOP, GENTOPC, "
                                      "DOVKOD, ISLAH, SIPONAY, SIPDURUM");
        QString vals = QStringLiteral(":KODU, :FISTURU, :SIPNO, :TARIH, :TARIH, 'H', 0, 0, 0, 0, 0, 0, 0, :FKDV, 0, 0, 0, 0, "
                                      ":DOVKOD, :ISLAH, :SIPONAY, :SIPDURUM");
        Params p{{QStringLiteral("KODU"), d.kod.left(20)},
                 {QStringLiteral("FISTURU"), QStringLiteral("Alınan")},
                 {QStringLiteral("SIPNO"), no},
                 {QStringLiteral("TARIH"), session().OturumTarihi},
                 {QStringLiteral("FKDV"), int(param("KDV").toDouble())},
                 {QStringLiteral("DOVKOD"), session().DovizKodlari[0]},
                 {QStringLiteral("ISLAH"), param("SEVKYENIKOD")},
                 {QStringLiteral("SIPONAY"), param("SIPONAY")},
                 {QStringLiteral("SIPDURUM"), param("SIPDURUM")}};
        if (ekip > 0) {
            cols += QStringLiteral(", EKIPNO");
            vals += QStringLiteral(", :EKIPNO");
            p.push_back({QStringLiteral("EKIPNO"), QString::number(ekip)});
        }
        // The code comes from the session user's KULLANH rows; with several rows the lowest one is
        // taken, so the result does not depend on the order of storage.
        if (param("YETKIKODUOTM") == QLatin1String("E")) {
            cols += QStringLiteral(", YETKIKODU");
            vals += QStringLiteral(", :YETKIKODU");
            p.push_back({QStringLiteral("YETKIKODU"),
                         db().scalar(QStringLiteral("SELECT YETKIKODU FROM KULLANH WHERE KNO = :K ORDER BY YETKIKODU LIMIT 1"),
                                     {{QStringLiteral("K"), session().KullaniciKodu}})
                             .toString()});
        }
        db().exec(QStringLiteral("INSERT INTO SIPM (%1) VALUES (%2)").arg(cols, vals), p);
        u4LogKaydet(QStringLiteral("SIPM"), QStringLiteral("SIPNO=%1").arg(no, 0, 'f', 0), QString(), QStringLiteral("I"));
        belgeKaydet(d.dosya, QString(), QStringLiteral("SIPNO;KODU"), {no, d.kod});
        t.commit();
    }
    openDeclaredForm(QStringLiteral("Tfsiparis"), {.owner = this, .tur = QStringLiteral("Alınan"), .no = no});
}

} // namespace vx
