/*
 * Runs the form for corrective and preventive actions of KYSDOF, with their linked documents and
 * tasks on two pages below the record. The constructor builds the lookups and pages; MasterShow
 * adds the fields, prepares the task list and then sets m_ready, before which the refresh methods
 * do nothing. After that, new records, page shows and changed codes lead to lookupsRefresh,
 * gorevrefresh and belgeRefresh, which bring names, tasks and documents into line with dSet. The
 * action's REFNO ties tasks and documents to it as their DOFREFNO. The report and the mails are
 * made from the current record.
 */
#include "organiser/kalite_dof.h"

#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dbcontrols.h"
#include "framework/dokyonet.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "organiser/linkedtasks.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

namespace {

const QString kREFNO = QStringLiteral("REFNO");
const QString kDOFREFNO = QStringLiteral("DOFREFNO");

// The description of a code of a family in OKOD; empty when the list lacks it.
QString kodAciklamasi(Database& db, const QString& family, const QString& code)
{
    return db
        .scalar(QStringLiteral("select ACIKLAMA from OKOD where FALAN=:FALAN and OKOD=:OKOD"),
                {{QStringLiteral("FALAN"), family}, {QStringLiteral("OKOD"), code}})
        .toString();
}

} // namespace

// A small query of one record's key that names a lookup column; read again when the key
// of the record differs from the one it was read for.
struct Tfkalite_duzonleyicifaaliyet::Lookup {
    Lookup(const QString& sql, const QString& keyField_, const QString& param_)
        : set(nullptr, sql), keyField(keyField_), param(param_)
    {
    }
    QueryDataSet set;
    QString keyField, param;
    QString readFor;
    // Tells "read for an empty key" from "not read yet", since readFor is empty in both cases.
    bool read = false;

    // Returns true only when the query was run. After a read for key 100, another call on 100
    // returns false, while a record with 200 closes the set, binds 200 and opens it again. An
    // inactive record or a missing key field counts as an empty key, which is read once like any
    // other.
    bool refresh(const DataSet& record, Database& db)
    {
        const Field* k = record.Active() ? record.FindField(keyField) : nullptr;
        const QString key = k ? k->asString() : QString();
        if (read && key == readFor) return false;
        set.Close();
        set.Connection = &db;
        set.Parameters = {{param, key}};
        set.Open();
        readFor = key;
        read = true;
        return true;
    }
};

const FormDeclaration& Tfkalite_duzonleyicifaaliyet::declaration()
{
    // Made at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkalite_duzonleyicifaaliyet"),
                                   .table = QStringLiteral("KYSDOF"),
                                   .module = QStringLiteral("M_KALITE_DOF"),
                                   .screen = QStringLiteral("1435"),
                                   .caption = QStringLiteral("Düzeltici Ve Önleyici Faaliyet"),
                                   .returnField = kREFNO,
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("2516")}};
    return d;
}

Tfkalite_duzonleyicifaaliyet::Tfkalite_duzonleyicifaaliyet(QWidget* parent)
    : TfBaseFormDBM(parent), m_firma(nullptr, QStringLiteral("select * from SERVIS"))
{
    applyDeclaration(*this, declaration());
    setWindowTitle(QStringLiteral("Düzeltici ve Önleyici Faaliyet"));
    // The order matters: MasterShow takes these by position, 0 for the firm, 1 for the stock item,
    // then 2, 3 and 4 for the persons of TPKODU, APKODU and SPKODU. Each is held by pointer, so
    // its data set keeps its address while the vector grows; the lookup fields are given that
    // address.
    m_lookups.push_back(std::make_unique<Lookup>(QStringLiteral("select * from KART where KODU=:KODU"),
                                                 QStringLiteral("KODU"), QStringLiteral("KODU")));
    m_lookups.push_back(std::make_unique<Lookup>(QStringLiteral("select STOKKOD,CINSI,OK1 from STOK WHERE STOKKOD=:STOKKOD"),
                                                 QStringLiteral("STOKKOD"), QStringLiteral("STOKKOD")));
    // The field name doubles as the parameter name: for APKODU the query ends in PKODU=:APKODU and
    // is filled from the record's APKODU.
    for (const char* p : {"TPKODU", "APKODU", "SPKODU"})
        m_lookups.push_back(std::make_unique<Lookup>(
            QStringLiteral("select ADSOYAD,PKODU from PERS where PKODU=:") + QLatin1String(p), QLatin1String(p),
            QLatin1String(p)));
    buildPages();
}

Tfkalite_duzonleyicifaaliyet::~Tfkalite_duzonleyicifaaliyet()
{
    // Closed while dSet, an inherited member, still exists, since its lookup fields point at these
    // sets.
    for (const auto& l : m_lookups) l->set.Close();
}

