/*
 * Runs the price request form: one header in FIYATTALEP with its lines in FIYATTALEPH, tied by
 * FISNO. The constructor describes lookups, handlers and outputs, and MasterShow builds the line
 * fields and the grid when the form opens. Picked or typed codes go through edtcolumn_exit, which
 * checks the item and fetches the last sales price. On save, saveQuestions checks the request,
 * then the lines are deleted and written anew; screens are refreshed after the commit. The flag
 * m_ic marks the form's own writes so that its handlers do not answer them.
 */
#include "orders/fiyattalep.h"

#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4dosya.h"
#include "core/u4fiyat.h"
#include "core/u4genel.h"
#include "core/u4kontrol.h"
#include "core/u4liste.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dblookupedit.h"
#include "framework/dokyonet.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "orders/belgecikti.h"
#include "orders/satirortak.h"
#include "stockdocs/belgeortak.h"

#include <QScopedValueRollback>
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kBaslik = QStringLiteral("FIYATTALEP");
const QString kSatir = QStringLiteral("FIYATTALEPH");

// Goes through an integer because QString::number on a double keeps six digits by default: 1234567
// would come out as "1.23457e+06" and spoil the key in the log.
QString sayiMetni(double n)
{
    return QString::number(qint64(n));
}

} // namespace

const FormDeclaration& Tffiyattalep::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tffiyattalep"),
                                   .table = kBaslik,
                                   .module = QStringLiteral("M_FIYATTALEP"),
                                   .screen = QStringLiteral("0168"),
                                   .caption = QStringLiteral("Fiyat Talep")};
    return d;
}

