/*
 * Edits single stock movements, their amounts, their serial numbers and the twin row that mirrors
 * a movement into a second depot. Field changes drive the figures: item or unit fetches the last
 * price, currency fetches the rate, and quantity, price or rate recomputes the amounts. A save
 * first runs saveQuestions, outside the transaction, then dSetBeforePost stores the serials and
 * rebuilds the twin inside it. A delete follows the same split, with deleteQuestions before
 * stokharBeforeDelete. The serials live in the buffer tmpTopSerino, which has to be read again
 * whenever the current row changes.
 */
#include "stock/stokhar.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4fiyat.h"
#include "core/u4kontrol.h"
#include "core/u4kur.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yazi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "stock/topluserino.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>

namespace vx {

namespace {

// Callers write no return after this call, so they depend on Abort leaving the routine.
void refuse(const QString& message)
{
    u4Mesaj(message, QStringLiteral("Uyarı"), 2);
    Abort();
}

// Goes through qint64 because QString::number on a double keeps six significant digits: 1234567
// would come out as "1.23457e+06".
QString refText(double refNo)
{
    return QString::number(qint64(refNo));
}

} // namespace

// Recomputes each derived amount from MIKTAR, FIYAT and DOVKUR. With 3 × 10 at rate 30 and 2
// decimals, TUTAR is 30, TUTARTL and NETTUTAR are 900 and NETFIYAT is 300; on the currency side
// NETTUTARD is 30, NETFIYATD 10 and INDIRIMD 0. It writes none of its three inputs, so the
// OnChange handlers on them are not set off again.
void stokharTutarHesapla(DataSet& row)
{
    const int dec = session().TutarOndalik;
    const auto num = [&row](const char* f) { return row.FieldByName(QLatin1String(f)).asFloat(); };
    const auto set = [&row](const char* f, double v) { row.FieldByName(QLatin1String(f)).setValue(v); };
    const double miktar = num("MIKTAR"), dovkur = num("DOVKUR");
    const double tutar = miktar * num("FIYAT");
    set("TUTAR", tutar);
    // A rate of 0 or below counts as 1, so a row without a rate has its local amount equal to
    // TUTAR.
    const double tutarTl = tutar * (dovkur > 0 ? dovkur : 1);
    set("TUTARTL", tutarTl);
    set("NETTUTAR", tutarTl);
    // With quantity 0 there is nothing to divide by, and the unit price takes the whole amount.
    const double netFiyat = u4Yuvarla(dec, miktar != 0 ? tutarTl / miktar : tutarTl);
    set("NETFIYAT", netFiyat);
    // Rates 0 and 1 both mean no separate currency side, and the other branch copies the local
    // figures. In this branch INDIRIMD holds only the difference that rounding TUTAR makes;
    // INDIRIM is not used.
    if (dovkur != 0 && dovkur != 1) {
        const double netTutarD = u4Yuvarla(dec, tutar);
        set("NETTUTARD", netTutarD);
        set("NETFIYATD", u4Yuvarla(dec, miktar != 0 ? netTutarD / miktar : netTutarD));
        set("INDIRIMD", u4Yuvarla(dec, tutar - netTutarD));
    } else {
        set("NETFIYATD", netFiyat);
        set("NETTUTARD", tutarTl);
        set("INDIRIMD", num("INDIRIM"));
    }
}

const FormDeclaration& Tfstokhar::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfstokhar"),
                                   .table = QStringLiteral("STOKHAR"),
                                   .module = QStringLiteral("M_STOK_HAREKET"),
                                   .screen = QStringLiteral("0420"),
                                   .caption = QStringLiteral("Stok Hareket"),
                                   .returnField = QStringLiteral("REFNO"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("0901")}};
    return d;
}

Tfstokhar::Tfstokhar(QWidget* parent) : TfKodKarti(parent, declaration()), stokhar(nullptr, QStringLiteral("STOKHAR"))
{
    useLiveMaster(stokhar);
}

Tfstokhar::~Tfstokhar() = default;

QString Tfstokhar::text(const char* field) const
{
    return stokhar.FieldByName(QLatin1String(field)).asString();
}

double Tfstokhar::number(const char* field) const
{
    return stokhar.FieldByName(QLatin1String(field)).asFloat();
}

// Writing a field this way can set off the OnChange handlers hooked up in MasterShow, so the order
// of several calls matters.
void Tfstokhar::set(const char* field, const QVariant& v)
{
    stokhar.FieldByName(QLatin1String(field)).setValue(v);
}

