/*
 * Common behaviour of document forms with a header and lines, driven by the declaration in
 * `belge`: lookups, change handlers, tables, menus, and the steps of saving and deleting.
 * verileriBagla() sets the connection that several later methods use directly, and the header's
 * display lookups are read again when a code they depend on changes. Lines live either in the
 * detail dataset or in memory tables with their own read, write and delete statements. Questions
 * to the user are asked in saveQuestions() and deleteQuestions(); the database work of a delete
 * follows in dSetBeforeDelete(), which uses the answer kept from there.
 */
#include "framework/belgeformu.h"

#include "core/dataset/dataset.h"
#include "core/dataset/datasource.h"
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/db/query.h"
#include "core/params.h"
#include "core/recordcycle.h"
#include "core/satiryaz.h"
#include "core/dict/tabledef.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/bellektablosu.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QToolButton>

#include <algorithm>

namespace vx {

namespace {

// A missing dataset counts as not being edited, so callers need no null test of their own.
bool duzenleniyor(const DataSet* d)
{
    return d && duzenleniyor(*d);
}

// Fixed form without decimals: 1234567 gives "1234567", never an exponent. The delete puts this
// text into keys such as the key field, "=" and the number.
QString noMetni(double no)
{
    return QString::number(no, 'f', 0);
}

// The names of a statement's parameters (":KODU"), in order.
QStringList parametreAdlari(const QString& sql)
{
    // The look-behind skips a colon that follows another colon or a word character, so
    // "A::int=:NO" yields only NO. A name used twice is listed twice.
    static const QRegularExpression ad(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    QStringList adlar;
    for (const QRegularExpressionMatch& m : ad.globalMatch(sql)) adlar << m.captured(1);
    return adlar;
}

} // namespace

TfBelgeFormu::TfBelgeFormu(QWidget* parent) : TfBaseFormDBMD(parent) {}

void TfBelgeFormu::MasterShow()
{
    TfBaseFormDBMD::MasterShow();
    tamSayiAlanlari(belge.tamSayiEditleri);
    // setSizes() takes the two heights as proportions when they do not add up to the splitter's
    // height, so the minimum set before keeps the header from shrinking below its own.
    if (belge.baslikBoyu > 0) {
        pnlArzGirisZemin->setMinimumHeight(belge.baslikBoyu);
        Splitter1->setSizes({belge.baslikBoyu, belge.satirBoyu});
    }
    if (!belge.baslikDegisimleri.isEmpty()) alanDegisimleri(master(), belge.baslikDegisimleri);
    if (!belge.satirDegisimleri.isEmpty() && detail()) alanDegisimleri(*detail(), belge.satirDegisimleri);
}

// Without a dataset or key field the answer is 0, which tekBelgeSec() also treats as no document.
double TfBelgeFormu::belgeNo() const
{
    const DataSet* m = dSource.dataSet();
    const Field* f = m ? m->FindField(belge.anahtar) : nullptr;
    return f ? f->asFloat() : 0;
}

// --- The header's display lookups --------------------------------------------------------------

void TfBelgeFormu::baslikAramalariniKur()
{
    // Lookups get their connection and SQL first, then the name fields that show their results are
    // added, and the first read comes last.
    DataSet& baslik = master();
    Database& db = Baglanti ? *Baglanti : dbDeri().connection();
    for (const BaslikAramasi& a : belge.aramalar) {
        a.veri->Connection = &db;
        a.veri->SQL = a.sql;
    }
    for (const GosterilenAd& g : belge.adlar) {
        DataSet& tablo = g.tablo ? *g.tablo : baslik;
        Field* f = tablo.FindField(QLatin1String(g.ad));
        // A field already present is kept with its settings, so a second call adds no duplicates.
        // Its Required flag is cleared below in either case, as a displayed name is not something
        // the user must enter.
        if (!f) {
            f = &tablo.addLookupField(QLatin1String(g.ad), g.tur, g.boy, QLatin1String(g.anahtar), g.kaynak,
                                      QLatin1String(g.kaynakAnahtar), QLatin1String(g.sonuc));
            f->DisplayLabel = QString::fromUtf8(g.baslik);
            if (g.bicim) f->DisplayFormat = QLatin1String(g.bicim);
            if (g.saltOkunur) f->ReadOnly = true;
        }
        f->Required = false;
    }
    baslikAramalariniYenile();
}

// Reads the header's lookups for its present codes. `yeniden` forgets the stored codes, and
// because that happens before the permission test, a refused call still makes the next allowed one
// read.
void TfBelgeFormu::baslikAramalariniYenile(bool yeniden)
{
    if (yeniden) m_aramaAnahtari.clear();
    if (!baslikAramalariOkunur()) return;
    const DataSet& baslik = master();
    const auto kod = [&baslik](const QString& alan) {
        const Field* f = baslik.Active() ? baslik.FindField(alan) : nullptr;
        return f ? f->asString() : QString();
    };
    // Every record change comes here: read again only when a code they look up changed.
    QStringList anahtar;
    // One closed lookup is enough to rule out the shortcut below.
    bool acik = true;
    for (const BaslikAramasi& a : belge.aramalar) {
        acik = acik && a.veri->Active();
        for (const QString& p : parametreAdlari(a.sql)) anahtar << kod(p);
    }
    // The stored list is compared as text, for example {"A1","TL"} with {"A1","USD"}, where the
    // second value forces a new read. An empty stored list means nothing was read or the lookups
    // have no parameters, and then the read goes ahead.
    if (acik && !m_aramaAnahtari.isEmpty() && anahtar == m_aramaAnahtari) return;
    m_aramaAnahtari = anahtar;
    const auto deger = [&baslik](const QString& alan) {
        const Field* f = baslik.Active() ? baslik.FindField(alan) : nullptr;
        return f ? f->value() : QVariant();
    };
    for (const BaslikAramasi& a : belge.aramalar) {
        Params p;
        // With `degerle` the field's own value is bound, keeping its type and null; otherwise its
        // text, where null and empty are alike.
        for (const QString& ad : parametreAdlari(a.sql)) p.emplace_back(ad, a.degerle ? deger(ad) : QVariant(kod(ad)));
        a.veri->Close();
        a.veri->Parameters = p;
        // A lookup that names its table stays closed when the database has no such table, so the
        // form still opens there.
        if (a.tablo.isEmpty() || a.veri->Connection->tableExists(a.tablo)) a.veri->Open();
    }
    // Refreshes the whole header in one go in place of the name-by-name refresh below.
    if (belge.tumBaslikYenilenir) {
        master().DisableControls();
        master().EnableControls();
        return;
    }
    // The names beside the codes show what was just read.
    for (DBText* t : findChildren<DBText*>())
        if (const Field* f = t->field(); f && !f->isData() && t->link().OnDataChange) t->link().OnDataChange();
}

// For a change in the looked-up records rather than in the header's codes: SQL and parameters stay
// those of the last read, and the stored codes are left alone.
void TfBelgeFormu::baslikAramalariniTekrarOku()
{
    for (const BaslikAramasi& a : belge.aramalar) {
        a.veri->Close();
        a.veri->Open();
    }
}

// --- The declared tables, lookups, handlers and colours -----------------------------------------

Database& TfBelgeFormu::verileriBagla()
{
    // Sets `Baglanti` for the whole form, so call it before sorgulariAc() and before the methods
    // that use the connection without a fallback.
    Database& db = dbDeri().connection();
    Baglanti = &db;
    for (const BelgeSorgusu& s : belge.sorgular) {
        s.veri->Connection = &db;
        // An empty text leaves the statement the query already carries.
        if (!s.sql.isEmpty()) s.veri->SQL = s.sql;
    }
    for (const BelgeTablosu& t : belge.tablolar) {
        if (t.baglanir) t.veri->Connection = &db;
        // Only a table without fields gets them from the dictionary, so calling again does not add
        // them twice.
        if (t.sozluk && t.veri->fieldCount() == 0) u4AlanlariYapBag(QLatin1String(t.sozluk), *t.veri, db);
        for (const char* a : t.tamSayilar)
            if (Field* f = t.veri->FindField(QLatin1String(a))) f->DisplayFormat = QStringLiteral("0");
    }
    return db;
}

// Kept apart from verileriBagla(), which must have run, so that a form can still adjust the
// statements or parameters between the two.
void TfBelgeFormu::sorgulariAc()
{
    for (const BelgeSorgusu& s : belge.sorgular)
        if (s.acilir) s.veri->Open();
}

// Each handler keeps its own copy of the declaration, so the list need not outlive the call. It
// replaces any OnChange the field had, and names the table lacks are skipped.
void TfBelgeFormu::alanDegisimleri(DataSet& tablo, const QList<AlanDegisimi>& degisimler)
{
    for (const AlanDegisimi& d : degisimler)
        for (const char* a : d.alanlar)
            if (Field* f = tablo.FindField(QLatin1String(a)))
                f->OnChange = [this, d](Field& x) {
                    // `Once` reads the lookups before the handler, which can then use the new
                    // names; `Sonra` reads them after it, when the handler itself changes codes.
                    if (d.arama == AramaOkuma::Once) baslikAramalariniYenile();
                    // A guarded handler rests while lines are processed or a record is loading, so
                    // those writes do not set off recalculation. The lookup reads are not held
                    // back by this.
                    if (d.isle && !(d.korunur && (SatirIsleniyor || cycle().loading()))) d.isle(x);
                    if (d.arama == AramaOkuma::Sonra) baslikAramalariniYenile();
                };
}

// A null field means the record as a whole changed; a change of one field is ignored. The handler
// takes the place of an earlier OnDataChange.
void TfBelgeFormu::kayitDegisince(std::function<void()> yap)
{
    dSource.OnDataChange = [yap = std::move(yap)](DataSource&, const Field* f) {
        if (!f) yap();
    };
}

// The first matching rule decides the row. A rule with a text compares it exactly; one without
// matches a number above zero, so 0.5 matches and 0 does not.
void TfBelgeFormu::listeRenkleri(QList<ListeRengi> kurallar)
{
    DBGrid1->setRowColorHook([kurallar = std::move(kurallar)](const RowValues& r) -> std::optional<RowColors> {
        for (const ListeRengi& k : kurallar)
            if (const QVariant v = r.value(QLatin1String(k.alan));
                k.deger ? v.toString() == QString::fromUtf8(k.deger) : v.toDouble() > 0) {
                // A rule without a background ends the search with no colour, which lets it exempt
                // rows from the rules after it.
                if (!k.zemin.isValid()) return std::nullopt;
                return RowColors{k.zemin, k.yazi};
            }
        return std::nullopt;
    });
}

// Prepares the list but does not open the dataset. `kosul` goes into the statement as it is, and
// the permission filter follows with "and", so a condition using "or" needs its own brackets.
void TfBelgeFormu::aktiviteListesi(DataGrid& liste, QueryDataSet& veri, const QString& kosul, bool yetkili)
{
    GridDef sekil;
    QString baslik, sahalar;
    u4ListeSahaYapBag(&sekil, QStringLiteral("L_GORUSMELER"), baslik, sahalar, Baglanti ? *Baglanti : dbDeri().connection());
    liste.setGridDef(sekil);
    QString sql = QStringLiteral("select * from GORUSMELER where ") + kosul;
    const QString yetki = yetkili ? u4YetkiFiltre(QString()) : QString();
    if (!yetki.trimmed().isEmpty()) sql += QStringLiteral(" and ") + yetki;
    veri.SQL = sql + QStringLiteral(" order by TARIH desc, GORUSNO desc");
    liste.setDataSet(&veri);
}

// --- The operations menu -------------------------------------------------------------------------

void TfBelgeFormu::islemleriEkle(const QList<Islem>& islemler)
{
    islemleriEkle(ppMenu, islemler);
    // The button is placed while it is still hidden, so further calls only add entries.
    if (btnDropDown->isHidden()) placeOperationsButton();
}

// An entry without a title is a separator, and its other values are ignored.
void TfBelgeFormu::islemleriEkle(QMenu* menu, const QList<Islem>& islemler)
{
    for (const Islem& i : islemler) {
        if (!i.baslik) {
            menu->addSeparator();
            continue;
        }
        QAction* a = addOperation(menu, i.baslik, i.tus, i.calistir);
        a->setObjectName(QLatin1String(i.ad));
        // An operation the user has no permission for is hidden, yet the action exists, so `hedef`
        // below is filled in for it as well.
        if (!i.altYetki.isEmpty()) a->setVisible(u4AltYetkiKontrol(ModulKodu, i.altYetki, false));
        if (i.hedef) *i.hedef = a;
    }
}

// --- The entry pages ---------------------------------------------------------------------------

void TfBelgeFormu::sayfaEkranlari(std::initializer_list<std::pair<QWidget*, const char*>> sayfalar)
{
    QString ekle, zorunlu;
    for (const auto& [sayfa, ekran] : sayfalar) u4EkranYap(this, QLatin1String(ekran), &dSource, sayfa, ekle, zorunlu, false);
}

// Fields missing from the screen, or shown by another kind of control, are passed over, since the
// cast then gives null.
void TfBelgeFormu::tamSayiAlanlari(const QList<const char*>& alanlar)
{
    for (const char* a : alanlar)
        if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(a)))) e->setDecimals(0);
}