void Tfkalite_duzonleyicifaaliyet::buildPages()
{
    PageGiris->setTabText(0, QStringLiteral("Genel"));
    PageControl2 = new QTabWidget(TabGiris1);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    tsDokYonet = new QWidget;
    tsDokYonet->setObjectName(QStringLiteral("tsDokYonet"));
    PageControl2->addTab(tsDokYonet, QStringLiteral("Döküman Yönetimi"));
    auto* dl = new QVBoxLayout(tsDokYonet);
    dl->setContentsMargins(0, 0, 0, 0);
    DokYonet1 = new TDokYonet(tsDokYonet);
    DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
    // The frame gets the address of dSet and the pair of linking fields, so belgeRefresh can ask
    // for a reload without passing a number.
    DokYonet1->DokMasterDataSet = &dSet;
    DokYonet1->DokBelgeDataSetFields = kDOFREFNO;
    DokYonet1->DokMasterDataSetFields = kREFNO;
    dl->addWidget(DokYonet1);

    tsGorevler = new QWidget;
    tsGorevler->setObjectName(QStringLiteral("tsGorevler"));
    PageControl2->addTab(tsGorevler, QStringLiteral("Yapılması Gerekenler"));
    gorevler = std::make_unique<LinkedTasks>(tsGorevler, this, kDOFREFNO, "DBGrid2");
    connect(gorevler->btnEkle, &QToolButton::clicked, this, guarded([this] { btnGorevEkleClick(); }));
    connect(gorevler->btnSil, &QToolButton::clicked, this, guarded([this] { btnGorevSilClick(); }));
    gorevler->list.onOpen([this] { DBGrid2DblClick(); });
}

void Tfkalite_duzonleyicifaaliyet::buildMenu()
{
    // Ties a menu entry to a member function. The function pointer is copied into the lambda,
    // because add has long returned when the entry is chosen.
    auto add = [this](const char* name, const char* caption, void (Tfkalite_duzonleyicifaaliyet::*h)()) {
        QAction* a = addOperation(ppMenu, caption, QKeySequence(), [this, h] { (this->*h)(); });
        a->setObjectName(QLatin1String(name));
        return a;
    };
    DofRaporu1 = add("DofRaporu1", "DÖF Raporu", &Tfkalite_duzonleyicifaaliyet::DofRaporu1Click);
    AcilanPersonelMail1 = add("AcilanPersonelMail1", "DÖF Açılan Personele Mail Gönder",
                              &Tfkalite_duzonleyicifaaliyet::AcilanPersonelMail1Click);
    TakipEdenPersonelMail1 = add("TakipEdenPersonelMail1", "DÖF Takip Eden Personele Mail Gönder",
                                 &Tfkalite_duzonleyicifaaliyet::TakipEdenPersonelMail1Click);
    placeOperationsButton();
}

// An inactive set, an unknown field and an empty value all give an empty text, so a caller can't
// tell them apart.
QString Tfkalite_duzonleyicifaaliyet::text(const char* field) const
{
    const Field* f = dSet.Active() ? dSet.FindField(QLatin1String(field)) : nullptr;
    return f ? f->asString() : QString();
}

// 0 stands for no record. btnGorevEkleClick refuses it, while gorevrefresh passes it to the task
// list as it is.
double Tfkalite_duzonleyicifaaliyet::refno() const
{
    const Field* f = dSet.Active() ? dSet.FindField(kREFNO) : nullptr;
    return f ? f->asFloat() : 0;
}

// --- Set-up ---------------------------------------------------------------------------