void Tfstokhar::MasterShow()
{
    Database& db = codeDb();
    // Has to come before the lines below, which look fields up by name to attach their handlers.
    kartTablosuHazirla(stokhar);
    stokhar.FieldByName(QStringLiteral("STOKKOD")).OnChange = [this](Field&) { SonFiyat(); };
    stokhar.FieldByName(QStringLiteral("BIRIM")).OnChange = [this](Field&) { SonFiyat(); };
    for (const char* f : {"MIKTAR", "FIYAT", "DOVKUR"})
        stokhar.FieldByName(QLatin1String(f)).OnChange = [this](Field&) { TutarHesapla(); };
    stokhar.FieldByName(QStringLiteral("DOVKOD")).OnChange = [this](Field&) { DOVKODChange(); };
    // The serial buffer's fields are built only while it has none, so a second MasterShow does not
    // add them again.
    if (tmpTopSerino.fieldCount() == 0) {
        u4AlanlariYapBag(QStringLiteral("STOKHAR_SNO"), tmpTopSerino, db);
        topluserinoTamponYap(tmpTopSerino);
    }
    TForm1::MasterShow();
    // Numbers that are keys show as whole numbers.
    for (const char* f : {"REFNO", "REFNOK", "FISNO", "IFISNO", "CREFNO"})
        if (Field* x = stokhar.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");

    // Makes one menu entry with its shortcut. The handler is a member pointer called on this form,
    // and the object name lets the action be found later.
    const auto entry = [this](const char* name, const char* caption, const QKeySequence& key, void (Tfstokhar::*handler)()) {
        QAction* a = addOperation(ppMenu, caption, key, [this, handler] { (this->*handler)(); });
        a->setObjectName(QLatin1String(name));
        return a;
    };
    CariKart1 = entry("CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), &Tfstokhar::CariKart1Click);
    StokBilgi1 = entry("StokBilgi1", "Stok Bilgi", QKeySequence(Qt::Key_F8), &Tfstokhar::StokBilgi1Click);
    SeriNoListesi1 = entry("SeriNoListesi1", "Seri No Listesi", QKeySequence(Qt::CTRL | Qt::Key_N),
                           &Tfstokhar::SeriNoListesi1Click);
    // Reads the serials at once in this mode; otherwise they are read when the second tab is shown
    // or the record changes.
    if (ListeGizle == QLatin1String("1")) seriNolariOku();
}

// Reloads the buffer for the current row, by its REFNO. With the dataset closed there is no row to
// read for, and the buffer is left as it is.
void Tfstokhar::seriNolariOku()
{
    if (!stokhar.Active()) return;
    topluserinoOku(QStringLiteral("REFNO"), tmpTopSerino, stokhar, false);
}

// --- Field rules --------------------------------------------------------------------

void Tfstokhar::dSetNewRecord()
{
    TfKodKarti::dSetNewRecord();
    const Session& s = session();
    // While this flag is set SonFiyat returns at once, so the defaults cannot start a price
    // lookup; it is put back when the method ends, by an exception too. TARIH is set before DOVKOD
    // because DOVKODChange reads the date to find the rate.
    QScopedValueRollback guard(FiyatKorumasi, true);
    set("REFNO", u4NumaraAl(QStringLiteral("SHREFNO"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO")));
    set("TARIH", s.OturumTarihi);
    set("FISTURU", QStringLiteral("Satış"));
    set("KAYNAK", QStringLiteral("S"));
    set("GC", QStringLiteral("C"));
    set("MD", QStringLiteral("M"));
    set("DOVKOD", s.DovizKodlari[0]);
    for (const char* f : {"FISNO", "REFNOK", "ISKONTO", "ISKONTO2", "ISKONTO3", "CREFNO", "KDV", "IFISNO"}) set(f, 0);
    set("BCARPAN", 1);
    set("KDVDAH", QStringLiteral("H"));
    set("DEPOKOD", u4ParamOku(QStringLiteral("STK_DEPO")));
    set("RAFKODU", QString());
    set("HASARLI", QStringLiteral("H"));
    set("GARANTI", QStringLiteral("H"));
    // Comes after REFNO has its new number, since the buffer is read by that number.
    seriNolariOku();
}

void Tfstokhar::SonFiyat()
{
    if (FiyatKorumasi) return;
    // -1 stands for no price found: if u4SonFiyat leaves it, the row is not touched. A found price
    // of 0 is still written.
    double fiyat = -1;
    QString doviz, birim, aciklama;
    u4SonFiyat(text("KODU"), text("STOKKOD"), text("BIRIM"), text("FISTURU"), fiyat, doviz, birim, aciklama);
    if (fiyat == -1) return;
    // Writing BIRIM below would call SonFiyat again; the flag breaks that loop. It does not hold
    // back the handlers of FIYAT and DOVKOD, so the amounts and the rate still follow.
    QScopedValueRollback guard(FiyatKorumasi, true);
    set("FIYAT", fiyat);
    set("DOVKOD", doviz);
    set("BIRIM", birim);
    set("ACIKLAMA", aciklama);
}

void Tfstokhar::DOVKODChange()
{
    // A rate already in the row is kept; one is looked up only while DOVKUR is 0.
    if (number("DOVKUR") != 0) return;
    const QString dovkod = text("DOVKOD");
    const QDateTime tarih = stokhar.FieldByName(QStringLiteral("TARIH")).asDateTime();
    // The local currency may come back as 0 here and stays so, which the amount calculation treats
    // as 1.
    double kur = u4GunlukKurOku(dovkod, tarih);
    // A foreign currency without a rate of exactly that day takes the latest one before it,
    // as document lines do, so the row's local amounts are not left at the foreign ones.
    if (kur == 0 && turkishUpper(dovkod).trimmed() != turkishUpper(session().DovizKodlari[0]).trimmed()
        && !dovkod.trimmed().isEmpty())
        kur = u4KurOku(dovkod, tarih);
    set("DOVKUR", kur);
}

void Tfstokhar::TutarHesapla()
{
    stokharTutarHesapla(stokhar);
}

// --- Save ---------------------------------------------------------------------------

// Checks 1 to 10 only read (a unit or shelf that is missing may offer a new record), so
// they come before the save's transaction.
void Tfstokhar::saveQuestions()
{
    TfKodKarti::saveQuestions();
    // Only movements with source "S", the value dSetNewRecord writes, may be saved from this form.
    if (text("KAYNAK") != QLatin1String("S")) refuse(QStringLiteral("Kaynak farklı kaydedemezsiniz"));
    if (!u4DonemKontrol(stokhar.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    if (number("MIKTAR") == 0) refuse(QStringLiteral("Miktar girilmemiş"));
    const QString garanti = text("GARANTI");
    if (garanti != QLatin1String("H") && garanti != QLatin1String("E"))
        refuse(QStringLiteral("Lütfen garanti alanına \"E\" veya \"H\" giriniz"));
    const QString fisTuru = text("FISTURU");
    // The direction follows from the kind here, before the balance check below reads GC. Any other
    // kind is refused, so GC cannot disagree with FISTURU on a saved row.
    if (fisTuru == QStringLiteral("Alış")) set("GC", QStringLiteral("G"));
    else if (fisTuru == QStringLiteral("Satış")) set("GC", QStringLiteral("C"));
    else refuse(QStringLiteral("Lütfen fiş türü alanına \"Alış\" veya \"Satış\" giriniz"));
    Database& db = codeDb();
    QString sonuc;
    // The condition is passed as text without parameters, so the stock code has to be quoted into
    // it. A result of "0" ends the save.
    u4KodKontrol(QStringLiteral("STOKBIRIM"), QStringLiteral("BIRIM"),
                 QStringLiteral("STOKKOD=") + db.dialect().quoteLiteral(text("STOKKOD")), QString(), QString(),
                 QStringLiteral("0"), text("BIRIM"), sonuc);
    if (sonuc == QLatin1String("0")) Abort();
    // The shelf is optional and checked only when filled. The result variable is shared with the
    // unit check, so it is cleared first.
    if (!text("RAFKODU").trimmed().isEmpty()) {
        sonuc.clear();
        u4KodKontrol(QStringLiteral("STOKRAF"), QStringLiteral("RAFKODU"), QString(), QString(), QString(),
                     QStringLiteral("0"), text("RAFKODU"), sonuc);
        if (sonuc == QLatin1String("0")) Abort();
    }
    // The unit's factor first: the balance is checked in base units of the chosen unit.
    const QVariant carpan = db.scalar(QStringLiteral("SELECT BCARPAN FROM STOKBIRIM WHERE STOKKOD = :STOKKOD AND BIRIM = :BIRIM"),
                                      {{QStringLiteral("STOKKOD"), text("STOKKOD")}, {QStringLiteral("BIRIM"), text("BIRIM")}});
    set("BCARPAN", carpan.isNull() ? 1.0 : carpan.toDouble());
    // Needs GC and BCARPAN already set, as it takes both from the row. A unit row without a
    // factor, or no unit row, has given 1 above, so 5 then counts as 5 base units; with factor 12
    // it would be 60.
    if (!u4StokBakiyeKontrol(text("STOKKOD"), text("DEPOKOD"), text("RAFKODU"), number("REFNO"), number("MIKTAR"),
                             number("BCARPAN"), text("GC"), true))
        Abort();
    if (text("DEPOKOD").trimmed().isEmpty()) refuse(QStringLiteral("Depo kodu girilmemiş"));
}

// Deletes the other half of a pair, from whichever half is current. The twin's REFNOK holds the
// first row's REFNO, while the first row's REFNOK is 0. With rows 100 and 101, where 101 has
// REFNOK 100, row 100 deletes where REFNOK = 100 and row 101 deletes where REFNO = 100. A row
// without a twin matches nothing.
void Tfstokhar::ikizSil()
{
    Database& db = codeDb();
    const double refno = number("REFNO"), refnok = number("REFNOK");
    // The serial numbers go with their rows, or they would count as still in hand.
    const QString rows = refnok != 0 ? QStringLiteral("REFNO = :NO") : QStringLiteral("REFNOK = :NO");
    const Params p{{QStringLiteral("NO"), refnok != 0 ? refnok : refno}};
    // Must run before the next statement, because the subquery finds the serials through the rows
    // that one removes.
    db.exec(QStringLiteral("DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN (SELECT REFNO FROM STOKHAR WHERE ") + rows + u')', p);
    db.exec(QStringLiteral("DELETE FROM STOKHAR WHERE ") + rows, p);
}

// Checks 11 to 14, inside the save's transaction: the serials, the twin and its serials.
void Tfstokhar::dSetBeforePost()
{
    TfKodKarti::dSetBeforePost();
    // The serials are stored first because the twin's serials are copied from the table at the
    // end. A refusal aborts the save before the old twin is touched.
    if (!topluserinoKaydet(QStringLiteral("REFNO"), tmpTopSerino, stokhar, false, 0)) Abort();
    // The old twin goes on every save and is built anew below, so an edit cannot leave two, and
    // emptying DEPOKODK removes it. When the edited row is itself the twin, the other row is
    // deleted and this one becomes the first row, with REFNOK 0.
    ikizSil();
    if (text("DEPOKODK").trimmed().isEmpty()) {
        set("REFNOK", 0);
        return;
    }
    Database& db = codeDb();
    const double refno = number("REFNO");
    // The twin's number comes from the same counter as the form's own rows, so the two share one
    // sequence.
    const double ikiz = u4NumaraAl(QStringLiteral("SHREFNO"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO"));
    Query ekle(db);
    u4InsertSQLYapBag(QStringLiteral("STOKHAR"), ekle, db);
    // Copies the stored fields first; the binds after the loop then replace the ones that must
    // differ, so they have to stay below it.
    for (int i = 0; i < stokhar.fieldCount(); ++i) {
        const Field& f = stokhar.field(i);
        if (f.isData()) ekle.bind(f.FieldName, f.value());
    }
    // The twin is the mirror image: kind and direction reversed, depots swapped. A "Satış" from
    // depot A with DEPOKODK B gets an "Alış" twin with GC "G" in depot B and DEPOKODK A.
    const bool alis = text("FISTURU") == QStringLiteral("Alış");
    ekle.bind(QStringLiteral("REFNO"), ikiz);
    ekle.bind(QStringLiteral("REFNOK"), refno);
    ekle.bind(QStringLiteral("DEPOKOD"), text("DEPOKODK"));
    ekle.bind(QStringLiteral("DEPOKODK"), text("DEPOKOD"));
    ekle.bind(QStringLiteral("FISTURU"), alis ? QStringLiteral("Satış") : QStringLiteral("Alış"));
    ekle.bind(QStringLiteral("GC"), alis ? QStringLiteral("C") : QStringLiteral("G"));
    ekle.exec();
    // Reads the serials just stored under this row's REFNO and writes them again under the twin's
    // number.
    db.exec(QStringLiteral("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) "
                           "SELECT :IKIZ, SERINO, ACIKLAMA, UREFNO FROM STOKHAR_SNO WHERE STHARREFNO = :REFNO"),
            {{QStringLiteral("IKIZ"), ikiz}, {QStringLiteral("REFNO"), refno}});
    set("REFNOK", 0);
    set("AKTAR2", QString());
}

// --- Delete -------------------------------------------------------------------------

void Tfstokhar::deleteQuestions()
{
    TfKodKarti::deleteQuestions();
    if (text("KAYNAK") != QLatin1String("S")) refuse(QStringLiteral("Kaynak farklı iptal edemezsiniz"));
    if (!u4DonemKontrol(stokhar.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
}

void Tfstokhar::dSetBeforeDelete()
{
    TfKodKarti::dSetBeforeDelete();
    stokharBeforeDelete();
}

// The delete's writes; its checks are asked before the transaction (deleteQuestions).
void Tfstokhar::stokharBeforeDelete()
{
    // The serials, the twin and the log text all depend on values of the current row, so this has
    // to run while the row still exists.
    topluserinoSil(QStringLiteral("REFNO"), tmpTopSerino, stokhar, false);
    ikizSil();
    u4LogBilgiEkle(QStringLiteral("STOKHAR"), QStringLiteral("D"), QStringLiteral("OLDREFNO=") + refText(number("REFNO")),
                   QString(),
                   QStringLiteral("Stok Kod: ") + text("STOKKOD") + QStringLiteral(",Tarih: ")
                       + stokhar.FieldByName(QStringLiteral("TARIH")).asDateTime().date().toString(QStringLiteral("dd.MM.yyyy"))
                       + QStringLiteral(",Miktar: ") + text("MIKTAR") + QStringLiteral(",Tutar: ") + text("TUTAR"));
}

void Tfstokhar::dSetAfterCancel()
{
    TfKodKarti::dSetAfterCancel();
    // The buffer is separate from the dataset, so cancelling the row does not undo changes made to
    // the serials; reading them again does.
    seriNolariOku();
}

void Tfstokhar::dSetAfterDelete()
{
    TfKodKarti::dSetAfterDelete();
    // After a delete another row is current, or none, and the buffer would still belong to the
    // deleted one.
    seriNolariOku();
}

void Tfstokhar::TabSheet2Show()
{
    TfKodKarti::TabSheet2Show();
    // A row being inserted is left out: its serials may so far exist only in the buffer, and
    // reading again would lose them.
    if (stokhar.Active() && stokhar.State() != DataSetState::Insert) seriNolariOku();
}

// --- Commands -----------------------------------------------------------------------

void Tfstokhar::CariKart1Click()
{
    openDeclaredForm(QStringLiteral("Tfcarikart2"),
                     oneRecord(QStringLiteral("KODU"), text("KODU"),
                               {.owner = this, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}}));
}

void Tfstokhar::StokBilgi1Click()
{
    openDeclaredForm(QStringLiteral("Tfstokbilgi"), {.kod = text("STOKKOD")});
}

void Tfstokhar::SeriNoListesi1Click()
{
    // GC is written next, so a row that is only being browsed is put into edit first; one already
    // in edit or insert stays as it is. The direction is refreshed from the kind because it may
    // have changed since GC was last set.
    if (stokhar.State() == DataSetState::Browse) stokhar.Edit();
    set("GC", text("FISTURU") == QStringLiteral("Alış") ? QStringLiteral("G") : QStringLiteral("C"));
    topluserinoAc(QStringLiteral("REFNO"), tmpTopSerino, stokhar);
}

// --- Open routine -------------------------------------------------------------------

Tfstokhar* stokharAc(bool SorguModu, const QString& SabitFiltre, const QString& ListeGizle, const Params& Parametreler)
{
    return openForm<Tfstokhar>(
        {.sorgu = SorguModu, .filtre = SabitFiltre, .parametreler = Parametreler, .liste = ListeGizle});
}

// Registers the form with a factory, so that code which knows only its declaration can open it.
// The factory passes the query mode, filter, list setting and parameters on to stokharAc.
void declareStokhar()
{
    declareForm(DeclaredForm{Tfstokhar::declaration(),
                             [](const FormOptions& o) -> QWidget* {
                                 return stokharAc(o.sorgu, o.filtre, o.liste, o.parametreler);
                             },
                             {}});
}

} // namespace vx
