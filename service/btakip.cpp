/*
 * Edits maintenance and rental contracts: a header row (btakipm), its planned visits (btakiph) and
 * the systems it covers (tmpSistem), which are held in memory until the contract is saved.
 * MasterShow prepares the tables and grids, and Detay_Refresh then reloads the details whenever
 * the contract on screen changes. On saving, saveQuestions checks everything first, dSetBeforePost
 * writes the covered systems and stamps the contract number on the visits, and dSetAfterPost
 * brings the customers' systems up to date. SistemYukleniyor silences the covered systems' events
 * while rows are loaded, and m_sistemDegisti remembers the user's own changes to them. The kind in
 * Tur, set by the open routine, decides between maintenance and rental.
 */
#include "service/btakip.h"

#include "accounts/sublist.h"
#include "core/raporyazdir.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4takip.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/bellektablosu.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/formregistry.h"
#include "framework/ilksutun.h"
#include "framework/dokyonet.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4listac.h"
#include "orders/belgecikti.h"
#include "reporting/modalform.h"
#include "service/arz_b.h"
#include "service/btakipoto.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>


namespace vx {

namespace {

const QString kBTAKIPMNO = QStringLiteral("BTAKIPMNO");
const QString kSISNO = QStringLiteral("SISNO");
const QString kKODU = QStringLiteral("KODU");
const QString kDOVKOD = QStringLiteral("DOVKOD");
const QString kBAKTAR = QStringLiteral("BAKTAR");

// The columns of the system card shown beside a covered system.
const char* const kKartSutunlari[] = {"MARKA", "MOD", "SERINO"};

QString sayi(double v)
{
    // Fixed notation with no decimals, because the default format would turn 1234567 into
    // 1.23457e+06, which is useless in a filter or a document number.
    return QString::number(v, 'f', 0);
}

// A column painted in the required-field colour.
class ZorunluSutun : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        // The base call fills the option from the model, background included, so the theme colour
        // has to be set after it to win.
        QStyledItemDelegate::initStyleOption(o, i);
        o->backgroundBrush = colorOfRef(session().TemaRenkleri.NOTNULLFIELD);
    }
};

// The date of a date field as a day (none when empty).
QDate gun(const QVariant& v)
{
    // The time of day is dropped so that dates compare by whole days; an empty field gives an
    // invalid QDate, which callers must test with isValid.
    return v.isNull() ? QDate() : v.toDateTime().date();
}

} // namespace

const FormDeclaration& Tfbtakip::declaration()
{
    // Built once on the first call and shared by reference from then on; sozlesmeAc takes a copy
    // when it needs another caption.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfbtakip"),
                                   .table = QStringLiteral("BTAKIPM"),
                                   .module = QStringLiteral("M_SRV_BTAKIP"),
                                   .screen = QStringLiteral("0900"),
                                   .caption = QStringLiteral("Bakım Sözleşmeleri"),
                                   .returnField = kBTAKIPMNO,
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("021201")}};
    return d;
}

