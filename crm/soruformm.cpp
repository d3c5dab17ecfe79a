/*
 * Fills in one sheet of a question form, either as a survey or as an inspection, which AnketMi
 * decides. Choosing a form code builds one line per active question; each answer is then checked
 * and scored as its line is posted, and the totals go into the header. SatirYapiliyor separates
 * these two phases: while it is set, lines may be added and scoring rests, otherwise lines cannot
 * be added. The form also shows the linked service slip, prints the sheet and tells its owner when
 * it closes.
 */
#include "crm/soruformm.h"

#include "core/raporyazdir.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/db/query.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "crm/anketpuan.h"
#include "crm/serankcarsor.h"
#include "crm/soruformkurallari.h"
#include "core/u4genel.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/u4ekranyap.h"
#include "framework/guarded.h"
#include "framework/openform.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTabBar>
#include <QTabWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QTime>
#include <QScopedValueRollback>
#include <QToolButton>

namespace vx {

namespace {

const QString kDonduruldu = QStringLiteral("Bu anketin bağlı olduğu anket projesi tamamlanmış.")
                          + QStringLiteral("\r\n Düzeltme işlemi yapamazsınız.");

} // namespace

// A null ANKETMI counts as 'H', so a sheet without the flag falls among the inspections. The two
// filters therefore never pick the same row.
QString anketFiltresi(bool AnketMi)
{
    return AnketMi ? QStringLiteral("COALESCE(ANKETMI,'H')='E'") : QStringLiteral("COALESCE(ANKETMI,'H')='H' ");
}

const FormDeclaration& TfSoruformM::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfSoruformM"),
                                   .table = QStringLiteral("SORUFORMM"),
                                   .module = QStringLiteral("M_KALITE_DENETLEME"),
                                   .screen = QStringLiteral("0954"),
                                   .caption = QStringLiteral("Servis Denetleme Bilgileri"),
                                   .returnField = QStringLiteral("ANKETNO"),
                                   .queryFirst = true};
    return d;
}

TfSoruformM::TfSoruformM(QWidget* parent)
    : Tfmastdet2(parent), soruformm(nullptr, QStringLiteral("SORUFORMM")), soruformh(nullptr, QStringLiteral("SORUFORMH")),
      arz(nullptr), firmaBilgisi(nullptr)
{
    applyDeclaration(*this, declaration());
    setWindowTitle(QStringLiteral("Denetleme Formu"));
    useLiveMaster(soruformm);
    // Sheet, slip and project numbers are whole numbers; the screen gives number edits decimals.
    belge = {.tablolar = {{&soruformm, "SORUFORMM", {"ANKETNO", "AFIS", "ANKPRJMNO"}}, {&soruformh, "SORUFORMH"}},
             .tamSayiEditleri = {"ANKETNO", "AFIS", "ANKPRJMNO"}};
    declareDetail(soruformh);
    soruformh.OrderBy = QStringLiteral("SIRANO");
    // BeforeInsert is used so that an unwanted line is stopped before it exists. It lets a line
    // through only while SatirYapiliyor is set.
    soruformh.BeforeInsert = [this](DataSet&) { SoruFormhNewRecord(); };
    soruformh.BeforePost = [this](DataSet&) { soruformhBeforePost(); };
    soruformh.AfterPost = [this](DataSet&) { soruformhAfterPost(); };
    soruformh.AfterScroll = [this](DataSet&) { soruformhAfterScroll(); };
    SatirIptal->setVisible(false); // "Satır iptal"
}

TfSoruformM::~TfSoruformM()
{
    // soruformh is a member of this class and goes before the base class part that holds dSourceh,
    // so the source is detached first.
    dSourceh.setDataSet(nullptr);
}