// The base receives fiyattaleph before that member is constructed, so it may only keep the
// reference at that point. The functions given to cikti read the header when an output runs, not
// now, so they see the record then current.
Tffiyattalep::Tffiyattalep(QWidget* parent)
    : TalepSatirFormu(parent, fiyattaleph), fiyattalep(nullptr, kBaslik), fiyattaleph(nullptr, kSatir), yetkili(nullptr),
      pers(nullptr), doviz(nullptr), kart(nullptr),
      cikti(*this, {.motor = &raporCiktiMotoru(),
                    .baslik = &fiyattalep,
                    .satirlar = &fiyattaleph,
                    .kart = &kart,
                    .kartOkunur = false,
                    .hazir = [this] { return fiyattalep.Active() && !fiyattalep.IsEmpty(); },
                    .once = [this] { baslikAramalariniYenile(true); },
                    .dosyaAdi = [this] { return dosyaAdi(); },
                    .no =
                        [this] {
                            const Field* f =
                                fiyattalep.Active() ? fiyattalep.FindField(QStringLiteral("FISNO")) : nullptr;
                            return f && !f->isNull() ? QVariant(f->asFloat()) : QVariant();
                        },
                    .mail = [this] { return mailAdresi(); },
                    .sahipVerileri = {{kBaslik, &fiyattalep}, {QStringLiteral("KART"), &kart}}})
{
    takeDeclaration(declaration());
    useLiveMaster(fiyattalep);
    BaslikYazimHatasi = QStringLiteral("Master fiş kaydınız işlenemedi");
    // The parameters of the lookup queries are header fields. KODU, GORUSULEN and HAZIRLAYAN,
    // listed under baslikDegisimleri, are exactly the ones these queries use, so a new query
    // parameter needs its field added there as well.
    belge = {
        .tablo = kBaslik,
        .anahtar = QStringLiteral("FISNO"),
        .belgeSutunu = QStringLiteral("FIYATTALEPNO"),
        .kontrolReddiBildirilir = false,
        .aramalar = {{&yetkili,
                      QStringLiteral("select KODU,GOREVI,EMAIL from KART where USTKODU=:KODU and KODU=:GORUSULEN")},
                     {&pers, QStringLiteral("select PKODU,GOREV,ADSOYAD,FAX from PERS where PKODU=:HAZIRLAYAN")},
                     {&kart, QStringLiteral("select * from KART where KODU=:KODU")}},
        .adlar = {{"GGOREVI", "Görüşülen Görevi", 150, "GORUSULEN", &yetkili, "KODU", "GOREVI"},
                  {"GEMAIL", "Görüşülen E-Posta", 50, "GORUSULEN", &yetkili, "KODU", "EMAIL"},
                  {"HGOREVI", "Hazırlayan Görevi", 150, "HAZIRLAYAN", &pers, "PKODU", "GOREV"},
                  {"HADSOYAD", "Hazırlayan Adı Soyadı", 30, "HAZIRLAYAN", &pers, "PKODU", "ADSOYAD"},
                  {"HFAX", "Hazırlayan Fax", 30, "HAZIRLAYAN", &pers, "PKODU", "FAX"},
                  {"EMAIL", "E-Posta 1", 50, "KODU", &kart, "KODU", "EMAIL"},
                  {"EMAIL2", "E-Posta 2", 50, "KODU", &kart, "KODU", "EMAIL2"}},
        .tablolar = {{&fiyattaleph}},
        .sorgular = {{&stok, stokSorgusu()},
                     {&doviz, QStringLiteral("select DOVKOD,DOVADI from DOVIZ")}},
        .tamSayiEditleri = {"FISNO"},
        .baslikDegisimleri = {{{"EVRAKNO"}, [this](Field&) { fiyattalepEVRAKNOChange(); }},
                              {{"KODU", "GORUSULEN", "HAZIRLAYAN"}, {}, AramaOkuma::Sonra}}};
    // Deleted by the request after its revision copy "D", which copies the lines too where
    // the dictionary keeps their history.
    declareDetail(fiyattaleph, DetailDeclaration{.table = kSatir, .link = dictionaryLink(kSatir), .deletedWithHeader = false});
    // The save numbers the lines afresh in their row order, so with rising numbers sorting by
    // REFNO brings them back in the order the user left them.
    fiyattaleph.OrderBy = QStringLiteral("REFNO");
    fiyattaleph.AfterOpen = [this](DataSet& d) {
        stokqryupd();
        d.First();
    };
    // The defaults draw a line number, so they are skipped during loading and during the form's
    // own writes.
    fiyattaleph.OnNewRecord = [this](DataSet&) {
        if (!m_ic && !Yukleniyor) fiyattalephNewRecord();
    };
    // The check for blank fields applies to posts outside m_ic. edtcolumn_exit posts under the
    // flag, so a line that is still incomplete gets through there and is checked when
    // saveQuestions posts it.
    fiyattaleph.BeforePost = [this](DataSet& d) {
        if (!m_ic) u4BosAlanKontrol(d);
    };

    tsDokuman = addEntryPage("tsDokuman", "Döküman Yönetimi");
    DokYonet1 = cikti.dokumanSayfasi(*tsDokuman, QStringLiteral("FIYATTALEPNO;KODU"), 2);

    satirTasiDugmeleri(*this, sbYukari, sbAsagi, [this](int yon) { SatirTasi(yon); });

    islemleriEkle(addOperationsMenu("ppFiyatTalep", btnDropDown),
                  {{&TeklifYazdir1, "TeklifYazdir1", "Teklif Yazdır", QKeySequence(Qt::Key_F4),
                    cikti.yazdir(QStringLiteral("F_FIYATTALEP"))},
                   {&TeklifFormDizayn1, "TeklifFormDizayn1", "Teklif Form Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4),
                    cikti.formDizayn(QStringLiteral("F_FIYATTALEP"))},
                   {},
                   {&CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), cikti.cariKart()},
                   {&StokBilgi1, "StokBilgi1", "Stok Bilgi", QKeySequence(Qt::Key_F8), cikti.stokBilgi()},
                   {&StokFiyatBilgi1, "StokFiyatBilgi1", "Stok Fiyat Bilgi", QKeySequence(Qt::SHIFT | Qt::Key_F8),
                    cikti.stokFiyati(m_ic)},
                   {},
                   {&ExcelDokumu1, "ExcelDokumu1", "Excel Dökümü", QKeySequence(Qt::Key_F11),
                    cikti.excel(QStringLiteral("F_FIYATTALEPXLS"))},
                   {&ExcelFormDizayni1, "ExcelFormDizayni1", "Excel Form Dizaynı",
                    QKeySequence(Qt::SHIFT | Qt::Key_F11), cikti.formDizayn(QStringLiteral("F_FIYATTALEPXLS"), true)},
                   {&WordDokumu1, "WordDokumu1", "Word Dökümü", QKeySequence(Qt::Key_F12), cikti.word()}});
}