// The tables start with no database; MasterShow obtains one through verileriBagla before it opens
// or reads anything. The callbacks given to cikti capture this, so the customer code and contract
// number are read when an output runs, not now.
Tfbtakip::Tfbtakip(QWidget* parent)
    : Tfmastdet2(parent), btakipm(nullptr, QStringLiteral("BTAKIPM")), btakiph(nullptr, QStringLiteral("BTAKIPH")),
      m_kart(nullptr), m_doviz(nullptr, QStringLiteral("select DOVKOD,DOVADI from DOVIZ")), m_cari(nullptr),
      m_kayitli(nullptr, QStringLiteral("select * from BTAKIPM where BTAKIPMNO=:BTAKIPMNO")),
      // The card's columns by name beside the covered system's own; the system numbers sort
      // without case by their column's collation. Written anew, each with a new number.
      m_sistemler{tmpSistem,
                  QStringLiteral("select A.*,T.MARKA,T.MOD,T.SERINO "
                                 "from BTAKIPMGH A "
                                 "LEFT OUTER JOIN TEKNIKT T ON T.KODU=:KODU and T.SISNO=A.SISNO "
                                 "where BTAKIPMNO=:BTAKIPMNO order by A.SISNO, A.BTAKIPMGHNO"),
                  QStringLiteral("DELETE FROM BTAKIPMGH WHERE BTAKIPMNO=:BTAKIPMNO"),
                  satirEkler({.tablo = QStringLiteral("BTAKIPMGH"),
                              .baslikAlanlari = {"BTAKIPMNO", "KODU"},
                              .alanlar = {"SISNO", "ACIKLAMA", "TUTAR", "DOVKOD", "DOVKUR", "TUTARTL"},
                              .sayac = QStringLiteral("BTAKIPMGHNO"),
                              .refAlan = QStringLiteral("BTAKIPMGHNO")}),
                  SistemYukleniyor},
      // The outputs hand over the contract as stored and the whole account card.
      cikti(*this, {.motor = &raporCiktiMotoru(),
                    .baslik = &btakipm,
                    .satirlar = &btakiph,
                    .kart = &m_cari,
                    .dosyaAdi = [this] { return kodu(); },
                    .no = [this] { return QVariant(sozlesmeNo()); },
                    .sahipVerileri = {{QStringLiteral("BTAKIPM"), &m_kayitli}, {QStringLiteral("KART"), &m_cari}},
                    .rapNo = QStringLiteral("01"),
                    .koduKirpilir = true,
                    .kayitliBaslik = [this](CiktiTuru t) {
                        // A null result from kayitliSozlesme means there is no stored contract to
                        // print. The two texts differ only in the final full stop.
                        return kayitliSozlesme(t == CiktiTuru::Word ? QStringLiteral("Önce kaydetmelisiniz")
                                                                   : QStringLiteral("Önce kaydetmelisiniz."));
                    }})
{
    takeDeclaration(declaration());
    useLiveMaster(btakipm);
    // The contract's number is whole; the screen gives every number edit the amount decimals.
    belge.tamSayiEditleri = {"BTAKIPMNO"};
    belge.tablolar = {{&btakipm, "BTAKIPM", {"BTAKIPMNO"}},
                      {&btakiph, "BTAKIPH", {"BTAKIPHNO", "BTAKIPMNO", "AFIS"}},
                      {&m_kayitli, "BTAKIPM", {"BTAKIPMNO"}}};
    belge.sorgular = {{&m_doviz, {}, false}, {&m_cari, QStringLiteral("select * from KART where KODU=:KODU"), false}};
    belge.aramalar = {{&m_kart, QStringLiteral("select KODU,FIRMA,EMAIL from KART where KODU=:KODU")}};
    belge.adlar = {{"FIRMA", "Firma", 150, "KODU", &m_kart, "KODU", "FIRMA"},
                   {"DOVADI", "P.B.", 30, "DOVKOD", &m_doviz, "DOVKOD", "DOVADI"}};
    // The header and the visit lines get fixed heights here, while the covered systems have a page
    // of their own made in buildPages.
    belge.baslikBoyu = 250;
    belge.satirBoyu = 260;
    declareDetail(btakiph);
    btakiph.OrderBy = QStringLiteral("BAKTAR,BTAKIPHNO");
    btakiph.BeforeInsert = [this](DataSet&) { ilkSutunaGit(*DBGrid2, btakiph); };
    btakiph.OnNewRecord = [this](DataSet& d) {
        // A visit gets its number as soon as the row is created, over the contract's own
        // connection. The contract number on the row is settled later, in dSetBeforePost.
        d.FieldByName(QStringLiteral("BTAKIPHNO"))
            .setValue(u4NumaraAlBag(QStringLiteral("BTAKIPHNO"), QStringLiteral("BTAKIPH"), QStringLiteral("BTAKIPHNO"),
                                    *btakipm.Connection));
    };
    // A visit with a required field left blank is stopped when its row is posted, before the
    // checks in saveQuestions look at it.
    btakiph.BeforePost = [](DataSet& d) { u4BosAlanKontrol(d); };
    tmpSistem.OnNewRecord = [this](DataSet& d) {
        // Rows read from the database bring their own currency; only a row added by the user
        // starts with the first currency of the session.
        if (SistemYukleniyor) return;
        d.FieldByName(kDOVKOD).setValue(session().DovizKodlari[0]);
    };
    const auto degisti = [this](DataSet&) {
        // Posts and deletes made while loading are not changes by the user, so they must not make
        // the contract look unsaved.
        if (!SistemYukleniyor) m_sistemDegisti = true;
    };
    tmpSistem.AfterPost = degisti;
    tmpSistem.AfterDelete = degisti;
    tmpSistem.AfterScroll = [this](DataSet& d) {
        // SisNo follows the current row of the grid. Loading moves the cursor too, so it is
        // skipped here and Sistem_Refresh sets SisNo once at the end.
        if (!SistemYukleniyor && d.Active()) SisNo = d.FieldByName(kSISNO).asString();
    };
    buildPages();
    buildMenu();
}

Tfbtakip::~Tfbtakip()
{
    // Members such as btakiph are destroyed after this body but before the base class deletes the
    // child widgets, so the views must let go of the tables first or they would point at destroyed
    // ones.
    dSourceh.setDataSet(nullptr);
    if (DBGrid3) DBGrid3->setDataSet(nullptr);
}

QString Tfbtakip::kodu() const
{
    // Trimmed because the code is used as a query parameter and compared with other codes. Empty
    // when the contract table is closed or no customer is entered, so callers test for an empty
    // string.
    return btakipm.Active() ? btakipm.FieldByName(kKODU).asString().trimmed() : QString();
}

double Tfbtakip::sozlesmeNo() const
{
    // Returns 0 when the table is closed, so 0 stands for no contract.
    return btakipm.Active() ? btakipm.FieldByName(kBTAKIPMNO).asFloat() : 0;
}

void Tfbtakip::buildPages()
{
    TabKapsam = addEntryPage("TabKapsam", "Sözleşme Kapsamı");
    auto* kl = new QVBoxLayout(TabKapsam);
    kl->setContentsMargins(0, 0, 0, 0);
    DBGrid3 = new DataGrid(TabKapsam);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    kl->addWidget(DBGrid3);
    // Lets eventFilter see key presses before the grid's view does, which is how Ctrl+Delete
    // reaches SistemSil.
    DBGrid3->view()->installEventFilter(this);

    TabAktivite = addEntryPage("TabAktivite", "Aktivite");
    auto* al = new QVBoxLayout(TabAktivite);
    al->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    sbAktiviteEkle = new QToolButton(TabAktivite);
    sbAktiviteEkle->setObjectName(QStringLiteral("sbAktiviteEkle"));
    sbAktiviteEkle->setText(QStringLiteral("Yeni Aktivite"));
    sbAktiviteEkle->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(sbAktiviteEkle);
    bar->addStretch(1);
    al->addLayout(bar);
    auto* liste = new QWidget(TabAktivite);
    al->addWidget(liste, 1);
    // The activity list lives in a plain widget that takes all the space left under the button
    // bar; its columns are set in MasterShow and its rows in Aktivite_Refresh.
    gorusmeler = std::make_unique<SubList>(liste, "DBGrid4");
    gorusmeler->onOpen(guarded([this] { DBGrid4DblClick(); }));
    connect(sbAktiviteEkle, &QToolButton::clicked, this, guarded([this] { sbAktiviteEkleClick(); }));

    TabDokYonet = addEntryPage("TabDokYonet", "Döküman Yönetimi");
    DokYonet1 = dokumanPaneli(TabDokYonet, btakipm, QStringLiteral("BTAKIPMNO;KODU"), QStringLiteral("BTAKIPMNO;KODU"));
    // The outputs were set up in the constructor's initialiser list, before this panel existed, so
    // it is handed over here.
    cikti.tanim.dokumanlar = DokYonet1;

    // Both pages are made for every contract kind; MasterShow shows them for rentals and hides
    // them otherwise.
    TabKopya = addEntryPage("TabKopya", "Kopya Adet/Fiyat");
    TabAksesuar = addEntryPage("TabAksesuar", "Aksesuar");
}