void TfSoruformM::MasterShow()
{
    Database& db = verileriBagla();
    // The computed fields are added only once; XSORU serves as the mark that they are there.
    if (!soruformh.FindField(QStringLiteral("XSORU"))) soruAlanlariniKur(db);
    formNoKurali();
    soruformm.FieldByName(QStringLiteral("AFIS")).OnChange = [this](Field&) { soruformmAFISChange(); };
    EkranKodu = AnketMi ? QStringLiteral("0955") : QStringLiteral("0954");
    Tfmastdet2::MasterShow();
    if (AnketMi) satirSekli(*DBGrid2, QStringLiteral("L_SORUFORMH_ANKET"));
    // The answer columns pick from the current line's options (inspection sheets both).
    for (const QString& f : {QStringLiteral("ACIKM"), QStringLiteral("ACIKS")})
        DBGrid2->setColumnChoices(f, AnketMi && f == QLatin1String("ACIKS") ? ChoiceList() : ChoiceList([this](int, const QString&) {
            // Read at the moment the grid asks, so it gives the options soruformhAfterScroll last
            // built for the current line. In a survey ACIKS gets an empty ChoiceList instead of
            // this function.
            return SecimListesi;
        }));
    // Leaving an answer column turns a typed option number into the option.
    if (QItemSelectionModel* sel = DBGrid2->view()->selectionModel())
        connect(sel, &QItemSelectionModel::currentChanged, this,
                guarded([this](const QModelIndex& now, const QModelIndex& before) {
                    // The first selection has no cell before it, and a move to another row in the
                    // same column does not leave the column.
                    if (!before.isValid() || now.column() == before.column()) return;
                    for (const QString& f : {QStringLiteral("ACIKM"), QStringLiteral("ACIKS")})
                        if (before.column() == DBGrid2->columnOf(f)) DBGrid2ColExit(f);
                }));
    PageGiris->setTabText(0, QStringLiteral("Bilgi"));
    // soruformmAFISChange returns at once while this page does not exist, so slip changes made
    // before now had no effect on the tabs. The call below, after the page is added, catches up
    // with them.
    TabServisFisi = new QWidget;
    TabServisFisi->setObjectName(QStringLiteral("TabServisFisi"));
    PageGiris->addTab(TabServisFisi, QStringLiteral("Servis Fişi"));
    if (AnketMi) pnlArzGirisZemin->setMinimumHeight(210);
    soruformmAFISChange();
    islemleriEkle(ppMenu,
                  {{&Sorgu1, "Sorgu1", "Sorgu", QKeySequence(Qt::Key_F7), [this] { serankcarsorAc(*this); }},
                   {&AnketDkm1, "AnketDkm1", "Anket Dökümü", {}, [this] { AnketDkm1Click(); }},
                   {&CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F8), [this] { CariKart1Click(); }}});
    // A preset form code is written in dSetNewRecord, and its change handler does nothing if the
    // lines' data set is not open at that time. Running it here makes sure the lines are there; if
    // they were already built, the handler cancels the unsaved ones first, so they do not double.
    if (!OnFormNo.isEmpty() && editing()) SoruFormMFORMNOChange();
}

// The lines' texts read from the sheet's question, never written back.
void TfSoruformM::soruAlanlariniKur(Database& db)
{
    const Dialect& d = db.dialect();
    const QString lines = d.quoteIdent(QStringLiteral("SORUFORMH"));
    const struct {
        const char* name;
        const char* column;
        const char* caption;
    } computed[] = {{"XSORU", "SORU", "Soru"}, {"XPUAN", "PUAN", "Puan"}, {"XACIK", "ACIKLAMA", "Açıklama"}};
    for (const auto& c : computed) {
        Field& f = soruformh.addField(QLatin1String(c.name), u'V', 255);
        f.DisplayLabel = QString::fromUtf8(c.caption);
        f.ReadOnly = true;
        // Finds the line's sheet, from it the form, and in the form the question with the same
        // SIRANO. XPUAN, for example, becomes a subquery on Q.PUAN, tied to the outer SORUFORMH
        // row. As a scalar subquery it must find at most one question per form and number.
        soruformh.ColumnExpressions[QLatin1String(c.name)] =
            QStringLiteral("(SELECT Q.%1 FROM SORUFORH Q JOIN SORUFORMM S ON S.FORMNO=Q.FORMNO "
                           "WHERE S.ANKETNO=%2.ANKETNO AND Q.SIRANO=%2.SIRANO) AS %3")
                .arg(QLatin1String(c.column), lines, QLatin1String(c.name));
    }
    // SIRANO is what ties a line to its question; a changed number would show another question's
    // text beside the answer.
    soruformh.FieldByName(QStringLiteral("SIRANO")).ReadOnly = true;
}