// The data sets are members and are destroyed before the child widgets, which QWidget's destructor
// deletes. Grid and source are detached first so that they hold no pointer to a data set already
// gone.
Tffiyattalep::~Tffiyattalep()
{
    cxGrid1->setDataSet(nullptr);
    dSourceh.setDataSet(nullptr);
}

// Gives an empty string while the header is closed, so the output functions can ask at any time.
QString Tffiyattalep::bas(const char* alan) const
{
    return fiyattalep.Active() ? fiyattalep.FieldByName(QLatin1String(alan)).asString() : QString();
}

void Tffiyattalep::MasterShow()
{
    Database& db = verileriBagla();
    sorgulariAc();
    // Fields are built only on the first show; doing it again would add the lookup fields twice.
    if (fiyattaleph.fieldCount() == 0) {
        u4AlanlariYapBag(kSatir, fiyattaleph, db);
        // A line may be posted half filled while it is being entered, so the fields' own required
        // check is switched off; the form checks for blanks itself in BeforePost.
        for (int i = 0; i < fiyattaleph.fieldCount(); ++i) fiyattaleph.field(i).Required = false;
        belgeAramaAlani(fiyattaleph, "STOKADI", "Cinsi", 50, "STOKKOD", &stok, "STOKKOD", "CINSI");
        belgeAramaAlani(fiyattaleph, "USTOKKOD", "Ürt.Stok Kod", 50, "STOKKOD", &stok, "STOKKOD", "USTOKKOD");
        belgeAramaAlani(fiyattaleph, "URETICIKOD", "Üretici Kod", 20, "STOKKOD", &stok, "STOKKOD", "URETICIKOD");
        belgeAramaAlani(fiyattaleph, "OK2", "OK2", 20, "STOKKOD", &stok, "STOKKOD", "OK2");
        belgeAramaAlani(fiyattaleph, "DOVADI", "P.B.", 30, "DOVKOD", &doviz, "DOVKOD", "DOVADI");
        for (const char* a : {"REFNO", "FISNO"}) fiyattaleph.FieldByName(QLatin1String(a)).DisplayFormat = QStringLiteral("0");
        // sonSatisFiyati writes BIRIM as well, with m_ic on. Without the test here that write
        // would start the price search again.
        fiyattaleph.FieldByName(QStringLiteral("BIRIM")).OnChange = [this](Field&) {
            if (!m_ic) fiyattalephBIRIMChange();
        };
        fiyattaleph.FieldByName(QStringLiteral("DOVKOD")).OnChange = [this](Field& f) {
            if (!m_ic && !f.asString().trimmed().isEmpty()) kodMevcut(QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"), f.asString());
        };
    }
    Tfmastdet2i::MasterShow();
    baslikAramalariniKur();
    satirSekli(*cxGrid1, QStringLiteral("L_FIYATTALEPH"));
    satirIzgarasiniKur();
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("GORUSULEN"))))
        e->OnExit = [this, e] { u4YetkiliKodKontrol(*e, bas("KODU"), EkranKodu, this); };
    // A new record is left out because dSetNewRecord has already begun its first line or will do
    // so, and loading would discard it.
    if (ListeGizle == QLatin1String("1") && !YeniKayitModu) {
        SatirlariYukle();
        baslikAramalariniYenile(true);
    }
}

// The lines' grid: a code column's button picks from its table, a typed cell runs its rules.
void Tffiyattalep::satirIzgarasiniKur()
{
    satirDugmeleri(*cxGrid1, fiyattaleph, stokDugmeleri() << SatirDugmesi{"DOVKOD", "DOVIZ", "DOVKOD"},
                   [this](const QString& alan, const QString& secim) {
                       // STOKKOD is not written here, because edtcolumn_exit tells a new code from
                       // a known one by comparing it with the line. With "A1" in the line and "B2"
                       // picked, the first call writes B2, checks it and reads the item; the
                       // second finds them equal, fetches the price and posts.
                       if (alan != QLatin1String("STOKKOD")) fiyattaleph.FieldByName(alan).setValue(secim);
                       edtcolumn_exit(alan, secim);
                       // A code picked once more: its last price.
                       if (alan == QLatin1String("STOKKOD")) edtcolumn_exit(alan, secim);
                   });
    // A typed value is in the field before this runs, so edtcolumn_exit finds the code unchanged
    // and goes straight to the price. That is why the code check and the reading of the item are
    // done here.
    cxGrid1->model()->OnCellEdited = [this](Field& f) {
        const QString a = f.FieldName.toUpper();
        if (a == QLatin1String("STOKKOD")) {
            // The typed code is in the line already: the change handler, then the last price.
            const QString kod = f.asString();
            if (!kod.trimmed().isEmpty()) kodMevcut(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), kod);
            stokqryupd();
        }
        edtcolumn_exit(a, f.value());
    };
}