// Both the entry panel and the page are searched, and the page may be null. editingFinished comes
// on Enter or on losing focus, so the calculation does not run at each keystroke.
void TfBelgeFormu::iskontoAlanlariniBagla(QWidget* sayfa, const std::function<void()>& hesapla,
                                          const QList<const char*>& alanlar)
{
    for (const char* alan : alanlar)
        for (QWidget* kap : {GirisPaneli, sayfa})
            if (auto* e = kap ? qobject_cast<QLineEdit*>(u4EkranKontrolBul(kap, QLatin1String(alan))) : nullptr)
                connect(e, &QLineEdit::editingFinished, this, guarded(hesapla));
}

// A definition without columns is not applied, so the grid keeps the columns it has.
void TfBelgeFormu::satirSekli(DataGrid& liste, const QString& kod)
{
    GridDef sekil;
    QString baslik, sahalar;
    u4ListeSahaYapBag(&sekil, kod, baslik, sahalar, Baglanti ? *Baglanti : dbDeri().connection());
    if (!sekil.columns.isEmpty()) liste.setGridDef(sekil);
}

void TfBelgeFormu::yetkiKoduListesi(bool kasaDa)
{
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("YETKIKODU"))))
        u4YetkiLookupAyarla(*e);
    if (!kasaDa) return;
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("KASAKOD"))))
        u4KasaLookupAyarla(*e);
}

