/*
 * Edits a training as a master row with two lists that are kept differently: participants are a
 * detail table declared to the base class, while topics sit in an in-memory data set that is read,
 * written and deleted through m_konular. EgitimTipi, set while the form is opened, decides the
 * caption, the participant columns and the kind stored in a new record. MasterShow connects the
 * data first and sets m_ready near its end; the state and tab handlers hold back part of their
 * work until then. Posting checks the record, demands a participant and then writes the topics,
 * and cancelling rereads them.
 */
#include "organiser/egitimk.h"

#include "core/raporyazdir.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/bellektablosu.h"
#include "framework/datagrid.h"
#include "framework/dokyonet.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4listac.h"

#include <QAction>
#include <QHBoxLayout>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kFISNO = QStringLiteral("FISNO");

// Only the code is bound as a parameter; table and field are joined into the SQL text as they
// stand, so callers must pass fixed names and no typed text.
bool kodVar(Database& db, const QString& table, const QString& field, const QString& kod)
{
    return db.scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + field
                         + QStringLiteral("=:KOD"),
                     {{QStringLiteral("KOD"), kod}})
               .toInt()
           > 0;
}

} // namespace

QString egitimkBaslik(const QString& EgitimTipi)
{
    return EgitimTipi == QLatin1String("P") ? QStringLiteral("Personel Eğitimleri") : QStringLiteral("Katılımcı Eğitimleri");
}

const FormDeclaration& Tfegitimk::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfegitimk"),
                                   .table = QStringLiteral("EGITIMK"),
                                   .module = QStringLiteral("M_EGITIMPERS"),
                                   .screen = QStringLiteral("1111"),
                                   .caption = QStringLiteral("Personel Eğitimleri"),
                                   .queryFirst = true};
    return d;
}

Tfegitimk::Tfegitimk(QWidget* parent)
    : Tfmastdet2i(parent), egitimk(nullptr, QStringLiteral("EGITIMK")), egitimkh(nullptr, QStringLiteral("EGITIMKH")),
      m_konular{egitimkn, QStringLiteral("Select * from EGITIMKN where FISNO=:FISNO order by REFNO"),
                QStringLiteral("delete from EGITIMKN where FISNO=:FISNO"),
                satirEkler({.tablo = QStringLiteral("EGITIMKN"), .baslikAlanlari = {"FISNO"}, .alanlar = {"REFNO", "KONU"}}),
                KonuYukleniyor}
{
    applyDeclaration(*this, declaration());
    useLiveMaster(egitimk);
    declareDetail(egitimkh);
    belge.tablolar = {{&egitimkh, "EGITIMKH", {"FISNO", "REFNO"}},
                      {&egitimk, "EGITIMK", {"FISNO", "REFNO"}},
                      {&egitimkn, "EGITIMKN", {}, false}};
    egitimkh.OrderBy = QStringLiteral("REFNO");
    // The connection is looked up when a row is added, not captured now: the table is constructed
    // with a null connection and gets one later.
    egitimkh.OnNewRecord = [this](DataSet&) {
        egitimkh.FieldByName(QStringLiteral("REFNO"))
            .setValue(u4NumaraAlBag(QStringLiteral("EGITIMKHREFNO"), QStringLiteral("EGITIMKH"),
                                    QStringLiteral("REFNO"), *egitimk.Connection));
    };
    egitimkn.OnNewRecord = [this](DataSet&) {
        // Loaded rows bring their own REFNO. Without this return, loading would draw a fresh
        // number for each stored topic.
        if (KonuYukleniyor) return;
        egitimkn.FieldByName(QStringLiteral("REFNO"))
            .setValue(u4NumaraAlBag(QStringLiteral("EGITIMKNREFNO"), QStringLiteral("EGITIMKN"),
                                    QStringLiteral("REFNO"), *egitimk.Connection));
        egitimkn.FieldByName(kFISNO).setValue(egitimk.FieldByName(kFISNO).value());
    };

    // The topics: a grid and its own "Satır iptal".
    tsKonular = addEntryPage("tsKonular", "Eğitim Konuları");
    auto* kl = new QHBoxLayout(tsKonular);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->setSpacing(0);
    auto* strip = new QWidget(tsKonular);
    strip->setFixedWidth(31);
    auto* sl = new QVBoxLayout(strip);
    sl->setContentsMargins(2, 2, 2, 2);
    KonuSatirIptal = new QToolButton(strip);
    KonuSatirIptal->setObjectName(QStringLiteral("KonuSatirIptal"));
    KonuSatirIptal->setToolTip(QStringLiteral("Satır iptal"));
    KonuSatirIptal->setText(QStringLiteral("X"));
    KonuSatirIptal->setEnabled(false);
    sl->addWidget(KonuSatirIptal);
    sl->addStretch();
    kl->addWidget(strip);
    cxGrid2 = new DataGrid(tsKonular);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    kl->addWidget(cxGrid2, 1);
    connect(KonuSatirIptal, &QToolButton::clicked, this, guarded([this] { KonuSatirIptalClick(); }));

    tsDokYonet = addEntryPage("tsDokYonet", "Döküman Yönetimi");
    DokYonet1 = dokumanPaneli(tsDokYonet, egitimk, kFISNO, QStringLiteral("EGITIMNO"));
}