void Tfbtakip::buildMenu()
{
    // Turns a member function pointer into a callable bound to this form, so that the handlers can
    // stand in one list with the ready-made actions of cikti.
    const auto git = [this](void (Tfbtakip::*h)()) { return [this, h] { (this->*h)(); }; };
    const QString sozlesme = QStringLiteral("F_BAK1");
    islemleriEkle(
        {{&SozlYazdir1, "SozlYazdir1", "Sözl.Yazdır", QKeySequence(Qt::Key_F4), cikti.yazdir(sozlesme)},
         {&SozlDizayn1, "SozlDizayn1", "Sözl.Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4), cikti.formDizayn(sozlesme)},
         {},
         {&CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), cikti.cariKart(QStringLiteral("K"))},
         {&Ekstre1, "Ekstre1", "&Ekstre", QKeySequence(Qt::ALT | Qt::Key_F5), git(&Tfbtakip::Ekstre1Click)},
         {},
         {&OtomatikBakim1, "OtomatikBakim1", "Otomatik Bakım Oluştur", QKeySequence(Qt::Key_F7),
          git(&Tfbtakip::OtomatikBakim1Click)},
         {&ServisFisi1, "ServisFisi1", "Servis Fişi", QKeySequence(Qt::Key_F8), git(&Tfbtakip::ServisFisi1Click)},
         {&BakimTakipRaporu1, "BakimTakipRaporu1", "Bakım Takip Raporu", QKeySequence(Qt::Key_F9),
          git(&Tfbtakip::BakimTakipRaporu1Click)},
         {&WordDokumu1, "WordDokumu1", "Word Dökümü", QKeySequence(Qt::Key_F12), cikti.word()},
         {&OdemePlani1, "OdemePlani1", "Ödeme Planı", QKeySequence(Qt::SHIFT | Qt::Key_F9),
          git(&Tfbtakip::OdemePlani1Click)}});
}

void Tfbtakip::MasterShow()
{
    // The database has to be known first, since the covered systems' columns and both list layouts
    // are read through it.
    Database& db = verileriBagla();
    baslikAramalariniKur();
    // The customer's name must follow both a new code typed into the same contract and a move to
    // another contract, hence the two hooks.
    btakipm.FieldByName(kKODU).OnChange = [this](Field&) { baslikAramalariniYenile(); };
    btakipm.AfterScroll = [this](DataSet&) { baslikAramalariniYenile(); };
    sistemTablosunuKur(db);
    try {
        // A missing currency list costs only the names beside the codes, so a failure here must
        // not keep the form from opening.
        m_doviz.Open();
    } catch (...) { // a firm without currencies shows no names
    }
    // Tur has to be set before the form is shown, because the pages and the window title depend on
    // it.
    const bool kiralik = Tur == QLatin1String("K");
    // Cleared before the base class shows the form, so that a Detay_Refresh triggered during that
    // step leaves its mark and the test at the end does not read the details twice.
    m_detayOkundu = false;
    Tfmastdet2::MasterShow();
    if (kiralik) sayfaEkranlari({{TabKopya, "0901"}, {TabAksesuar, "0902"}});
    PageGiris->setTabVisible(PageGiris->indexOf(TabKopya), kiralik);
    PageGiris->setTabVisible(PageGiris->indexOf(TabAksesuar), kiralik);

    sistemIzgarasiniKur(db);
    gorusmeler->setLayout(QStringLiteral("L_GORUSMELER"), db);
    // The first column of the visits gets the required-field colour. A grid without a model or
    // columns is left alone, as there is nothing to paint.
    if (DBGrid2->view()->model() && DBGrid2->view()->model()->columnCount() > 0)
        DBGrid2->view()->setItemDelegateForColumn(0, new ZorunluSutun(DBGrid2));
    yetkiKoduListesi();
    setWindowTitle(kiralik ? QStringLiteral("Kiralık Sözleşmeleri") : QStringLiteral("Bakım Sözleşmeleri"));
    baslikAramalariniYenile();
    // One contract shown alone: its details, unless showing the entry page has read them.
    if (!listTabVisible() && !m_detayOkundu) Detay_Refresh();
}

// The covered systems of the contract, held in memory: a system of the account, its card's
// columns shown beside it.
void Tfbtakip::sistemTablosunuKur(Database& db)
{
    // The fields and events are set up only once; a later MasterShow finds the fields in place and
    // does not add the card's columns a second time.
    if (tmpSistem.fieldCount() == 0) {
        u4AlanlariYapBag(QStringLiteral("BTAKIPMGH"), tmpSistem, db);
        // These come from TEKNIKT through the join in the select of m_sistemler. They are not in
        // its list of written fields, so they are for display only.
        for (const char* c : kKartSutunlari) tmpSistem.addField(QLatin1String(c), u'V', 50);
        for (const char* f : {"BTAKIPMGHNO", "BTAKIPMNO"}) tmpSistem.FieldByName(QLatin1String(f)).DisplayFormat = "0";
        tmpSistem.FieldByName(kSISNO).OnValidate = [this](Field& f) {
            // An empty number is let through while typing so that the field can be cleared;
            // saveQuestions refuses it when the contract is saved.
            if (SistemYukleniyor || f.asString().trimmed().isEmpty()) return;
            const QVariant bulunan = btakipm.Connection->scalar(
                QStringLiteral("select SISNO from TEKNIKT where KODU=:KODU and SISNO=:SISNO"),
                {{kKODU, kodu()}, {kSISNO, f.asString()}});
            // The query may match without regard to case, so the stored text is compared exactly
            // as well. If the card holds AB1 and the user types ab1, the row may be found, but the
            // entry is still refused.
            if (bulunan.isNull() || bulunan.toString() != f.asString())
                reddet(QStringLiteral("Belirtilen sistem mevcut değil"));
        };
        tmpSistem.FieldByName(kSISNO).OnChange = [this](Field& f) {
            if (SistemYukleniyor) return;
            Query q(*btakipm.Connection, QStringLiteral("select MARKA,MOD,SERINO from TEKNIKT where KODU=:KODU and SISNO=:SISNO"));
            q.bind({{kKODU, kodu()}, {kSISNO, f.asString()}});
            q.exec();
            const bool var = q.next();
            // When no card is found the columns are cleared, so the row never keeps the make,
            // model or serial number of the system entered before.
            for (const char* c : kKartSutunlari)
                tmpSistem.FieldByName(QLatin1String(c)).setValue(var ? q.value(QLatin1String(c)) : QVariant());
            // AfterScroll does not see an edit within the same row, so the current system number
            // is renewed here too.
            SisNo = f.asString();
        };
        tmpSistem.Open();
    }
}