void TfBelgeFormu::isaretiYanina(QWidget* isaret, const char* alan, int aralik)
{
    if (QWidget* e = u4EkranKontrolBul(GirisPaneli, QLatin1String(alan))) {
        // The position is relative to the parent, so the mark must first share the control's
        // parent. With x 100, width 80 and a gap of 4 it lands at 184. Qt hides a widget when its
        // parent changes, so it needs to be shown afterwards.
        isaret->setParent(e->parentWidget());
        isaret->move(e->x() + e->width() + aralik, e->y());
    }
}

// --- The header's values and the lines' grid lookups --------------------------------------------

QString TfBelgeFormu::baslikMetni(const char* alan) const
{
    // FieldByName returns a reference, so the field has to exist; belgeNo() tolerates a missing
    // one instead.
    return master().FieldByName(QLatin1String(alan)).asString();
}

double TfBelgeFormu::baslikSayisi(const char* alan) const
{
    return master().FieldByName(QLatin1String(alan)).asFloat();
}

// Does not start editing: the header must already be in edit or insert mode.
void TfBelgeFormu::baslikDegeri(const char* alan, const QVariant& deger)
{
    master().FieldByName(QLatin1String(alan)).setValue(deger);
}

// Does nothing without lines or without a pending edit, so it can be called before any step that
// reads the lines.
void TfBelgeFormu::satiriKaydet()
{
    if (duzenleniyor(detail())) detail()->Post();
}