void Tfkalite_duzonleyicifaaliyet::MasterShow()
{
    // A connection that is already set is kept; the shared one is taken only when there is none.
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    Database& db = *Baglanti;
    // The stored fields have to exist before the lookup fields are added beside them and before
    // OnChange can be attached to the key fields.
    if (dSet.fieldCount() == 0) u4AlanlariYapBag(DosyaAdi, dSet, db);
    // FIRMA serves as the mark that the lookup fields are in place, so showing the form again does
    // not add them twice.
    if (!dSet.FindField(QStringLiteral("FIRMA"))) {
        auto lookup = [this](const char* name, const char* label, int size, const char* key, Lookup& from,
                             const char* fromKey, const char* result) {
            Field& f = dSet.addLookupField(QLatin1String(name), u'V', size, QLatin1String(key), &from.set,
                                           QLatin1String(fromKey), QLatin1String(result));
            f.DisplayLabel = QString::fromUtf8(label);
            f.ReadOnly = true;
        };
        // Reads as: the field FIRMA shows the FIRMA column of the row in m_lookups[0] whose KODU
        // equals the record's KODU. That set holds the current key's row alone, so it must be read
        // again when the key changes.
        lookup("FIRMA", "Firma", 150, "KODU", *m_lookups[0], "KODU", "FIRMA");
        lookup("CINSI", "Cinsi", 50, "STOKKOD", *m_lookups[1], "STOKKOD", "CINSI");
        lookup("TPAD", "TAdı", 150, "TPKODU", *m_lookups[2], "PKODU", "ADSOYAD");
        lookup("APAD", "AAdı", 150, "APKODU", *m_lookups[3], "PKODU", "ADSOYAD");
        lookup("SPAD", "SAdı", 150, "SPKODU", *m_lookups[4], "PKODU", "ADSOYAD");
        // A code changed in the record brings its name at once, without waiting for a save.
        for (const char* key : {"KODU", "STOKKOD", "TPKODU", "APKODU", "SPKODU"})
            if (Field* f = dSet.FindField(QLatin1String(key))) f->OnChange = [this](Field&) { lookupsRefresh(); };
    }
    if (Field* f = dSet.FindField(kREFNO)) f->DisplayFormat = QStringLiteral("0");
    TfBaseFormDBM::MasterShow();
    setWindowTitle(QStringLiteral("Düzeltici ve Önleyici Faaliyet"));
    gorevler->prepare(db);
    buildMenu();
    keepUnderControls(TabGiris1, PageControl2, btnDropDown);
    // Refresh calls that arrive before this point return without touching the unprepared task list
    // or the lookups; the three calls below make up for them.
    m_ready = true;
    lookupsRefresh();
    gorevrefresh();
    belgeRefresh();
}

void Tfkalite_duzonleyicifaaliyet::lookupsRefresh()
{
    if (!m_ready) return;
    bool changed = false;
    // The right side of |= is evaluated each time, so the remaining lookups are still refreshed
    // after one has changed; a || would stop at the first.
    for (const auto& l : m_lookups) changed |= l->refresh(dSet, *Baglanti);
    if (!changed) return;
    // The lookup sets were reopened behind the controls' backs, so the controls bearing these
    // names are reset. A name without a control, or with one that is not bound to data, is skipped
    // by the cast.
    for (const char* name : {"FIRMA", "CINSI", "TPAD", "APAD", "SPAD"})
        if (auto* a = dynamic_cast<DataAware*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(name)))) a->link().reset();
}

void Tfkalite_duzonleyicifaaliyet::belgeRefresh()
{
    if (m_ready && dSet.Active()) DokYonet1->Yenile();
}

void Tfkalite_duzonleyicifaaliyet::gorevrefresh()
{
    if (!m_ready) return;
    gorevler->load(*Baglanti, refno());
}

void Tfkalite_duzonleyicifaaliyet::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    auto set = [this](const char* field, const QVariant& v) { dSet.FieldByName(QLatin1String(field)).setValue(v); };
    set("REFNO", u4NumaraAl(QStringLiteral("KYSDOFREFNO"), QStringLiteral("KYSDOF"), kREFNO));
    // The number is set before these calls, so the tasks are loaded for the new REFNO and not for
    // the record shown before.
    lookupsRefresh();
    gorevrefresh();
    belgeRefresh();
}

void Tfkalite_duzonleyicifaaliyet::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    // A cancel can put back other codes than the ones the lookups were last read for; with
    // unchanged keys this runs no query.
    lookupsRefresh();
}

void Tfkalite_duzonleyicifaaliyet::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    lookupsRefresh();
    gorevrefresh();
    // Each show starts on the documents page, whichever page was left in front.
    PageControl2->setCurrentWidget(tsDokYonet);
    belgeRefresh();
}

// --- Tasks ------------------------------------------------------------------------------