// The covered systems' grid, typed into like a document's lines.
void Tfbtakip::sistemIzgarasiniKur(Database& db)
{
    GridDef kapsam;
    QString baslik, alanlar;
    u4ListeSahaYapBag(&kapsam, QStringLiteral("L_BTAKIPMGH"), baslik, alanlar, db);
    DBGrid3->setDataSet(&tmpSistem);
    DBGrid3->setGridDef(kapsam);
    // Starts locked; dSourceStateChange opens the grid when the contract goes into edit.
    DBGrid3->setEditable(false);
    // The caller is the contract header, so KODU in the filter is the contract's customer and the
    // list offers that customer's systems alone.
    satirKodListesi(*DBGrid3, tmpSistem, kSISNO,
                    {.Table = QStringLiteral("TEKNIKT"),
                     .Filter = QStringLiteral("KODU=:KODU"),
                     .Order = kSISNO,
                     .KeyField = kSISNO,
                     .ReturnFields = kSISNO,
                     .CallerDataSet = &btakipm});
    satirKodListesi(*DBGrid3, tmpSistem, kDOVKOD,
                    {.Table = QStringLiteral("DOVIZ"),
                     .Order = kDOVKOD,
                     .KeyField = kDOVKOD,
                     .ReturnFields = kDOVKOD,
                     .CallerDataSet = &tmpSistem});
    // A covered system is typed in like a document line: Insert posts the one being typed and adds one.
    DBGrid3->setLineEntry([this] {
        // New lines are taken only while the contract itself is being edited, because they are
        // saved along with it.
        if (!editing() || !tmpSistem.Active()) return;
        bekleyenSatiriKaydet(tmpSistem);
        tmpSistem.Append();
    });
    // The card's columns are shown, not typed into.
    for (const char* c : kKartSutunlari) DBGrid3->model()->ReadOnlyFields.insert(QLatin1String(c));
}

void Tfbtakip::qryAfterOpen()
{
    Tfmastdet2::qryAfterOpen();
    // Shows the contract number in the list without decimals. The query may be absent or may lack
    // this column, so both are checked.
    if (Field* f = qry ? qry->FindField(kBTAKIPMNO) : nullptr) f->DisplayFormat = QStringLiteral("0");
}

void Tfbtakip::dSourceStateChange()
{
    Tfmastdet2::dSourceStateChange();
    // The covered systems can be changed just as long as the contract is in edit. The grid is
    // tested because it is created only in buildPages.
    if (DBGrid3) DBGrid3->setEditable(editing());
}

void Tfbtakip::TabSheet1Show()
{
    Tfmastdet2::TabSheet1Show();
    // For a new contract dSetNewRecord has already refreshed the details; reading them again would
    // throw away covered systems typed in before the page was shown.
    if (!YeniKayitModu) Detay_Refresh();
}

void Tfbtakip::Detay_Refresh()
{
    // Tells MasterShow that the details have been read, so it does not repeat the work.
    m_detayOkundu = true;
    baslikAramalariniYenile();
    if (declaredDetail()) declaredDetail()->refresh();
    DokYonet1->Yenile();
    // Replaces the rows in memory with the stored ones, so any unsaved covered systems are lost.
    // Call Detay_Refresh only when that is wanted, as after a save or a cancel.
    Sistem_Refresh();
    Aktivite_Refresh();
}

void Tfbtakip::Sistem_Refresh()
{
    bellekSatirlariniOku(m_sistemler);
    // AfterScroll stays silent during loading, so the number of the current row is taken by hand,
    // or emptied when the contract covers nothing.
    SisNo = tmpSistem.IsEmpty() ? QString() : tmpSistem.FieldByName(kSISNO).asString();
    // Reset after the load, so that only changes made from here on count as unsaved.
    m_sistemDegisti = false;
}

bool Tfbtakip::unsavedChanges()
{
    // A row still being typed has not been posted and so has not set m_sistemDegisti; it is asked
    // about separately. The base class answers for the rest of the contract.
    if (duzenleniyor(tmpSistem)) return true;
    return m_sistemDegisti || Tfmastdet2::unsavedChanges();
}