// The members of this class are destroyed before the QWidget base deletes the child widgets. Grid
// and data source are therefore unbound first, or they would still point at data sets that are
// gone.
Tfegitimk::~Tfegitimk()
{
    cxGrid2->setDataSet(nullptr);
    dSourceh.setDataSet(nullptr);
}

void Tfegitimk::MasterShow()
{
    Database& db = verileriBagla();
    if (!egitimkn.Active()) {
        egitimkn.FieldByName(QStringLiteral("KONU")).DisplayLabel = QStringLiteral("Konu");
        egitimkn.Open();
    }
    // A new number means other topics. When dSetNewRecord sets FISNO, this replaces the former
    // training's topics in memory with those stored under the new number.
    egitimk.FieldByName(kFISNO).OnChange = [this](Field&) { egitimkonurefresh(); };
    katilimciKodu(QStringLiteral("PKODU"), QStringLiteral("PERS"), QStringLiteral("ADSOYAD"));
    katilimciKodu(QStringLiteral("KODU"), QStringLiteral("KART"), QStringLiteral("FIRMA"));

    Tfmastdet2i::MasterShow();

    // The participants' columns by kind; the code columns shown open their lookup.
    GridDef kolonlar;
    QString baslik, alanlar;
    // The kind completes the name of the column list: "P" reads L_EGITIMKH_P and "K" reads
    // L_EGITIMKH_K. If no columns come back, the grid keeps the definition it has.
    u4cxListeSahaYapBag(&kolonlar, nullptr, QStringLiteral("L_EGITIMKH_") + EgitimTipi, baslik, alanlar, db);
    if (!kolonlar.columns.isEmpty()) cxGrid1->setGridDef(kolonlar);
    cxGrid1->setLookupOpener(listColumnLookup);
    for (const GridColumnDef& c : kolonlar.columns) {
        if (c.fieldName.compare(QLatin1String("PKODU"), Qt::CaseInsensitive) == 0)
            cxGrid1->setColumnLookup(QStringLiteral("PKODU"), QStringLiteral("PERS"), QStringLiteral("PKODU"));
        else if (c.fieldName.compare(QLatin1String("KODU"), Qt::CaseInsensitive) == 0)
            cxGrid1->setColumnLookup(QStringLiteral("KODU"), QStringLiteral("KART"), QStringLiteral("KODU"));
    }
    cxGrid2->setDataSet(&egitimkn);
    cxSatirSekli(*cxGrid2, QStringLiteral("L_EGITIMKN"));
    // Read-only until dSourceStateChange finds the training being edited.
    cxGrid2->setEditable(false);

    EgitimKatilimFormu1 = addOperation(ppMenu, "Eğitim Katılım  Formu", QKeySequence(), [this] { EgitimKatilimFormu1Click(); });
    EgitimKatilimFormu1->setObjectName(QStringLiteral("EgitimKatilimFormu1"));

    setWindowTitle(egitimkBaslik(EgitimTipi));
    pnlArzGirisZemin->setMinimumHeight(210);
    // The upper part gets 210 and the lower part the rest: a height of 600 gives 390. At a height
    // of 150 the rest would be -60, so max() makes it 1.
    Splitter1->setSizes({210, std::max(1, Splitter1->height() - 210)});
    // State changes up to this point left the topic grid and its button alone, so the calls below
    // load the topics and set both controls for the current state.
    m_ready = true;
    egitimkonurefresh();
    dSourceStateChange();
}