// The form of the sheet: a saved sheet keeps it; a change fills the lines of its questions.
void TfSoruformM::formNoKurali()
{
    Field& formNo = soruformm.FieldByName(QStringLiteral("FORMNO"));
    formNo.OnValidate = [this](Field& f) {
        // A saved sheet keeps its form: its lines belong to that form's questions.
        if (soruformm.State() != DataSetState::Edit) return;
        // Setting the same code again is accepted without a query.
        if (f.asString() == f.oldValue().toString()) return;
        // The count comes from the database and not from soruformh, so lines built but not yet
        // saved do not block a change of form.
        if (anketSatirSayisi(*soruformm.Connection, soruformm.FieldByName(QStringLiteral("ANKETNO")).asFloat()) > 0) {
            u4Uyari(QStringLiteral("Cevapları kaydedilmiş bir anketin form kodu değiştirilemez."));
            Abort();
        }
    };
    formNo.OnChange = [this](Field&) { SoruFormMFORMNOChange(); };
}

void TfSoruformM::dSetNewRecord()
{
    Tfmastdet2::dSetNewRecord();
    // ANKETNO must be set before FORMNO below: setting FORMNO fires its change handler, which
    // copies ANKETNO into the lines it builds.
    baslikDegeri("ANKETNO", u4NumaraAlBag(QStringLiteral("SORUANKETNO"), QStringLiteral("SORUFORMM"),
                                          QStringLiteral("ANKETNO"), *soruformm.Connection));
    baslikDegeri("SAAT", QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    // Project and slip are written even when they are 0, while the text presets below are written
    // only when given, so an absent one does not overwrite what the base has set.
    baslikDegeri("ANKPRJMNO", OnProjeNo);
    baslikDegeri("AFIS", OnAfis);
    if (!OnYetSer.isEmpty()) baslikDegeri("YETSER", OnYetSer);
    if (!OnKodu.isEmpty()) baslikDegeri("KODU", OnKodu);
    if (!OnFormNo.isEmpty()) baslikDegeri("FORMNO", OnFormNo);
}

void TfSoruformM::SoruFormMFORMNOChange()
{
    if (!soruformm.Active() || !soruformh.Active()) return;
    const QString kod = soruformm.FieldByName(QStringLiteral("FORMNO")).asString();
    // Lines not saved yet go; the sheet's saved lines are read again.
    soruformh.CancelUpdates();
    soruformh.Refresh();
    // A cleared code ends here, after the unsaved lines of the former form have been dropped.
    if (kod.trimmed().isEmpty()) return;
    // While set, SoruFormhNewRecord lets the appended lines in, and the post handlers skip scoring
    // and totals. The rollback restores the flag on an exception too; left set, it would allow
    // lines to be added by hand and stop the scoring.
    QScopedValueRollback yapiliyor(SatirYapiliyor, true);
    // The read-only columns take the question's values while the lines are built.
    const QStringList kilitli{QStringLiteral("SIRANO"), QStringLiteral("XSORU"), QStringLiteral("XPUAN"), QStringLiteral("XACIK")};
    for (const QString& f : kilitli) soruformh.FieldByName(f).ReadOnly = false;
    // The destructor makes the columns read-only again however the method is left, even if a Post
    // fails halfway. It refers to kilitli, which is declared earlier and so outlives it.
    struct Kilit {
        DataSet& d;
        const QStringList& alanlar;
        ~Kilit()
        {
            for (const QString& f : alanlar) d.FieldByName(f).ReadOnly = true;
        }
    } kilit{soruformh, kilitli};
    Query q(*soruformm.Connection,
            QStringLiteral("SELECT * FROM SORUFORH WHERE FORMNO=:FORMNO AND AKTIF=:AKTIF ORDER BY SIRANO"));
    q.bind({{QStringLiteral("FORMNO"), kod}, {QStringLiteral("AKTIF"), QStringLiteral("E")}});
    q.exec();
    const QVariant anketNo = soruformm.FieldByName(QStringLiteral("ANKETNO")).value();
    while (q.next()) {
        soruformh.Append();
        auto set = [this](const char* f, const QVariant& v) { soruformh.FieldByName(QLatin1String(f)).setValue(v); };
        set("ANKETNO", anketNo);
        set("SIRANO", q.value(QStringLiteral("SIRANO")));
        set("XSORU", q.value(QStringLiteral("SORU")));
        set("XPUAN", q.value(QStringLiteral("PUAN")));
        set("XACIK", q.value(QStringLiteral("ACIKLAMA")));
        set("PUANM", 0);
        set("PUANS", 0);
        // The post handlers run for this line too, but they return at once because SatirYapiliyor
        // is set.
        soruformh.Post();
    }
    soruformh.First();
}

void TfSoruformM::soruformmAFISChange()
{
    if (!TabServisFisi) return;
    // A sheet without an open header or with AFIS 0 has no slip: the tab bar is hidden, and the
    // page goes back to the first one so that the hidden page is not left showing.
    const double afis = soruformm.Active() ? soruformm.FieldByName(QStringLiteral("AFIS")).asFloat() : 0;
    PageGiris->tabBar()->setVisible(afis > 0);
    PageGiris->setTabVisible(1, afis > 0);
    if (afis <= 0) {
        PageGiris->setCurrentIndex(0);
        return;
    }
    // The controls' source is detached while the query is closed and given a new number, and
    // attached again only when the new slip is open.
    arzSource.setDataSet(nullptr);
    arz.Close();
    arz.Connection = soruformm.Connection;
    // The columns the slip's screen shows beside the slip's own: the account's name and warning
    // (the system's lookups stay blank on this read-only page).
    arz.SQL = QStringLiteral(
        "select A.*,K.FIRMA,K.ACIKLAMA as UYARI,'' as MARKA,'' as MODEL,'' as UKODU,'' as TSERINO,0 as NUMSON2,"
        "'' as TEKNADI,'' as TEKNADI2,'' as ARZKODADI,'' as PRJKOD,'' as MDOVADI,'' as SMARKA,'' as SUKODU,"
        "'' as SUALTKODU from ARZ A left join KART K on K.KODU=A.KODU where A.AFIS=:AFIS");
    arz.Parameters = {{QStringLiteral("AFIS"), afis}};
    arz.Open();
    arzSource.setDataSet(&arz);
    // The controls are built the first time a slip is shown. Later calls find a child widget and
    // only change the data behind arzSource.
    if (!TabServisFisi->findChild<QWidget*>()) {
        QString ekleme, zorunlu;
        u4EkranYap(this, u4ArzEkranNo(QString()), &arzSource, TabServisFisi, ekleme, zorunlu, false);
        TabServisFisi->setEnabled(false); // shown, never edited here
    }
}

void TfSoruformM::AnketDkm1Click()
{
    if (!soruformh.Active()) return;
    // The fields are defined on the first print only; later prints reuse the structure and just
    // clear the rows.
    if (anketBaski.fieldCount() == 0) {
        anketBaski.addField(QStringLiteral("SORU"), u'V', 200);
        anketBaski.addField(QStringLiteral("SIRA"), u'I');
        anketBaski.addField(QStringLiteral("SIK1"), u'V', 30);
        for (const char* f : {"SIK2", "SIK3", "SIK4", "SIK5"}) anketBaski.addField(QLatin1String(f), u'V', 20);
        anketBaski.Open();
    }
    anketBaski.clearRows();
    // The loop walks the same data set the grid shows, so the position is kept and the controls
    // are switched off until the cursor is back.
    const DataSet::Bookmark at = soruformh.GetBookmark();
    soruformh.DisableControls();
    for (soruformh.First(); !soruformh.Eof(); soruformh.Next()) {
        anketBaski.Append();
        anketBaski.FieldByName(QStringLiteral("SORU")).setValue(soruformh.FieldByName(QStringLiteral("XSORU")).value());
        anketBaski.FieldByName(QStringLiteral("SIRA")).setValue(soruformh.FieldByName(QStringLiteral("SIRANO")).value());
        const QStringList siklar = anketFormuSiklari(soruformh.FieldByName(QStringLiteral("XACIK")).asString());
        // Indexes 0 to 4 fill SIK1 to SIK5, so anketFormuSiklari must give at least five texts,
        // whatever the number of options.
        for (int i = 0; i < 5; ++i) anketBaski.FieldByName(QStringLiteral("SIK%1").arg(i + 1)).setValue(siklar[i]);
        anketBaski.Post();
    }
    soruformh.GotoBookmark(at);
    soruformh.EnableControls();
    anketBaski.First();
    Database& db = *soruformm.Connection;
    // Shared by the heading lookups below; each of their queries must name its parameter K.
    const auto oku = [&db](const QString& sql, const QVariant& v) {
        return db.scalar(sql, {{QStringLiteral("K"), v}}).toString();
    };
    // A survey prints the firm and contact of the account in KODU, an inspection those of the
    // account in YSKODU.
    const QString kart = soruformm.FieldByName(AnketMi ? QStringLiteral("KODU") : QStringLiteral("YSKODU")).asString();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Anket Formu");
    r.DizaynKodu = QStringLiteral("anketformu");
    // The firm record for the logo.
    firmaBilgisi.Close();
    firmaBilgisi.Connection = &db;
    firmaBilgisi.SQL = QStringLiteral("SELECT FIRLOGO FROM SERVIS");
    firmaBilgisi.Open();
    // The report request holds pointers to these data sets, so they must still exist when the
    // report reads them.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &anketBaski}, {QStringLiteral("frxDBDataset2"), &firmaBilgisi}};
    r.Parametreler = {
        {QStringLiteral("BASLIK"), oku(QStringLiteral("SELECT ACIKLAMA FROM SORUFORM WHERE FORMNO=:K"),
                                       soruformm.FieldByName(QStringLiteral("FORMNO")).value())},
        {QStringLiteral("BASLIK2"), AnketMi ? QStringLiteral("Tüketici Anket Formu") : QStringLiteral("Denetleme Anket Formu")},
        {QStringLiteral("FIRMA"), oku(QStringLiteral("SELECT FIRMA FROM KART WHERE KODU=:K"), kart)},
        {QStringLiteral("YETKILI"), oku(QStringLiteral("SELECT YETKILI FROM KART WHERE KODU=:K"), kart)}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void TfSoruformM::TabSheet1Show()
{
    Tfmastdet2::TabSheet1Show();
    // Coming back to the entry page reads the slip of the record now current. A record being
    // inserted is left out.
    if (soruformm.State() != DataSetState::Insert && !YeniKayitModu) soruformmAFISChange();
}

void TfSoruformM::SoruFormhNewRecord()
{
    if (!SatirYapiliyor) Abort(); // lines come from the form's questions only
}

// Scores one answer of the current line against the question's options (XACIK) and points (XPUAN),
// then writes the points beside it. An invalid answer warns and aborts, which stops the post that
// called it, so the line is not stored with wrong points.
void TfSoruformM::puanla(const char* cevapAlani, const char* puanAlani)
{
    Field& cevap = soruformh.FieldByName(QLatin1String(cevapAlani));
    const AnketCevap r = anketCevapPuanla(cevap.asString(), soruformh.FieldByName(QStringLiteral("XACIK")).asString(),
                                          soruformh.FieldByName(QStringLiteral("XPUAN")).asString());
    if (!r.gecerli) {
        u4Uyari(QStringLiteral("Puanlamaya hatalı bilgi girdiniz"));
        Abort();
    }
    // A blank answer keeps its text as it is, but its points are still written below, so points
    // from an earlier answer do not linger.
    if (!cevap.asString().trimmed().isEmpty()) cevap.setValue(r.metin);
    soruformh.FieldByName(QLatin1String(puanAlani)).setValue(r.puan);
}

void TfSoruformM::soruformhBeforePost()
{
    if (SatirYapiliyor) return;
    // Only an inspection scores ACIKS. It comes first, so if both answers are invalid the user
    // hears about this one and ACIKM is not checked until the next post.
    if (!AnketMi) puanla("ACIKS", "PUANS");
    puanla("ACIKM", "PUANM");
}

// Works out the sheet's totals from all its lines after one has changed, instead of adding a
// difference, so a corrected answer cannot leave an old share in the sum. The totals are only put
// into the header's fields; nothing is posted here, so they are stored when the header is saved.
void TfSoruformM::soruformhAfterPost()
{
    if (SatirYapiliyor) return;
    std::vector<AnketSatiri> satirlar;
    const DataSet::Bookmark at = soruformh.GetBookmark();
    soruformh.DisableControls();
    for (soruformh.First(); !soruformh.Eof(); soruformh.Next())
        satirlar.push_back({soruformh.FieldByName(QStringLiteral("ACIKM")).asString(),
                            soruformh.FieldByName(QStringLiteral("PUANM")).asFloat(),
                            soruformh.FieldByName(QStringLiteral("PUANS")).asFloat(),
                            soruformh.FieldByName(QStringLiteral("XPUAN")).asString()});
    soruformh.GotoBookmark(at);
    soruformh.EnableControls();
    const AnketToplam t = anketToplamlari(satirlar);
    // The header's fields can be written only in edit or insert state. If it is already in one of
    // them, it is left there so that the user's unsaved entries stay.
    if (soruformm.State() != DataSetState::Edit && soruformm.State() != DataSetState::Insert) soruformm.Edit();
    soruformm.FieldByName(QStringLiteral("PUANTOPM")).setValue(t.puanTopM);
    soruformm.FieldByName(QStringLiteral("PUANTOPS")).setValue(t.puanTopS);
    soruformm.FieldByName(QStringLiteral("PUANYUZDEM")).setValue(t.yuzde);
}

// Keeps SecimListesi in step with the current line, since each question has its own options; the
// grid's pick lists read it from there. Without a line the list is empty.
void TfSoruformM::soruformhAfterScroll()
{
    // An empty option list still gives one (empty) item.
    SecimListesi = soruformh.Active() && !soruformh.IsEmpty() ? anketSecenekleri(soruformh.FieldByName(QStringLiteral("XACIK")).asString())
                                                              : QStringList();
}

void TfSoruformM::DBGrid2ColExit(const QString& FieldName)
{
    if (FieldName != QLatin1String("ACIKM") && FieldName != QLatin1String("ACIKS")) return;
    // Just passing through the column must not put the line into edit, so nothing is converted
    // unless the user has begun to change it.
    if (soruformh.State() != DataSetState::Edit && soruformh.State() != DataSetState::Insert) return;
    Field& f = soruformh.FieldByName(FieldName);
    const QString s = anketSecenekNumarasi(f.asString(), soruformh.FieldByName(QStringLiteral("XACIK")).asString());
    // Written only when the text differs, so leaving an unchanged answer does not set the field
    // again.
    if (s != f.asString()) f.setValue(s);
}

bool TfSoruformM::DBGrid2KeyDown(QKeyEvent* e)
{
    // Lines mirror the form's questions, so none may be deleted by hand; for the same reason the
    // constructor hides SatirIptal.
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) return true; // swallowed
    // Down in an open pick list goes to the next option.
    if (e->key() == Qt::Key_Down && qobject_cast<QComboBox*>(DBGrid2->cellEditor())) return false;
    // Insert is swallowed everywhere, Down only on the last line: of five lines, Down on the
    // fourth goes to the base and on the fifth does nothing. With the lines closed, Down also goes
    // to the base.
    if (e->key() == Qt::Key_Insert || e->key() == Qt::Key_Down) {
        // No line is added past the last.
        if (e->key() == Qt::Key_Insert || (soruformh.Active() && soruformh.RecNo() >= soruformh.RecordCount())) return true;
    }
    return Tfmastdet2::DBGrid2KeyDown(e);
}

// A project number of 0 or less means the sheet belongs to no project, so no query is made. A
// project that is not found gives an empty text, which is not "E", and counts as still open.
bool TfSoruformM::projeTamamlandi()
{
    const double proje = soruformm.FieldByName(QStringLiteral("ANKPRJMNO")).asFloat();
    if (proje <= 0) return false;
    return soruformm.Connection
               ->scalar(QStringLiteral("SELECT TAMAMLANDI FROM ANKETPRJM WHERE ANKPRJMNO=:P"), {{QStringLiteral("P"), proje}})
               .toString()
        == QLatin1String("E");
}

void TfSoruformM::dSetBeforeEdit()
{
    Tfmastdet2::dSetBeforeEdit();
    // Run as the edit is asked for: the edit of a frozen sheet never starts, nor takes its lock.
    soruformmAfterEdit();
}

void TfSoruformM::soruformmAfterEdit()
{
    if (projeTamamlandi()) {
        u4Uyari(kDonduruldu);
        Abort();
    }
}

void TfSoruformM::dSetBeforePost()
{
    Tfmastdet2::dSetBeforePost();
    // The period is checked before the other rules; a refusal aborts, and the header is not
    // posted.
    if (!u4DonemKontrol(soruformm.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    u4BosAlanKontrol(soruformm);
    hareketGirilmeli(soruformh);
    // Written at each save from the mode the form was opened in, with the same 'E' and 'H' that
    // anketFiltresi selects by.
    soruformm.FieldByName(QStringLiteral("ANKETMI")).setValue(AnketMi ? QStringLiteral("E") : QStringLiteral("H"));
}

void TfSoruformM::CariKart1Click()
{
    const QString kodu = soruformm.Active() ? soruformm.FieldByName(QStringLiteral("KODU")).asString() : QString();
    if (!kodu.trimmed().isEmpty()) openDeclaredForm(QStringLiteral("Tfcarikartser"), {.kod = kodu});
}

bool TfSoruformM::FormClose()
{
    // The number is read before the base closes the datasets.
    const double anketNo = soruformm.Active() && !soruformm.IsEmpty() ? soruformm.FieldByName(QStringLiteral("ANKETNO")).asFloat() : 0;
    // If the base refuses to close, the owner is not told, since the sheet is still open.
    if (!Tfmastdet2::FormClose()) return false;
    // An owner that is gone, or one that does not implement SurveySheetOwner, gives null here and
    // is passed over. The number handed on is 0 when no sheet was current.
    if (auto* ekran = dynamic_cast<SurveySheetOwner*>(Sahip.data())) {
        try {
            ekran->anketFormuKapandi(anketNo);
        } catch (...) { // the screen's refresh does not stop the close
        }
    }
    return true;
}

TfSoruformM* SoruformMAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, QWidget* Sahip, bool AnketMi,
                         const QString& ListeGizle, double Afis, double ProjeNo, const QString& FormNo,
                         const QString& Kodu, const QString& YetSer, const Params& Parametreler)
{
    // A copy, because declaration() returns one shared static object; changing its caption and
    // screen directly would carry over to later openings.
    FormDeclaration d = TfSoruformM::declaration();
    d.caption = AnketMi ? QStringLiteral("Anket Formu") : QStringLiteral("Servis Denetleme Bilgileri");
    d.screen = AnketMi ? QStringLiteral("0955") : QStringLiteral("0954");
    return openForm<TfSoruformM>(d,
                                 {.sorgu = SorguModu,
                                  .yeni = YeniKayitModu,
                                  .filtre = SabitFiltre,
                                  .parametreler = Parametreler,
                                  .liste = ListeGizle,
                                  .owner = Sahip},
                                 [&](TfSoruformM& f) {
                                     // MasterShow and dSetNewRecord read these values, so they
                                     // have to be in place before the form is shown or a new
                                     // record begins.
                                     f.AnketMi = AnketMi;
                                     f.Sahip = Sahip;
                                     f.OnAfis = Afis;
                                     f.OnProjeNo = ProjeNo;
                                     // Trimmed so that a text of blanks counts as not given in the
                                     // isEmpty tests of dSetNewRecord and MasterShow.
                                     f.OnFormNo = FormNo.trimmed();
                                     f.OnKodu = Kodu.trimmed();
                                     f.OnYetSer = YetSer.trimmed();
                                 });
}

} // namespace vx