void Tfbtakip::Aktivite_Refresh()
{
    Database& db = *btakipm.Connection;
    QString sql = QStringLiteral("select * from GORUSMELER where BTAKIPMNO=:BTAKIPMNO");
    // The user's rights filter may be empty, and then no "and" may be added, or the statement
    // would end in a broken condition.
    const QString yetki = u4YetkiFiltre(QString()).trimmed();
    if (!yetki.isEmpty()) sql += QStringLiteral(" and ") + yetki;
    sql += QStringLiteral(" order by TARIH desc,GORUSNO desc");
    // With the contract table closed the number is null, and in SQL an equality with null matches
    // no row, so the list comes out empty.
    gorusmeler->load(db, QStringLiteral("GORUSMELER"), sql,
                     {{kBTAKIPMNO, btakipm.Active() ? btakipm.FieldByName(kBTAKIPMNO).value() : QVariant()}});
    if (gorusmeler->data)
        for (const char* f : {"GORUSNO", "BTAKIPMNO"})
            if (Field* x = gorusmeler->data->FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
}

// --- The covered systems' grid ---------------------------------------------------------

void Tfbtakip::SistemSil()
{
    // Without these tests Ctrl+Delete could remove a system from a contract that is only being
    // viewed, or act on an empty table.
    if (!editing() || !tmpSistem.Active() || tmpSistem.IsEmpty()) return;
    if (u4Mesaj(QStringLiteral("Satır iptal edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    // Removes the row from memory only; AfterDelete marks the contract as changed, and the stored
    // rows are replaced when it is saved.
    tmpSistem.Delete();
}

bool Tfbtakip::eventFilter(QObject* o, QEvent* e)
{
    if (DBGrid3 && o == DBGrid3->view() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            // The handler runs inside Qt's event delivery, which exceptions must not cross, so the
            // call goes through guarded like the other handlers.
            guarded([this] { SistemSil(); })();
            // The key counts as handled even if the user answered no, so the grid does not act on
            // it as well.
            return true;
        }
    }
    return Tfmastdet2::eventFilter(o, e);
}

// --- New record, save ------------------------------------------------------------------

void Tfbtakip::dSetNewRecord()
{
    // The base class prepares the new row first; the values below are then set on top of it.
    Tfmastdet2::dSetNewRecord();
    DataSet& m = btakipm;
    const auto set = [&m](const char* f, const QVariant& v) { m.FieldByName(QLatin1String(f)).setValue(v); };
    set("BTAKIPMNO", u4NumaraAl(kBTAKIPMNO, QStringLiteral("BTAKIPM"), kBTAKIPMNO));
    set("DOVKOD", session().DovizKodlari[0]);
    set("KB", Tur);
    // With this parameter set to E, in either case and with or without spaces around it, the new
    // contract takes the authority code of the current user; otherwise the field is left as it is.
    if (u4ParamOku(QStringLiteral("YETKIKODUOTM")).trimmed().toUpper() == QLatin1String("E")) {
        const QVariant kod = m.Connection->scalar(QStringLiteral("select YETKIKODU from KULLANH where KNO=:KNO"),
                                                  {{QStringLiteral("KNO"), session().KullaniciKodu}});
        set("YETKIKODU", kod);
    }
    // Reads the details under the new number, so the systems and activities of the contract shown
    // before do not stay on screen.
    Detay_Refresh();
}

void Tfbtakip::saveQuestions()
{
    Tfmastdet2::saveQuestions();
    DataSet& m = btakipm;
    // Required fields, authority and dates.
    u4BosAlanKontrol(m);
    // The user must hold the right for the authority code on the contract; without it the save
    // ends here.
    if (!u4YetkiKontrol(m.FieldByName(QStringLiteral("YETKIKODU")).asString(), true)) Abort();
    const QDateTime bas = m.FieldByName(QStringLiteral("BASTAR")).asDateTime();
    const QDateTime bit = m.FieldByName(QStringLiteral("BITTAR")).asDateTime();
    // The end must be later than the start, so two equal values are refused, as is a missing date.
    if (!bas.isValid() || !bit.isValid() || !(bit > bas))
        reddet(QStringLiteral("Bitiş tarihi başlangıç tarihinden büyük olmalıdır"));
    // Rows still being typed are posted first; otherwise the checks below would pass over them.
    bekleyenSatiriKaydet(tmpSistem, SistemYukleniyor);
    bekleyenSatiriKaydet(btakiph);
    // Only a warning: a contract without visits can still be saved.
    if (btakiph.IsEmpty()) u4Uyari(QStringLiteral("Bakımlar girilmemiş"));
    const Field& baktar = btakiph.FieldByName(kBAKTAR);
    for (int r = 0; r < btakiph.RecordCount(); ++r) {
        const QDate d = gun(btakiph.rowValue(r, baktar));
        // Both ends count. For a contract from 1 January to 31 December, visits on either of those
        // days pass, while 1 January of the next year or an empty date does not.
        if (d.isValid() && d >= bas.date() && d <= bit.date()) continue;
        // Record numbers start at 1 and the loop at 0, so r = 2 selects the third visit. The
        // cursor is moved only on failure, to put the user on the offending row.
        btakiph.setRecNo(r + 1);
        if (const int c = DBGrid2->columnOf(kBAKTAR); c >= 0 && DBGrid2->view()->model())
            DBGrid2->view()->setCurrentIndex(DBGrid2->view()->model()->index(r, c));
        reddet(QStringLiteral("Bakım tarihleri arasında sözleşme tarih aralığının dışında olan tarih(ler) var"));
    }
    // The systems the contract covers.
    const QString kod = kodu();
    // Holds the numbers in upper case, both to find duplicates and for the comparison with the
    // visits further down.
    QSet<QString> kapsam;
    const Field& sisno = tmpSistem.FieldByName(kSISNO);
    for (int r = 0; r < tmpSistem.RecordCount(); ++r) {
        const QString s = tmpSistem.rowValue(r, sisno).toString().trimmed();
        if (s.isEmpty()) {
            tmpSistem.setRecNo(r + 1);
            reddet(QStringLiteral("Belirtilen sistem mevcut değil"));
        }
        // Checked again although the field was checked when typed: the customer may have been
        // changed since, and then the systems belong to another account.
        if (!kodListede(QStringLiteral("TEKNIKT"), kSISNO, QStringLiteral("KODU=:KODU"), kod, s)) {
            tmpSistem.setRecNo(r + 1);
            Abort();
        }
        // Case does not matter, so a1 and A1 on two rows count as the same system.
        if (kapsam.contains(s.toUpper())) {
            tmpSistem.setRecNo(r + 1);
            reddet(QStringLiteral("Aynı sistem numarası kullanılmış ") + s);
        }
        kapsam.insert(s.toUpper());
    }
    // Against the systems in hand; only the first uncovered visit is named.
    const Field& vsis = btakiph.FieldByName(kSISNO);
    for (int r = 0; r < btakiph.RecordCount(); ++r) {
        const QString s = btakiph.rowValue(r, vsis).toString().trimmed();
        // A visit need not name a system; a blank one passes. A system outside the contract brings
        // a warning and does not stop the save.
        if (s.isEmpty() || kapsam.contains(s.toUpper())) continue;
        u4Uyari(s + QStringLiteral(" nolu sistem bakım kapsamında değildir"));
        break;
    }
}

void Tfbtakip::dSetBeforePost()
{
    Tfmastdet2::dSetBeforePost();
    DataSet& m = btakipm;
    const QVariant no = m.FieldByName(kBTAKIPMNO).value();
    // The covered systems written anew; their numbers taken as one block.
    std::unique_ptr<NumberBlock> numaralar;
    // Asks for as many numbers as there are rows, so three covered systems take a block of three.
    // The block is kept until this function ends and so outlives the writing below; an empty table
    // takes none.
    if (!tmpSistem.IsEmpty())
        numaralar =
            std::make_unique<NumberBlock>(QStringLiteral("BTAKIPMGHNO"), QStringLiteral("BTAKIPMGH"),
                                          QStringLiteral("BTAKIPMGHNO"), tmpSistem.RecordCount(), *m.Connection);
    bellekSatirlariniYaz(m_sistemler);
    // The visits follow the contract's number.
    {
        const DataSet::Bookmark at = btakiph.GetBookmark();
        // The walk is not the user's doing, so the table's events stay quiet until the end of this
        // block, and the bookmark returns the cursor to the visit it was on.
        const auto sessiz = btakiph.suspendEvents();
        for (btakiph.First(); !btakiph.Eof(); btakiph.Next())
            if (btakiph.FieldByName(kBTAKIPMNO).value() != no) {
                btakiph.Edit();
                btakiph.FieldByName(kBTAKIPMNO).setValue(no);
                btakiph.Post();
            }
        btakiph.GotoBookmark(at);
    }
    // A changed contract is transferred again.
    m.FieldByName(QStringLiteral("AKTAR")).setValue(QString());
    m.FieldByName(QStringLiteral("AKTAR2")).setValue(QString());
    // Must be read before the post, while the old value is still known. If a contract moves from
    // customer C1 to C2, this keeps C1 for dSetAfterPost; a new contract has no former customer,
    // so it is empty.
    m_silKodu = m.State() == DataSetState::Insert ? QString() : m.FieldByName(kKODU).oldValue().toString().trimmed();
}

void Tfbtakip::dSetAfterPost()
{
    // The visits are applied with the contract, then the customer's systems take their contracts.
    Tfmastdet2::dSetAfterPost();
    const QString kod = kodu();
    u4SistemSozlesmeGuncelle(kod);
    // After a change of customer the former one's systems need updating as well. Codes that differ
    // only in case are the same customer and are not done twice.
    if (!m_silKodu.isEmpty() && m_silKodu.compare(kod, Qt::CaseInsensitive) != 0) u4SistemSozlesmeGuncelle(m_silKodu);
    // The details are reread only once the transaction is committed, so the screen shows what was
    // really stored.
    btakipm.Connection->afterCommit([this] { Detay_Refresh(); });
}

void Tfbtakip::dSetAfterCancel()
{
    Tfmastdet2::dSetAfterCancel();
    // The covered systems live in memory and are not restored with the header, so they are read
    // back from the database.
    Detay_Refresh();
}

// --- Delete ----------------------------------------------------------------------------

void Tfbtakip::deleteQuestions()
{
    Tfmastdet2::deleteQuestions();
    // Noted while the contract can still be read; dSetBeforeDelete uses it to update the
    // customer's systems.
    m_silKodu = kodu();
    // The answer is kept for dSetBeforeDelete, so no question is open while the delete's
    // transaction is running.
    m_belgeSil = u4Mesaj(QStringLiteral("Döküman/Belge linkleri silinsin mi?"), QStringLiteral("Dikkat"), 1) == mrYes;
}

void Tfbtakip::dSetBeforeDelete()
{
    DataSet& m = btakipm;
    Database& db = *m.Connection;
    // Taken before anything is removed, as every statement below is tied to this number.
    const QVariant no = m.FieldByName(kBTAKIPMNO).value();
    const Params p{{kBTAKIPMNO, no}};
    // The visits' reminders first, then the visits go with the contract (the declared lines):
    // all in the delete's transaction.
    if (db.tableExists(QStringLiteral("UYARI")))
        db.exec(QStringLiteral("delete from UYARI where BTAKIPHNO in (select BTAKIPHNO from BTAKIPH where BTAKIPMNO=:BTAKIPMNO)"),
                p);
    Tfmastdet2::dSetBeforeDelete();
    db.exec(QStringLiteral("DELETE FROM BTAKIPH WHERE BTAKIPMNO=:BTAKIPMNO"), p);
    bellekSatirlariniSil(m_sistemler);
    // Document links go only if the user agreed in deleteQuestions and the table exists in this
    // database.
    if (m_belgeSil && db.tableExists(QStringLiteral("BELGE")))
        db.exec(QStringLiteral("delete from BELGE where BTAKIPMNO=:BTAKIPMNO"), p);
    if (db.tableExists(QStringLiteral("ODEMEPLNM"))) {
        const Params b{{QStringLiteral("BAKIMNO"), no}};
        // The plan's lines are found through its header rows, so they have to be deleted before
        // those.
        db.exec(QStringLiteral("DELETE FROM ODEMEPLNH WHERE ODMFISNO IN (SELECT ODMFISNO FROM ODEMEPLNM WHERE BAKIMNO=:BAKIMNO)"),
                b);
        db.exec(QStringLiteral("DELETE FROM ODEMEPLNM WHERE BAKIMNO=:BAKIMNO"), b);
    }
    // Records the old number, customer and amount; the fields are still readable because the
    // contract row itself has not been deleted yet.
    u4LogBilgiEkle(QStringLiteral("BTAKIPM"), QStringLiteral("D"), QStringLiteral("OLDBTAKIPMNO=") + sayi(no.toDouble()),
                   QString(),
                   QStringLiteral("Müş.Kod: ") + m.FieldByName(kKODU).asString() + QStringLiteral(",Tutar: ")
                       + m.FieldByName(QStringLiteral("TUTAR")).asString());
    // The contract's systems are no longer covered by it.
    u4SistemSozlesmeGuncelle(m_silKodu);
}

void Tfbtakip::dSetAfterDelete()
{
    Tfmastdet2::dSetAfterDelete();
    // Waits for the commit, then shows the details of whichever contract is now current.
    btakipm.Connection->afterCommit([this] { Detay_Refresh(); });
}

// --- The menu --------------------------------------------------------------------------

DataSet* Tfbtakip::kayitliSozlesme(const QString& mesaj)
{
    // With no contract at all the result is null without a message; the text is shown only when
    // there is one that still has to be saved.
    if (!btakipm.Active() || btakipm.IsEmpty()) return nullptr;
    if (btakipm.State() == DataSetState::Insert || unsavedChanges()) {
        u4Uyari(mesaj);
        return nullptr;
    }
    // Closed and reopened for each call, so an output gets the values now in the database. The
    // returned pointer is to a member of this form: callers must not delete it, and the next call
    // reloads it.
    m_kayitli.Close();
    m_kayitli.Parameters = {{kBTAKIPMNO, btakipm.FieldByName(kBTAKIPMNO).value()}};
    m_kayitli.Open();
    return &m_kayitli;
}

void Tfbtakip::Ekstre1Click()
{
    const QString kod = kodu();
    // Needs a customer and the right to the account statement module; otherwise nothing is opened.
    if (kod.isEmpty() || !u4ModulYetkiKontrol(QStringLiteral("M_CARI_EKSTRE"), false)) return;
    openDeclaredForm(QStringLiteral("Tfsorcekstre"), {.kod = kod});
}

void Tfbtakip::OtomatikBakim1Click()
{
    if (!btakipm.Active()) return;
    if (!editing()) btneditClick();
    // Going into edit can be refused, so the state is tested again before any visits are made.
    if (!editing()) return;
    DataSet& m = btakipm;
    const QDateTime bas = m.FieldByName(QStringLiteral("BASTAR")).asDateTime();
    const QDateTime bit = m.FieldByName(QStringLiteral("BITTAR")).asDateTime();
    if (!bas.isValid() || !bit.isValid()) {
        u4Uyari(QStringLiteral("Başlangıç ve/veya bitiş tarihi girilmemiş"));
        return;
    }
    if (!(bit > bas)) {
        u4Uyari(QStringLiteral("Bitiş tarihi başlangıç tarihinden büyük olmalıdır"));
        return;
    }
    // The dialog works from tmpSistem, so the system being typed has to be posted to be among its
    // rows.
    bekleyenSatiriKaydet(tmpSistem, SistemYukleniyor);
    Tfbtakipoto f(btakiph, tmpSistem, kodu(), this);
    f.setTarihler(bas, bit);
    Database& db = *m.Connection;
    // The dialog chooses how many numbers it needs and holds the block as an untyped pointer, so
    // it need not know NumberBlock. The shared pointer still destroys the block properly, because
    // it remembers the real type.
    f.NumaraBloku = [&db](int n) -> std::shared_ptr<void> {
        return std::make_shared<NumberBlock>(QStringLiteral("BTAKIPHNO"), QStringLiteral("BTAKIPH"),
                                             QStringLiteral("BTAKIPHNO"), n, db);
    };
    // Held for as long as the modal dialog runs. As it is declared after f, it is released before
    // the dialog object is destroyed.
    const KontrollerKapali kapali(btakiph);
    showModal(QStringLiteral("Tfbtakipoto"), f, fbtakipoto);
}

void Tfbtakip::ServisFisi1Click()
{
    if (!btakiph.Active() || btakiph.IsEmpty()) return;
    const double afis = btakiph.FieldByName(QStringLiteral("AFIS")).asFloat();
    // A visit without a service slip has 0 here, and there is nothing to open.
    if (afis == 0) return;
    const int n = btakipm.Connection->scalar(QStringLiteral("select count(*) as CNT from ARZ where AFIS=:AFIS"),
                                             {{QStringLiteral("AFIS"), afis}})
                      .toInt();
    // The visit may still carry the number of a slip that is no longer in ARZ; an empty slip form
    // is not opened for it.
    if (n == 0) return;
    // The number goes into the filter as plain digits, so 1234567 gives AFIS=1234567 with no
    // exponent.
    arz_bAc(false, QStringLiteral("AFIS=") + sayi(afis), false, QString(), QString(), this, 0, QString(),
            QStringLiteral("1"));
}

void Tfbtakip::BakimTakipRaporu1Click()
{
    if (!btakipm.Active()) return;
    // The report uses the dates and customer on screen, so they must first agree with what is
    // stored.
    if (btakipm.State() == DataSetState::Insert || unsavedChanges()) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    DataSet& m = btakipm;
    // The left join keeps a service record in the report even when its system has no card; make
    // and model are then empty.
    QueryDataSet rapor(m.Connection,
                       QStringLiteral("select ARZ.GTARIH,ARZ.BTARIH,ARZ.AFIS,ARZ.BARIZ,ARZ.KODU,ARZ.SISNO,TEKNIKT.MARKA,TEKNIKT.MOD"
                                      ",(select ACIKLAMA from OKOD where FALAN='ISLAH' AND OKOD=ARZ.ISLAH)as ISLAH "
                                      "from ARZ LEFT JOIN TEKNIKT ON ARZ.SISNO=TEKNIKT.SISNO AND ARZ.KODU=TEKNIKT.KODU "
                                      "where ARZ.KODU=:KODU AND GTARIH>=:TARIH1 AND GTARIH<:TARIH2 "
                                      "ORDER BY ARZ.SISNO ASC, ARZ.GTARIH ASC"));
    // The end date counts its whole day.
    const QDateTime bas = m.FieldByName(QStringLiteral("BASTAR")).asDateTime();
    const QDateTime bit = m.FieldByName(QStringLiteral("BITTAR")).asDateTime();
    // The range includes its start and stops before its end. For a contract ending on 31 December
    // the upper limit is 1 January at 00:00, so a record of 31 December at 17:30 is still counted.
    rapor.Parameters = {{kKODU, kodu()},
                        {QStringLiteral("TARIH1"), QDateTime(bas.date(), QTime(0, 0))},
                        {QStringLiteral("TARIH2"), QDateTime(bit.date().addDays(1), QTime(0, 0))}};
    rapor.addField(QStringLiteral("GTARIH"), u'D');
    rapor.addField(QStringLiteral("BTARIH"), u'D');
    rapor.Open();
    if (Field* f = rapor.FindField(QStringLiteral("AFIS"))) f->DisplayFormat = QStringLiteral("0");
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("bakimtakiplist");
    r.DizaynKodu = QStringLiteral("R_BAKIMTAKIPLIST");
    // The report gets a pointer to a local table, which exists only until this function returns.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &rapor}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void Tfbtakip::OdemePlani1Click()
{
    // A new contract is refused because the plan is tied to the contract number, which has to be
    // stored first.
    if (!btakipm.Active() || btakipm.State() == DataSetState::Insert || btakipm.IsEmpty()) return;
    DataSet& m = btakipm;
    const double no = sozlesmeNo();
    // The plan is linked through BAKIMNO, the same column by which dSetBeforeDelete finds and
    // removes the plans of a deleted contract. Amount and start date are passed along as values
    // for the new plan.
    openDeclaredForm(QStringLiteral("Tfodemepln2"),
                     {.yeni = true,
                      .kod = kodu(),
                      .ek = {{QStringLiteral("BagAlan"), QStringLiteral("BAKIMNO")},
                             {QStringLiteral("BagNo"), no},
                             {QStringLiteral("Tutar"), m.FieldByName(QStringLiteral("TUTAR")).asFloat()},
                             {QStringLiteral("FisTuru"), QStringLiteral("Satış")},
                             {QStringLiteral("EvrakNo"), sayi(no)},
                             {QStringLiteral("Tarih"), m.FieldByName(QStringLiteral("BASTAR")).asDateTime()}}});
}

void Tfbtakip::sbAktiviteEkleClick()
{
    // An activity belongs to a contract, so without a current one there is nothing to attach it
    // to.
    if (!btakipm.Active() || btakipm.IsEmpty()) return;
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     {.yeni = true,
                      .kod = kodu(),
                      .owner = this,
                      .ek = {{QStringLiteral("BtakipmNo"), sozlesmeNo()}}});
}

void Tfbtakip::DBGrid4DblClick()
{
    // The open action may come when no row is selected, and then there is no number to open by.
    if (!gorusmeler->hasRow()) return;
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     oneRecord(QStringLiteral("GORUSNO"), gorusmeler->value("GORUSNO").toDouble(), {.owner = this}));
}

// --- Open routine ----------------------------------------------------------------------

namespace {

// "B" maintenance contracts, any other kind the rental ones; the user's rights filter joins the caller's.
Tfbtakip* sozlesmeAc(const FormOptions& o, const QString& Tur)
{
    // Spaces and case are ignored, so " b " is maintenance as well.
    const bool bakim = Tur.trimmed().toUpper() == QLatin1String("B");
    QString filtre = o.filtre.trimmed();
    // The joining word is added only when the caller gave a filter. KODU='A1' becomes KODU='A1'
    // AND KB='B', while an empty one becomes just KB='B'.
    if (!filtre.isEmpty()) filtre += QStringLiteral(" AND");
    filtre += bakim ? QStringLiteral(" KB='B' ") : QStringLiteral(" KB='K' ");
    const QString yetki = u4YetkiFiltre(QString()).trimmed();
    if (!yetki.isEmpty()) filtre += QStringLiteral(" and ") + yetki;
    // A copy, so the caption chosen for this kind does not alter the shared declaration.
    FormDeclaration d = Tfbtakip::declaration();
    d.caption = bakim ? QStringLiteral("Bakım Sözleşmeleri") : QStringLiteral("Kiralık Sözleşmeleri");
    // Tur is set on the form itself because MasterShow reads it to choose the pages and title, and
    // dSetNewRecord writes it into KB of each new contract, which keeps new rows within this
    // filter.
    return openForm<Tfbtakip>(d, {.sorgu = o.sorgu, .filtre = filtre, .parametreler = o.parametreler, .liste = o.liste},
                              [&](Tfbtakip& f) { f.Tur = bakim ? QStringLiteral("B") : QStringLiteral("K"); });
}

} // namespace

Tfbtakip* btakipAc(bool SorguModu, const QString& SabitFiltre, const QString& Tur, const QString& ListeGizle)
{
    // Goes through the same routine as opening by name, so the kind filter and the user's rights
    // apply either way.
    return sozlesmeAc({.sorgu = SorguModu, .filtre = SabitFiltre, .liste = ListeGizle}, Tur);
}

// By name `ek` "Tur" is the contract kind, maintenance when none.
void declareBtakip()
{
    declareForm(DeclaredForm{Tfbtakip::declaration(), [](const FormOptions& o) -> QWidget* {
                                 // A missing value reads as an empty string and falls back to B; a
                                 // value such as X is passed on and opens the rental contracts.
                                 const QString tur = o.ek.value(QStringLiteral("Tur")).toString();
                                 return sozlesmeAc(o, tur.isEmpty() ? QStringLiteral("B") : tur);
                             }});
}

} // namespace vx