// One insert statement is reused with new values for each row, and only data fields are bound, not
// lookups. When `her` is given it must run the query itself, as exec() is then not called here.
void TfBelgeFormu::satirlariEkle(const QString& tablo, const DataSet& satirlar,
                                 const std::function<void(Query&, int)>& her)
{
    Query ekle(*Baglanti);
    u4InsertSQLYapBag(tablo, ekle, *Baglanti);
    for (int r = 0; r < satirlar.RecordCount(); ++r) {
        for (int i = 0; i < satirlar.fieldCount(); ++i)
            if (satirlar.field(i).isData()) ekle.bind(satirlar.field(i).FieldName, satirlar.rowValue(r, i));
        if (her) her(ekle, r);
        else ekle.exec();
    }
}

void TfBelgeFormu::kayitlaKapanir()
{
    // The form may be gone by the time the commit happens, hence the QPointer, tested again inside
    // the queued call. Queuing lets the save finish its own work on the form before it closes.
    Baglanti->afterCommit([self = QPointer<TfBelgeFormu>(this)] {
        if (self) QMetaObject::invokeMethod(self.data(), [self] { if (self) self->close(); }, Qt::QueuedConnection);
    });
}

void TfBelgeFormu::satirAramalari(DataGrid& liste, std::initializer_list<SatirAramasi> aramalar)
{
    for (const SatirAramasi& a : aramalar)
        if (liste.columnOf(QLatin1String(a.sutun)) >= 0)
            liste.setColumnLookup(QLatin1String(a.sutun), QLatin1String(a.tablo), QLatin1String(a.anahtar),
                                  QLatin1String(a.filtre));
}

// --- Codes, lines and the saved record ---------------------------------------------------------

bool TfBelgeFormu::kayitDuzenleniyor(const DataSet& d)
{
    return duzenleniyor(d);
}

bool TfBelgeFormu::kodKayitli(const QString& tablo, const QString& alan, const QString& kod)
{
    return kodListede(tablo, alan, QString(), QString(), kod);
}

// A blank code passes; one not on file ends the caller's action through Abort().
void TfBelgeFormu::koduDenetle(const QString& tablo, const QString& alan, const QString& kod)
{
    if (!kod.trimmed().isEmpty() && !kodKayitli(tablo, alan, kod)) Abort();
}

bool TfBelgeFormu::satirKoduSec(DataSet& satirlar, const QString& alan, const QString& tablo, const QString& filtre,
                                const QString& mod)
{
    QString sonuc;
    u4listAc(tablo, filtre, QString(), alan, alan, QString(), &satirlar, satirlar.FieldByName(alan).asString(), mod,
             QString(), sonuc);
    // An empty result means nothing was chosen and the line stays as it was. Picking the same code
    // again still sets it and returns true.
    if (sonuc.isEmpty()) return false;
    if (satirlar.State() == DataSetState::Browse) satirlar.Edit();
    satirlar.FieldByName(alan).setValue(sonuc);
    return true;
}

bool TfBelgeFormu::kaydedilmis()
{
    if (!editing()) return true;
    u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
    return false;
}