void Tfkalite_duzonleyicifaaliyet::btnGorevEkleClick()
{
    // A task of an action that is then cancelled would name no stored action.
    if (!dSet.Active() || dSet.State() == DataSetState::Insert || refno() <= 0) {
        // In insert mode refno() already returns the number given by dSetNewRecord, so the test
        // for a positive number would let the task through; the test of the state is what stops
        // it.
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    gorevler->add(refno());
}

void Tfkalite_duzonleyicifaaliyet::btnGorevSilClick()
{
    gorevler->remove(*Baglanti, refno());
}

void Tfkalite_duzonleyicifaaliyet::DBGrid2DblClick()
{
    gorevler->open(refno());
}

// --- Report and mails -----------------------------------------------------------------------

QList<RaporParametre> dofRaporParametreleri(Database& db, const DataSet& dof)
{
    auto text = [&dof](const char* f) {
        const Field* x = dof.FindField(QLatin1String(f));
        return x ? x->asString() : QString();
    };
    // A flag is true for exactly E; an empty or missing field gives false.
    auto evet = [&text](const char* f) { return text(f) == QLatin1String("E"); };
    return {{QStringLiteral("koktanim"), kodAciklamasi(db, QStringLiteral("KOKNEDEN"), text("KOKNEDEN"))},
            {QStringLiteral("uyguntanim"), kodAciklamasi(db, QStringLiteral("DOFUYGUN"), text("DOFUT"))},
            {QStringLiteral("surectanim"), kodAciklamasi(db, QStringLiteral("SURECKODU"), text("SURECKODU"))},
            {QStringLiteral("hata"), evet("HATAGORULDU")},
            {QStringLiteral("degisim"), evet("DOKDEGISIM")},
            {QStringLiteral("kapat"), evet("DOFKAPATILDI")},
            {QStringLiteral("doftip"), text("DOFTIP") == QLatin1String("D") ? QStringLiteral("Düzeltici")
                                                                            : QStringLiteral("Önleyici")},
            {QStringLiteral("dofhata"), text("DOFHATA") == QLatin1String("I") ? QStringLiteral("İşletme")
                                                                              : QStringLiteral("Müşteri")}};
}

void Tfkalite_duzonleyicifaaliyet::DofRaporu1Click()
{
    Database& db = *Baglanti;
    // Closed and opened for each print, so the report shows the SERVIS data as stored now.
    m_firma.Close();
    m_firma.Connection = &db;
    m_firma.Open();
    // The task list may not have been loaded yet. If it still has no data after this,
    // frxDBDataset2 is left out of the request instead of being passed as null.
    if (!gorevler->list.data) gorevrefresh();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("DÖF Raporu");
    r.DizaynKodu = QStringLiteral("DOFraporu");
    // The request carries pointers, so the copy sits in a member and not in a local. It holds the
    // current record alone, which keeps the other rows of dSet out of the report.
    copyCurrentRecord(dSet, m_kayit);
    r.Veriler << RaporVeri{QStringLiteral("frxDBDataset1"), &m_kayit};
    if (gorevler->list.data) r.Veriler << RaporVeri{QStringLiteral("frxDBDataset2"), gorevler->list.data.get()};
    r.Veriler << RaporVeri{QStringLiteral("frxDBDataset3"), &m_firma};
    r.Parametreler = dofRaporParametreleri(db, dSet);
    r.Owner = this;
    raporYazdirSeam()(r);
}

// The argument names the column with the person's code: APKODU for the one the action was opened
// for, SPKODU for the one who follows it up.
void Tfkalite_duzonleyicifaaliyet::personeleMail(const char* field)
{
    const QString pkodu = text(field);
    Query q(*Baglanti, QStringLiteral("select ADSOYAD,EMAIL1 from PERS where PKODU=:PKODU"));
    q.bind(QStringLiteral("PKODU"), pkodu);
    q.exec();
    // A code that is not in PERS does not stop the mail: the form opens with that code and an
    // empty name and address.
    const bool found = q.next();
    const QString ad = found ? q.text(QStringLiteral("ADSOYAD")) : QString();
    const QString adres = found ? q.text(QStringLiteral("EMAIL1")) : QString();
    const Field* tarih = dSet.FindField(QStringLiteral("TARIH"));
    const QString govde = QStringLiteral("Tarih: ") + (tarih ? tarih->displayText() : QString())
                          + QStringLiteral(" Uygunsuzluk Açıklaması: ") + text("DEFGEREKCE");
    // Kodlar, Adlar and Adresler are parallel lists, here with one entry each for the same person.
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{pkodu}},
                             {QStringLiteral("Adlar"), QStringList{ad}},
                             {QStringLiteral("Adresler"), QStringList{adres}},
                             {QStringLiteral("Konu"), QStringLiteral("Düzeltici ve Önleyici Faaliyet")},
                             {QStringLiteral("Govde"), govde}}});
}

void Tfkalite_duzonleyicifaaliyet::AcilanPersonelMail1Click()
{
    personeleMail("APKODU");
}

void Tfkalite_duzonleyicifaaliyet::TakipEdenPersonelMail1Click()
{
    personeleMail("SPKODU");
}

Tfkalite_duzonleyicifaaliyet* kalite_duzonleyicifaaliyetAc(const FormOptions& options)
{
    return openForm<Tfkalite_duzonleyicifaaliyet>(options);
}

void declareKaliteDof()
{
    declareForm<Tfkalite_duzonleyicifaaliyet>();
}

} // namespace vx