// The base sets its policy first so that the values given here win.
void Tffiyattalep::adjustPolicy(RecordCyclePolicy& p)
{
    Tfmastdet2i::adjustPolicy(p);
    p.table = kBaslik;
    p.keyFields = {QStringLiteral("FISNO")};
    // The "D" copy is written by the delete itself, before its lines go.
    p.revisionCopy = false;
}

void Tffiyattalep::TabSheet1Show()
{
    Tfmastdet2i::TabSheet1Show();
    // While a new request is being entered its lines exist only in memory; reloading would cancel
    // the open line and lose them.
    if (fiyattalep.State() == DataSetState::Insert) return;
    SatirlariYukle();
    baslikAramalariniYenile(true);
    DokYonet1->Yenile();
}

// m_yeni stays on until the post or a cancel and decides whether the log gets an insert or an
// update. The number must be in the header before the first line is appended.
void Tffiyattalep::dSetNewRecord()
{
    Tfmastdet2i::dSetNewRecord();
    m_yeni = true;
    // The lines follow the new number.
    fiyattalep.FieldByName(QStringLiteral("FISNO")).setValue(u4NumaraAl(QStringLiteral("FIYATTALEPFISNO"), kBaslik, QStringLiteral("FISNO")));
    QString pkodu;
    u4PersKodu(pkodu);
    fiyattalep.FieldByName(QStringLiteral("HAZIRLAYAN")).setValue(pkodu);
    DokYonet1->Yenile();
    fiyattaleph.Append();
}

// The REFNO drawn here only identifies the line until the save, which gives it another one. The
// currency starts as the first of the session's list.
void Tffiyattalep::fiyattalephNewRecord()
{
    fiyattaleph.FieldByName(QStringLiteral("REFNO")).setValue(u4NumaraAl(QStringLiteral("FIYATTALEPHREFNO"), kSatir, QStringLiteral("REFNO")));
    fiyattaleph.FieldByName(QStringLiteral("FIYAT")).setValue(0);
    fiyattaleph.FieldByName(QStringLiteral("DOVKOD")).setValue(session().DovizKodlari[0]);
}

// Passes m_ic itself as the guard, so the handlers of BIRIM and DOVKOD rest while the price is
// written. Without an earlier price the line keeps what it has.
void Tffiyattalep::birimFiyati(const QString& Birim)
{
    sonSatisFiyati(fiyattaleph, bas("KODU"), Birim, m_ic);
}

void Tffiyattalep::fiyattalephBIRIMChange()
{
    birimFiyati(fiyattaleph.FieldByName(QStringLiteral("BIRIM")).asString());
}

// Applies the rules of a column after a pick or a typed value; columns other than BIRIM and
// STOKKOD have none. It does nothing while the form itself is writing, which also stops it from
// calling itself through a handler.
void Tffiyattalep::edtcolumn_exit(const QString& Alan, const QVariant& Deger)
{
    if (m_ic || !fiyattaleph.Active()) return;
    const QString a = Alan.toUpper();
    if (a == QLatin1String("BIRIM")) {
        fiyattalephBIRIMChange();
        QScopedValueRollback ic(m_ic, true);
        if (fiyattaleph.State() != DataSetState::Browse) fiyattaleph.Post();
        return;
    }
    if (a != QLatin1String("STOKKOD")) return;
    if (fiyattaleph.State() == DataSetState::Browse) fiyattaleph.Edit();
    Field& kod = fiyattaleph.FieldByName(QStringLiteral("STOKKOD"));
    // A code that differs from the line's is only taken over, checked and looked up. The price
    // follows on a call in which both are equal, and that call also posts the line.
    if (Deger.toString() != kod.asString()) {
        // The change handler checks the code and reads the item.
        kod.setValue(Deger);
        if (!Deger.toString().trimmed().isEmpty())
            kodMevcut(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), Deger.toString());
        stokqryupd();
        return;
    }
    // The unit's price.
    birimFiyati(fiyattaleph.FieldByName(QStringLiteral("BIRIM")).asString());
    QScopedValueRollback ic(m_ic, true);
    if (fiyattaleph.State() != DataSetState::Browse) fiyattaleph.Post();
}