// Replaces a document's rows: copies the lines into memory, deletes the stored rows by key, then
// inserts the copies under new numbers. The dataset itself is not changed. No transaction is begun
// here, so the caller's must hold the delete and the inserts together.
void TfBelgeFormu::satirlariYenidenYaz(DataSet& satirlar, const SatirYazimi& y)
{
    // The bulk way does not use `once`, `doldur` or `deger`; a declaration that relies on them
    // must leave topluYazilir off.
    if (y.topluYazilir) return satirlariTopluYaz(satirlar, y);
    std::vector<QVariantMap> kayitlar;
    for (int r = 0; r < satirlar.RecordCount(); ++r) {
        QVariantMap k;
        for (int i = 0; i < satirlar.fieldCount(); ++i)
            if (const Field& f = satirlar.field(i); f.isData()) k.insert(f.FieldName, satirlar.rowValue(r, i));
        kayitlar.push_back(std::move(k));
    }
    // The sort is stable, so lines that compare equal keep the order in which they were entered.
    if (y.once) std::stable_sort(kayitlar.begin(), kayitlar.end(), y.once);
    Database& db = Baglanti ? *Baglanti : dbDeri().connection();
    Query sil(db, QStringLiteral("delete from ") + y.tablo + QStringLiteral(" where ") + y.anahtar +
                      QStringLiteral("=:") + y.anahtar);
    sil.bind(y.anahtar, y.no);
    sil.exec();
    // A document without lines ends after the delete and uses up no numbers.
    if (kayitlar.empty()) return;
    Query ekle(db);
    u4InsertSQLYapBag(y.tablo, ekle, db);
    // The numbers are drawn as one block: three rows starting at 501 get 501, 502 and 503.
    const double ilk = drawNumbers(y.sayac, y.tablo, y.refAlan, int(kayitlar.size()), db);
    int n = 0;
    for (QVariantMap& k : kayitlar) {
        k[y.refAlan] = ilk + n;
        k[y.anahtar] = y.no;
        // Called after number and key are set, so it can read or override them; `n` counts from 0.
        // Only names that are data fields of `satirlar` reach the insert.
        if (y.doldur) y.doldur(k, n);
        ++n;
        for (int i = 0; i < satirlar.fieldCount(); ++i)
            if (const Field& f = satirlar.field(i); f.isData())
                ekle.bind(f.FieldName, y.deger ? y.deger(f, k.value(f.FieldName)) : k.value(f.FieldName));
        ekle.exec();
    }
}

// The lines in memory are read again so that they match the restored header, not the edit just
// dropped.
void TfBelgeFormu::dSetAfterCancel()
{
    TfBaseFormDBMD::dSetAfterCancel();
    if (belge.satirlariOku) belge.satirlariOku();
}

void TfBelgeFormu::dSetAfterDelete()
{
    TfBaseFormDBMD::dSetAfterDelete();
    if (belge.satirlariOku) belge.satirlariOku();
}

// A form with its own writer bypasses the base write entirely, so detailWrittenOnCommit() has to
// be called here for it.
void TfBelgeFormu::writeDetail()
{
    if (!belge.satirlariYaz) return TfBaseFormDBMD::writeDetail();
    belge.satirlariYaz();
    detailWrittenOnCommit();
}

// --- One document alone ------------------------------------------------------------------------

bool TfBelgeFormu::tekBelgeSec(double no, bool bulunmasaDa)
{
    // Applies only to opening an existing document with a number above zero. Otherwise the result
    // counts as found, which keeps tekBelgeYoksaUyar() quiet.
    m_tekBelge = !YeniKayitModu && no > 0;
    m_bulundu = true;
    if (!m_tekBelge) return true;
    // The prefix keeps this parameter apart from one of the same field name in SabitParametreler.
    const QString ad = QStringLiteral("VX_G") + belge.anahtar;
    const QString kendi = belge.anahtar + QStringLiteral("=:") + ad;
    // The brackets keep an "or" in the fixed filter from escaping the key: "A=1 or B=2" becomes
    // "(A=1 or B=2) and" the key test.
    const QString kosul = SabitFiltre.trimmed().isEmpty() ? kendi : u'(' + SabitFiltre + QStringLiteral(") and ") + kendi;
    Params p = SabitParametreler;
    p.emplace_back(ad, no);
    Database& db = Baglanti ? *Baglanti : dbDeri().connection();
    m_bulundu = db.scalar(QStringLiteral("select count(*) from ") + belge.tablo + QStringLiteral(" where ") + kosul, p).toInt() > 0;
    // A document not found leaves filter and modes as they were, unless the caller wants the form
    // narrowed to it anyway. Each call that gets here adds to the existing filter, so one call per
    // opening is enough.
    if (m_bulundu || bulunmasaDa) {
        SabitFiltre = kosul;
        SabitParametreler = p;
        SorguModu = false;
        ListeGizle = QStringLiteral("1");
    }
    return m_bulundu;
}

// Returns true when the document is missing, so the caller can stop; it relies on tekBelgeSec()
// having run.
bool TfBelgeFormu::tekBelgeYoksaUyar()
{
    if (m_bulundu) return false;
    u4Uyari(QStringLiteral("Kayıt bulunamadı"));
    return true;
}

// --- The save's checks -------------------------------------------------------------------------

void TfBelgeFormu::saveQuestions()
{
    TfBaseFormDBMD::saveQuestions();
    if (!tanimli() || !kontrolEdilsin()) return;
    try {
        // The line still being typed is posted first, so the checks see it too.
        satiriKaydet();
        belgeKontrolu();
    } catch (const SilentAbort&) {
        // Only a silent abort is handled here, as it carries no message of its own. It is thrown
        // again so that the save stops; other exceptions pass straight through.
        kontrolReddedildi();
        if (belge.kontrolReddiBildirilir) u4Uyari(cycle().policy().texts.saveFailed);
        throw;
    }
}