void Tfegitimk::TabSheet1Show()
{
    Tfmastdet2i::TabSheet1Show();
    // During an insert the topics typed so far exist only in memory, and rereading the table would
    // lose them.
    if (egitimk.State() != DataSetState::Insert) egitimkonurefresh();
    if (m_ready && egitimk.Active()) DokYonet1->Yenile();
}

// Rereads the topics of the current FISNO, dropping what the memory set held. It does nothing
// while that set is closed or the master has no connection, so handlers may call it early.
void Tfegitimk::egitimkonurefresh()
{
    if (egitimkn.Active() && egitimk.Connection) bellekSatirlariniOku(m_konular);
}

void Tfegitimk::KonuSatirIptalClick()
{
    if (!KonuSatirIptal->isEnabled() || !egitimkn.Active() || egitimkn.IsEmpty()) return;
    // The row leaves the memory set only; the stored topics follow when dSetBeforePost writes the
    // list.
    egitimkn.Delete();
}

// Attaches two handlers to a participant's code field: one accepts or refuses the code, the other
// fills in the name. They capture the names by value because they run long after this call has
// returned.
void Tfegitimk::katilimciKodu(const QString& alan, const QString& tablo, const QString& ad)
{
    Field& f = egitimkh.FieldByName(alan);
    // A card made at the question counts; otherwise the change is refused.
    f.OnValidate = [this, alan, tablo](Field& x) {
        const QString kod = x.asString();
        // An empty code passes unasked, so a participant's code can be cleared. The direct count
        // runs only when kodListede has answered no.
        if (!kod.isEmpty() && !kodListede(tablo, alan, QString(), QString(), kod)
            && !kodVar(*egitimk.Connection, tablo, alan, kod))
            Abort();
    };
    f.OnChange = [this, alan, tablo, ad](Field& x) {
        // For PKODU this reads ADSOYAD from PERS, for KODU it reads FIRMA from KART. A null result
        // turns into empty text, so the old name does not stay beside a code that has none.
        const QVariant v =
            egitimk.Connection->scalar(QStringLiteral("select %1 from %2 where %3=:KOD").arg(ad, tablo, alan),
                                       {{QStringLiteral("KOD"), x.asString()}});
        egitimkh.FieldByName(QStringLiteral("ADSOYAD")).setValue(v.toString());
    };
}

void Tfegitimk::dSetNewRecord()
{
    Tfmastdet2i::dSetNewRecord();
    egitimk.FieldByName(kFISNO).setValue(
        u4NumaraAlBag(QStringLiteral("EGITIMKFISNO"), QStringLiteral("EGITIMK"), kFISNO, *egitimk.Connection));
    // The stored kind is what the menu's fixed condition filters on; a record without it would be
    // counted as "P".
    egitimk.FieldByName(QStringLiteral("EGITIMTIP")).setValue(EgitimTipi);
}