// Completing the number changes the same field and so calls this handler again; the flag ends that
// second call at once.
void Tffiyattalep::fiyattalepEVRAKNOChange()
{
    if (m_ic) return;
    QScopedValueRollback ic(m_ic, true);
    evrakNoTamamla(fiyattalep.FieldByName(QStringLiteral("EVRAKNO")), QStringLiteral("FTAEVRFMT"), kBaslik);
}

// Posts the open line first, so that the checks below see it among the rows and its blank fields
// are reported. The checks end the save by Abort or a refusal, before anything is written.
void Tffiyattalep::saveQuestions()
{
    Tfmastdet2i::saveQuestions();
    if (fiyattaleph.State() != DataSetState::Browse) fiyattaleph.Post();
    kayitKontrolleri([this] {
        if (!u4DonemKontrol(fiyattalep.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
        if (fiyattalep.FieldByName(QStringLiteral("FISNO")).isNull() || fiyattalep.FieldByName(QStringLiteral("TARIH")).isNull()
            || bas("KODU").trimmed().isEmpty())
            satirReddet(QStringLiteral("Eksik bilgi girdiniz"));
        if (fiyattaleph.IsEmpty()) satirReddet(QStringLiteral("Hareket girilmemiş"));
        // The document number is one request's only.
        const QString evrak = bas("EVRAKNO").trimmed();
        // The request's own row is left out of the count: saving request 12 again with "A-7" finds
        // 0 others, while request 15 with "A-7" finds 1 and is refused. A blank number is allowed
        // any number of times.
        if (!evrak.isEmpty()
            && Baglanti->scalar(QStringLiteral("SELECT COUNT(*) FROM FIYATTALEP WHERE EVRAKNO=:E AND FISNO<>:F"),
                                {{QStringLiteral("E"), evrak},
                                 {QStringLiteral("F"), fiyattalep.FieldByName(QStringLiteral("FISNO")).asFloat()}})
                       .toInt()
                   > 0)
            satirReddet(QStringLiteral("Aynı evrak no mevcut"));
        // Every item code must exist.
        const Field& kod = fiyattaleph.FieldByName(QStringLiteral("STOKKOD"));
        // Reads the rows by index, so the current line need not change. Lines with a blank code
        // pass, for instance pure text lines.
        for (int r = 0; r < fiyattaleph.RecordCount(); ++r) {
            const QString s = fiyattaleph.rowValue(r, kod).toString();
            if (!s.trimmed().isEmpty() && !kodMevcut(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), s)) Abort();
        }
    });
}

// An update is logged before the post; a new request is logged in dSetAfterPost, once its row has
// been written.
void Tffiyattalep::dSetBeforePost()
{
    Tfmastdet2i::dSetBeforePost();
    const double fisno = fiyattalep.FieldByName(QStringLiteral("FISNO")).asFloat();
    if (!m_yeni) u4LogKaydet(kBaslik, QStringLiteral("FISNO=") + sayiMetni(fisno), QString(), QStringLiteral("U"));
}

void Tffiyattalep::writeDetail()
{
    // Not the lines' own changes: every save gives every line a new REFNO, so the lines are
    // rewritten as a whole (and read back once the save has committed).
    SatirlariKaydet();
    detailWrittenOnCommit();
}

// Deletes the request's stored lines and inserts the rows held in memory. It must run in the
// save's transaction, since a failure between the delete and the last insert would otherwise leave
// the request without some of its lines.
void Tffiyattalep::SatirlariKaydet()
{
    DataSet& h = fiyattaleph;
    if (h.State() != DataSetState::Browse) h.Post();
    Database& db = *Baglanti;
    const double fisno = fiyattalep.FieldByName(QStringLiteral("FISNO")).asFloat();
    db.exec(QStringLiteral("DELETE FROM FIYATTALEPH WHERE FISNO=:FISNO"), {{QStringLiteral("FISNO"), fisno}});
    Query ekle(db);
    u4InsertSQLYapBag(kSatir, ekle, db);
    const TableDef def = readTableDef(db, kSatir);
    for (int r = 0; r < h.RecordCount(); ++r) {
        for (int i = 0; i < h.fieldCount(); ++i) {
            const Field& f = h.field(i);
            // Lookup fields such as STOKADI have no column in the table and are not bound.
            if (!f.isData()) continue;
            const FieldDef* c = def.field(f.FieldName);
            ekle.bind(f.FieldName, c ? typedValue(h.rowValue(r, i), c->type()) : h.rowValue(r, i));
        }
        // Bound after the loop so that they replace the values copied from the row: the line takes
        // the header's number and a fresh REFNO, drawn over the same connection as the insert.
        ekle.bind(QStringLiteral("FISNO"), fisno);
        ekle.bind(QStringLiteral("REFNO"), u4NumaraAlBag(QStringLiteral("FIYATTALEPHREFNO"), kSatir, QStringLiteral("REFNO"), db));
        ekle.exec();
    }
}

// Drops an unfinished line before reading again, because the refresh replaces the rows. The flag
// keeps the line handlers quiet meanwhile.
void Tffiyattalep::SatirlariYukle()
{
    QScopedValueRollback ic(m_ic, true);
    if (fiyattaleph.State() != DataSetState::Browse) fiyattaleph.Cancel();
    if (DeclaredDetail* d = declaredDetail()) d->refresh();
}

void Tffiyattalep::dSetAfterPost()
{
    Tfmastdet2i::dSetAfterPost();
    const double fisno = fiyattalep.FieldByName(QStringLiteral("FISNO")).asFloat();
    // The log entry needs m_yeni, so the flag is cleared only afterwards; the next save of the
    // same record then counts as an update.
    if (m_yeni) u4LogKaydet(kBaslik, QStringLiteral("FISNO=") + sayiMetni(fisno), QString(), QStringLiteral("I"));
    m_yeni = false;
    // The documents of the request as saved, once the save has committed.
    Baglanti->afterCommit([self = QPointer<Tffiyattalep>(this)] {
        if (self) self->DokYonet1->Yenile();
    });
}

// Brings back the stored lines, as cancelling the header does not undo changes made in the line
// data set.
void Tffiyattalep::dSetAfterCancel()
{
    Tfmastdet2i::dSetAfterCancel();
    m_yeni = false;
    SatirlariYukle();
    DokYonet1->Yenile();
}

// The detail is declared with deletedWithHeader off, so the lines go only through this call.
void Tffiyattalep::belgeyiSil(Database&, double)
{
    declaredDetail()->deleteLines();
}

void Tffiyattalep::dSetAfterDelete()
{
    Tfmastdet2i::dSetAfterDelete();
    // Waits for the commit so that the screen shows the lines and documents as they stand after
    // the delete has taken effect.
    Baglanti->afterCommit([self = QPointer<Tffiyattalep>(this)] {
        if (!self) return;
        self->SatirlariYukle();
        self->DokYonet1->Yenile();
    });
}

// --- Outputs and side commands ----------------------------------------------------------

QString Tffiyattalep::dosyaAdi() const
{
    const QString bicim = u4ParamOku(QStringLiteral("FTADOCFMT")).trimmed().toUpper();
    QString ad;
    if (bicim == QLatin1String("EVRAKNO")) ad = bas("EVRAKNO");
    else if (bicim == QLatin1String("KODU+EVRAKNO")) ad = bas("KODU") + bas("EVRAKNO");
    else ad = bas("KODU");
    return guvenliDosyaAdi(ad);
}

// The contact's address comes first, then the two of the account card. All three are lookup fields
// of the header, which is why the output refreshes the header lookups beforehand.
QString Tffiyattalep::mailAdresi() const
{
    for (const char* a : {"GEMAIL", "EMAIL", "EMAIL2"}) {
        const QString m = bas(a).trimmed();
        if (!m.isEmpty()) return m;
    }
    return QString();
}

Tffiyattalep* fiyattalepAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& ListeGizle)
{
    return openForm<Tffiyattalep>({.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle});
}

void declareFiyatTalep()
{
    // The menu's price requests through the query-filter screen.
    FormDeclaration d = Tffiyattalep::declaration();
    d.menuOpenings = {{QStringLiteral("1410"), QStringLiteral("M_FIYATTALEP"), {.sorgu = true}}};
    declareForm(DeclaredForm{d,
                             [](const FormOptions& o) -> QWidget* {
                                 return fiyattalepAc(o.sorgu, o.yeni, o.filtre, o.liste);
                             },
                             {}});
}

} // namespace vx