// --- The delete --------------------------------------------------------------------------------

void TfBelgeFormu::deleteQuestions()
{
    TfBaseFormDBMD::deleteQuestions();
    if (!tanimli()) return;
    try {
        // Checks come before questions, so the user is not asked about a delete that the form's
        // rules or the period of TARIH forbid.
        silmeKontrolleri();
        const DataSet* m = dSource.dataSet();
        if (!u4DonemKontrol(m->FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
        silmeSorulari();
        // Asked before the transaction.
        m_belgeLinkleriSilinsin =
            !belge.belgeSutunu.isEmpty()
            && u4Mesaj(QStringLiteral("Döküman/Belge linkleri silinsin mi?"), QStringLiteral("Dikkat"), 1) == mrYes;
    } catch (...) {
        // Any refusal, whether by a check, the period or a question, lets the form tidy up and is
        // then passed on to stop the delete.
        silmeReddedildi();
        throw;
    }
}

void TfBelgeFormu::dSetBeforeDelete()
{
    TfBaseFormDBMD::dSetBeforeDelete();
    if (!tanimli()) return;
    Database& db = *Baglanti;
    silmeOncesi();
    // Taken while the header still stands on the record; the statements below depend on this
    // number.
    const double no = belgeNo();
    const QString metin = noMetni(no);
    // Must precede the deletes, as the rows to be copied are still there at this point.
    if (belge.silinenKopyalanir)
        u4LogKaydetBag(belge.tablo, belge.anahtar + u'=' + metin, QString(), QStringLiteral("D"), 0, false, db);
    if (m_belgeLinkleriSilinsin)
        db.exec(QStringLiteral("DELETE FROM BELGE WHERE ") + belge.belgeSutunu + QStringLiteral("=:NO"), {{QStringLiteral("NO"), no}});
    belgeyiSil(db, no);
    // Each declared statement gets its parameters from header fields of the same name, so ":KODU"
    // receives the header's KODU.
    for (const QString& sql : belge.silinenler) db.exec(sql, baslikParametreleri(sql));
    // Requests are found by text: table name plus key, "=" and number, for example "NO=123" for a
    // key field NO. The text must match the stored one exactly.
    if (belge.onayIstekleriSilinir)
        db.exec(QStringLiteral("DELETE FROM KAYITONAY WHERE DOSYA=:DOSYA AND XWHERE=:XWHERE"),
                {{QStringLiteral("DOSYA"), belge.tablo}, {QStringLiteral("XWHERE"), belge.anahtar + u'=' + metin}});
    // The note's code is prefix and number joined, so prefix "X" and number 123 remove the note
    // "X123".
    if (!belge.notOneki.isEmpty())
        db.exec(QStringLiteral("DELETE FROM NOTYAZ WHERE YAZIKODU=:YAZIKODU"),
                {{QStringLiteral("YAZIKODU"), belge.notOneki + metin}});
    if (!belge.silmeLogu.isEmpty())
        u4LogBilgiEkle(belge.silmeLogu, QStringLiteral("D"), QStringLiteral("OLD") + belge.anahtar + u'=' + metin, QString(),
                       silmeBilgisi());
}

// --- Lines kept in memory ------------------------------------------------------------------------

Params TfBelgeFormu::baslikParametreleri(const QString& sql) const
{
    const DataSet* m = dSource.dataSet();
    // A new record counts even while the dataset is otherwise empty, so its values can be used
    // before the first save.
    const bool kayit = m && m->Active() && (!m->IsEmpty() || m->State() == DataSetState::Insert);
    Params p;
    for (const QString& ad : parametreAdlari(sql)) {
        // Every name in the statement gets an entry; without a record or a matching field it is
        // null, so no parameter is left unbound.
        const Field* f = kayit ? m->FindField(ad) : nullptr;
        p.emplace_back(ad, f ? f->value() : QVariant());
    }
    return p;
}

void TfBelgeFormu::bellekSatirlariniOku(const BellekSatirlari& s)
{
    // The flag is on during the fill, so handlers that test it can tell loading from typing; it is
    // restored on an exception too.
    QScopedValueRollback yukleniyor(s.yukleniyor, true);
    Query q(Baglanti ? *Baglanti : dbDeri().connection(), s.okuma);
    q.bind(baslikParametreleri(s.okuma));
    q.exec();
    bellekTablosunuDoldur(s.veri, q);
}

void TfBelgeFormu::bellekSatirlariniYaz(const BellekSatirlari& s)
{
    QScopedValueRollback yaziliyor(s.yukleniyor, true);
    // Posted before the stored rows are deleted, so the line in hand is among those written back
    // and a refused post leaves the old rows in place.
    bekleyenSatiriKaydet(s.veri);
    bellekSatirlariniSil(s);
    for (const QVariantMap& satir : bellekSatirlari(s.veri)) s.yaz(satir);
}

// The delete statement finds its document through the header's values, so the header must still
// stand on that document.
void TfBelgeFormu::bellekSatirlariniSil(const BellekSatirlari& s)
{
    (Baglanti ? *Baglanti : dbDeri().connection()).exec(s.silme, baslikParametreleri(s.silme));
}

// The reader registered here also serves cancel and delete. A header height of 0 leaves the
// splitter alone.
void TfBelgeFormu::satirlarYenilenir(std::function<void()> oku, int baslikBoyu)
{
    belge.satirlariOku = std::move(oku);
    m_satirlarSayfadaOkunur = true;
    m_satirBaslikBoyu = baslikBoyu;
}

void TfBelgeFormu::satirKodListesi(DataGrid& liste, DataSet& satirlar, const QString& alan, const ListeAcIstegi& istek)
{
    // Grid and dataset are captured by reference and must outlive the button.
    liste.setColumnButton(alan, [&liste, &satirlar, alan, istek] {
        if (!liste.model()->Editable) return;
        Field& f = satirlar.FieldByName(alan);
        // A copy for each click, so the start text of one line does not carry over to the next.
        ListeAcIstegi i = istek;
        i.StartText = f.asString();
        QString sonuc;
        u4listAcBaglanti(i, dbDeri().connection(), sonuc);
        // Cancelling, or picking the code already there, neither starts an edit nor fires the
        // field's change handler.
        if (sonuc.isEmpty() || sonuc == i.StartText) return;
        if (satirlar.State() == DataSetState::Browse) satirlar.Edit();
        f.setValue(sonuc);
    });
}

void TfBelgeFormu::TabSheet1Show()
{
    TfBaseFormDBMD::TabSheet1Show();
    if (!m_satirlarSayfadaOkunur || !belge.satirlariOku) return;
    const DataSet* m = dSource.dataSet();
    // Not during an insert: reading from the database would replace lines entered but not yet
    // saved.
    if (!YeniKayitModu && m && m->Active() && m->State() != DataSetState::Insert) belge.satirlariOku();
    if (m_satirBaslikBoyu > 0)
        Splitter1->setSizes({m_satirBaslikBoyu, std::max(1, Splitter1->height() - m_satirBaslikBoyu)});
}

void TfBelgeFormu::DBGrid1DblClick()
{
    TfBaseFormDBMD::DBGrid1DblClick();
    if (m_satirlarSayfadaOkunur && belge.satirlariOku && dSource.dataSet()->State() != DataSetState::Insert)
        belge.satirlariOku();
}

// --- The document's entries first ------------------------------------------------------------

void TfBelgeFormu::islemleriOneEkle(const QList<Islem>& islemler)
{
    // New entries can only be appended, so the earlier ones are taken out and put back behind
    // them: A, B plus X becomes X, A, B. removeAction() does not delete the actions, so pointers
    // to them stay valid.
    const QList<QAction*> onceki = ppMenu->actions();
    islemleriEkle(islemler);
    for (QAction* a : onceki) ppMenu->removeAction(a);
    ppMenu->addActions(onceki);
}

// --- A line code's column button; the lines' source let go ------------------------------------

SatirKaynagiBirakilir::~SatirKaynagiBirakilir()
{
    // Detaches the source so it does not keep pointing at a destroyed dataset. Members are
    // destroyed in reverse order, so declare this guard after the dataset; the source must outlive
    // the guard.
    m_kaynak.setDataSet(nullptr);
}

void TfBelgeFormu::satirKoduDugmesi(DataGrid& liste, DataSet& satirlar, const QString& alan, const QString& tablo,
                                    std::function<QString()> mod)
{
    // `mod` is asked at each click, so it can follow the header's present state. A grid that is
    // not editable ignores the button.
    liste.setColumnButton(alan, [&liste, &satirlar, alan, tablo, mod = std::move(mod)] {
        if (liste.model()->Editable) satirKoduSec(satirlar, alan, tablo, QString(), mod ? mod() : QString());
    });
}

// --- Lines kept in memory written as rows ----------------------------------------------------

std::function<void(const QVariantMap&)> TfBelgeFormu::satirEkler(SatirEklemesi e)
{
    // The column order need not match the order in which values are added later, because the
    // parameters are bound by name.
    QStringList sutunlar;
    if (!e.sayac.isEmpty()) sutunlar << e.refAlan;
    for (const QList<const char*>* l : {&e.baslikAlanlari, &e.alanlar, &e.metinler, &e.tamSayilar})
        for (const char* a : *l) sutunlar << QLatin1String(a);
    // Columns A and B give "(A,B) values (:A,:B)"; the separator supplies each colon but the
    // first. Built before `e` is moved into the handler.
    const QString sql = QStringLiteral("insert into %1 (%2) values (:%3)")
                            .arg(e.tablo, sutunlar.join(u','), sutunlar.join(QStringLiteral(",:")));
    return [this, e = std::move(e), sql](const QVariantMap& satir) {
        Database& db = Baglanti ? *Baglanti : dbDeri().connection();
        // Works on a copy, so `donustur` may change values without touching the caller's row.
        QVariantMap s = satir;
        if (e.donustur) e.donustur(s);
        Params p;
        // One number is drawn per row, and none when the table has no counter declared.
        if (!e.sayac.isEmpty()) p.emplace_back(e.refAlan, u4NumaraAlBag(e.sayac, e.tablo, e.refAlan, db));
        for (const char* a : e.baslikAlanlari)
            p.emplace_back(QLatin1String(a), master().FieldByName(QLatin1String(a)).value());
        // The three lists differ in how a value is written: as it is, as text, or as a whole
        // number. A column the row lacks goes out as null from the first list and as empty text
        // from the second.
        for (const char* a : e.alanlar) p.emplace_back(QLatin1String(a), s.value(QLatin1String(a)));
        for (const char* a : e.metinler) p.emplace_back(QLatin1String(a), s.value(QLatin1String(a)).toString());
        for (const char* a : e.tamSayilar) p.emplace_back(QLatin1String(a), tamSayi(s.value(QLatin1String(a))));
        db.exec(sql, p);
    };
}

std::vector<QVariantMap> TfBelgeFormu::girilenSatirlar(const BellekSatirlari& s)
{
    // Posting first makes a line still being typed count, so a document with just that line is not
    // refused as empty.
    bekleyenSatiriKaydet(s.veri, s.yukleniyor);
    hareketGirilmeli(s.veri);
    return bellekSatirlari(s.veri);
}

void TfBelgeFormu::cxSatirSekli(DataGrid& liste, const QString& kod, bool bosuDa)
{
    GridDef sekil;
    QString baslik, sahalar;
    u4cxListeSahaYapBag(&sekil, nullptr, kod, baslik, sahalar, Baglanti ? *Baglanti : dbDeri().connection());
    // With `bosuDa` a definition without columns is applied as well, where satirSekli() would keep
    // the old columns.
    if (bosuDa || !sekil.columns.isEmpty()) liste.setGridDef(sekil);
}

// --- Lines written in bulk, lines required ----------------------------------------------------

void TfBelgeFormu::hareketGirilmeli(const DataSet& satirlar)
{
    // A closed dataset is treated like an empty one.
    if (!satirlar.Active() || satirlar.IsEmpty()) reddet(QStringLiteral("Hareket girilmemiş"));
}

void TfBelgeFormu::satirlariTopluYaz(DataSet& satirlar, const SatirYazimi& y)
{
    Database& db = Baglanti ? *Baglanti : dbDeri().connection();
    const int n = satirlar.RecordCount();
    // Without lines no number is drawn, and the delete below still clears the stored rows.
    const double ilk = n > 0 ? drawNumbers(y.sayac, y.tablo, y.refAlan, n, db) : 0;
    db.exec(QStringLiteral("delete from ") + y.tablo + QStringLiteral(" where ") + y.anahtar + QStringLiteral("=:") +
                y.anahtar,
            {{y.anahtar, y.no}});
    satirlariYaz(db, readTableDef(db, y.tablo), satirlar, y.refAlan, ilk);
    // Holds back the guarded change handlers while the new numbers are put into the lines.
    QScopedValueRollback isleniyor(SatirIsleniyor, true);
    const KontrollerKapali kapali(satirlar);
    Field& ref = satirlar.FieldByName(y.refAlan);
    for (int r = 1; r <= n; ++r) {
        satirlar.setRecNo(r);
        satirlar.Edit();
        // Record numbers start at 1, hence the minus one: with a block from 501, record 1 gets 501
        // and record 3 gets 503. The lines on screen thus carry the numbers of the block drawn for
        // the save.
        ref.setValue(ilk + r - 1);
        satirlar.Post();
    }
    // The walk moved the current record, so the cursor is left on the first line, not where the
    // user had it.
    satirlar.First();
}

// --- A code within a condition, the current line -------------------------------------------------

bool TfBelgeFormu::kodVarMi(const QString& tablo, const QString& alan, const QString& kod, const QString& kosul,
                          const QString& kosulDegeri)
{
    // A blank code is accepted without asking the database; the condition and its value narrow the
    // search for others.
    return kod.trimmed().isEmpty() || kodListede(tablo, alan, kosul, kosulDegeri, kod);
}

// These line accessors work on the current line and need a detail dataset; detail() is not tested
// for null here.
QString TfBelgeFormu::satirMetni(const char* alan) const
{
    return detail()->FieldByName(QLatin1String(alan)).asString();
}

double TfBelgeFormu::satirSayiDegeri(const char* alan) const
{
    return detail()->FieldByName(QLatin1String(alan)).asFloat();
}

// As with the header, the line must already be in edit or insert mode.
void TfBelgeFormu::satirDegeri(const char* alan, const QVariant& deger)
{
    detail()->FieldByName(QLatin1String(alan)).setValue(deger);
}

} // namespace vx