void Tfegitimk::dSetBeforePost()
{
    Tfmastdet2i::dSetBeforePost();
    if (!u4DonemKontrol(egitimk.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    u4BosAlanKontrol(egitimk);
    egitimkh.UpdateRecord();
    // A participant still being typed is posted before the list is tested, so that a single
    // unposted row counts and is not refused as an empty list.
    if (duzenleniyor(egitimkh)) egitimkh.Post();
    if (!egitimkh.Active() || egitimkh.IsEmpty()) reddet(QStringLiteral("Hareket girilmemiş"));
    // Written last, after the checks above: an Abort or a refusal there leaves the stored topics
    // untouched.
    bellekSatirlariniYaz(m_konular);
    // The participants' pending changes follow in the base's after-post, in this transaction.
}

void Tfegitimk::dSetAfterCancel()
{
    Tfmastdet2i::dSetAfterCancel();
    // Topics added or removed during the edit are in memory only, and the base's cancel does not
    // cover them; rereading brings back the stored list.
    egitimkonurefresh();
}

void Tfegitimk::dSetBeforeDelete()
{
    Tfmastdet2i::dSetBeforeDelete();
    // The participants go with the declared detail; the linked documents stay.
    bellekSatirlariniSil(m_konular);
}

void Tfegitimk::dSourceStateChange()
{
    Tfmastdet2i::dSourceStateChange();
    const bool edit = duzenleniyor(egitimk);
    // The base has handled the change by now; only the topic controls wait for MasterShow, which
    // calls this method again once m_ready is set.
    if (!m_ready) return;
    cxGrid2->setEditable(edit);
    KonuSatirIptal->setEnabled(edit);
}

void Tfegitimk::EgitimKatilimFormu1Click()
{
    if (!egitimk.Active() || egitimk.IsEmpty()) return;
    if (egitimkh.Active()) egitimkh.First();
    if (egitimkn.Active()) egitimkn.First();
    // The firm record, for the logo and the firm's name.
    TableDataSet& logo = dbDeri().servis();
    if (!logo.Active()) logo.Open();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Eğitim Katılım  Formu");
    r.DizaynKodu = QStringLiteral("egitimkatilimformu");
    // The request carries the addresses of the form's own data sets, not copies, so they must live
    // as long as the report reads them.
    r.Veriler = {{QStringLiteral("egitimk"), &egitimk},
                 {QStringLiteral("egitimkh"), &egitimkh},
                 {QStringLiteral("egitimkn"), &egitimkn},
                 {QStringLiteral("logo"), &logo}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

Tfegitimk* egitimkAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& EgitimTipi,
                     const QString&)
{
    // A copy, because declaration() returns one shared object whose caption must not change with
    // the kind opened last.
    FormDeclaration d = Tfegitimk::declaration();
    d.caption = egitimkBaslik(EgitimTipi);
    // The kind has to be set before MasterShow runs, since the column list and the window title
    // are chosen there.
    return openForm<Tfegitimk>(d, {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre},
                               [&](Tfegitimk& f) { f.EgitimTipi = EgitimTipi; });
}

void declareEgitimk()
{
    // The menu's trainings of staff ("P") and of participants ("K"), through the query-filter screen.
    FormDeclaration d = Tfegitimk::declaration();
    d.menuOpenings = {
        kindThroughQuery(QStringLiteral("2602"), QStringLiteral("M_EGITIMPERS"), QStringLiteral("P")),
        kindThroughQuery(QStringLiteral("2603"), QStringLiteral("M_EGITIMKATILIMCI"), QStringLiteral("K"))};
    declareForm(DeclaredForm{d, [](const FormOptions& o) -> QWidget* {
                                 if (o.tur.isEmpty()) return openForm<Tfegitimk>(o);
                                 // Records without a kind count as staff trainings: "P" gives
                                 // COALESCE(EGITIMTIP,'P')='P', which a null EGITIMTIP meets,
                                 // while "K" leaves such records out.
                                 return egitimkAc(o.sorgu, o.yeni,
                                                  QStringLiteral("COALESCE(EGITIMTIP,'P')='%1' ").arg(o.tur), o.tur);
                             }});
}

} // namespace vx
