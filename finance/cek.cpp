/*
 * Edits a cheque or note slip: a header in CEKB and lines that each join a portfolio card from
 * CEKM with its movement in CEKH. The slip kind BordroTuru picks the party, account or bank, and
 * with it the controls shown, while the save checks go by the header's ISLEMTUR. CekSatirlariOku
 * loads the lines, bordro() copies header and lines into a CekBordro, and dSetBeforePost hands
 * that to cekBordroYaz. A record lock is taken before an edit or a delete and given back after the
 * post, cancel, delete, rollback or close.
 */
#include "finance/cek.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4kilit.h"
#include "core/u4kontrol.h"
#include "core/u4kur.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "finance/financeshared.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "framework/u4popup.h"
#include "reporting/formyazdir.h"

#include <QAction>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>

#include <utility>

namespace vx {

namespace {

const QString kBaski = QStringLiteral("F_CEK1");

// A column shown but not typed into: its cells open no editor.
class ReadOnlyColumn : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

// Numbers that are keys show as whole numbers.
void wholeNumbers(DataSet& d)
{
    // FindField skips the names a dataset lacks, so one list serves the header, the lines and the
    // slip list.
    for (const char* f : {"BOREFNO", "PRJNO", "CREFNO", "BREFNO", "KREFNO", "MHFISNO", "EREFNO", "EHREFNO"})
        if (Field* x = d.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
}

// These columns become read-only while the current line's cheque has a movement besides this one;
// cekhAfterScroll decides it and paraSutunlari applies it.
const char* const kParaSutunlari[] = {"FIRCEK", "VADE", "TUTAR", "DOVKOD", "TUTARTL", "DOVKUR"};

struct Sutun {
    const char* field;
    const char* title;
    int width;
};
const Sutun kSutunlar[] = {
    {"EREFNO", "Portföy", 60},  {"FIRCEK", "Fi.", 30},      {"BORCLU", "Borçlu", 150},
    {"BKODU", "Banka Kodu", 90}, {"BANKA", "Banka", 120},   {"SUBE", "Şube", 100},
    {"HESAPNO", "Hesap No/IBAN No", 140}, {"CEKNO", "Çek No", 90}, {"VADE", "Vade", 80},
    {"TUTAR", "Tutar", 90},      {"DOVKOD", "P", 35},        {"DOVKUR", "Dov. Kur", 70},
    {"TUTARTL", "TL Tutar", 90},
};

} // namespace

// The card picker is reached through a seam, so this form does not depend on the form that
// provides it. The static is built at the first call, and SpCekLstClick does nothing until a
// function is installed.
Seam<void(Tfcek&, const QString&, const QDateTime&)>& cekkartAcSeam()
{
    static Seam<void(Tfcek&, const QString&, const QDateTime&)> seam("cekkartAc");
    return seam;
}

// The generator of a series of cheques is reached the same way; SiracekOlusturClick calls it for
// kind 51 only and hands it the line set to fill.
Seam<void(Tfcek&, DataSet&)>& cekSiraliOlusturSeam()
{
    static Seam<void(Tfcek&, DataSet&)> seam("TfCek_SiraliOlustur");
    return seam;
}

const FormDeclaration& Tfcek::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfcek"),
                                   .table = QStringLiteral("CEKB"),
                                   .module = QStringLiteral("M_CEK_ESKI_BORDRO"),
                                   .screen = QStringLiteral("0550"),
                                   .caption = QStringLiteral("Çek/Senet Bordroları"),
                                   .returnField = QStringLiteral("BOREFNO")};
    return d;
}

Tfcek::Tfcek(QWidget* parent)
    : Tfmastdet2(parent), cekb(nullptr, QStringLiteral("CEKB")), kart(nullptr), banka(nullptr), proje(nullptr),
      cariCikti(*this, {.motor = &finansCiktiMotoru(), .baslik = &cekb, .satirlar = &cekh, .kart = &kart, .kartOkunur = false,
                        .sahipVerileri = {{QStringLiteral("CEKB"), &cekb}, {QStringLiteral("CEKH"), &cekh}, {QStringLiteral("KART"), &kart}}}),
      bankaCikti(*this, {.motor = &finansCiktiMotoru(), .baslik = &cekb, .satirlar = &cekh, .kart = &banka,
                         .kartOkunur = false, .mail = [] { return QString(); },
                         .sahipVerileri = {{QStringLiteral("CEKB"), &cekb}, {QStringLiteral("CEKH"), &cekh}, {QStringLiteral("BANKA"), &banka}},
                         .kartKodu = [this] { return baslikMetni("BKODU"); }, .kartAnahtari = QStringLiteral("BKODU")})
{
    setObjectName(QStringLiteral("fcek"));
    setWindowTitle(declaration().caption);
    useLiveMaster(cekb);
    belge = {.aramalar = {{&kart, QStringLiteral("select * from KART where KODU=:KODU")},
                          {&banka, QStringLiteral("select * from BANKA where BKODU=:BKODU")}},
             .adlar = {{"FIRMA", "C.H.Adı", 150, "KODU", &kart, "KODU", "FIRMA"},
                       {"BANKAADI", "Firma", 150, "BKODU", &banka, "BKODU", "BADI"},
                       {"PRJKOD", "Proje Kodu", 100, "PRJNO", &proje, "PRJNO", "PRJKOD"}},
             .tablolar = {{&cekb, "CEKB"}},
             .sorgular = {{&proje, QStringLiteral("select PRJNO,PRJKOD from TEKPROJE")}},
             // Slip and project numbers are whole numbers; the screen gives number edits the amount decimals.
             .tamSayiEditleri = {"BOREFNO", "PRJNO", "ADET", "VADEGUN"},
             .baslikDegisimleri = {{{"KODU", "BKODU"}, {}, AramaOkuma::Once}}};
    // Not a declared detail: a line is a portfolio card (CEKM) and its movement (CEKH) in one
    // row, and the save moves the cards and posts the slip (cekBordroYaz, before the header
    // row, which takes the totals); the slip reads and writes its lines itself.
    cekh.OnNewRecord = [this](DataSet&) { cekhNewRecord(); };
    cekh.BeforeInsert = [this](DataSet&) { cekhBeforeInsert(); };
    cekh.BeforeDelete = [this](DataSet&) { cekhBeforeDelete(); };
    cekh.AfterScroll = [this](DataSet&) { cekhAfterScroll(); };

    SpCekLst = new QToolButton(Panel2);
    SpCekLst->setObjectName(QStringLiteral("SpCekLst"));
    SpCekLst->setToolTip(QStringLiteral("F7-Çek Kart Listesi"));
    // Panel2 must have a box layout for this cast to hold; index 1 puts the button after the
    // layout's first item.
    static_cast<QBoxLayout*>(Panel2->layout())->insertWidget(1, SpCekLst);
    connect(SpCekLst, &QToolButton::clicked, this, guarded([this] { SpCekLstClick(); }));
    // The grid has no event for leaving a cell, so it is derived from the change of the current
    // index. The connection belongs to this selection model: giving the view another model would
    // replace it and end the calls.
    connect(DBGrid2->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            guarded([this](const QModelIndex& cur, const QModelIndex& prev) { gridCurrentChanged(cur, prev); }));
}

void Tfcek::setHeader(const char* f, const QVariant& v)
{
    // An unchanged value leaves the record unmodified (the list's totals are recomputed on show).
    Field& x = cekb.FieldByName(QLatin1String(f));
    // A null field is written even when it compares equal after conversion, so an empty ADET
    // becomes a real 0 on a slip without lines.
    if (x.value() == x.normalize(v) && !x.isNull()) return;
    x.setValue(v);
}

void Tfcek::MasterShow()
{
    Database& db = verileriBagla();
    u4ResimYukle(70, SpCekLst);
    if (SpCekLst->icon().isNull()) SpCekLst->setText(QStringLiteral("F7"));
    KilitAlanlari = {QStringLiteral("BOREFNO")};
    // Module and screen of the slip kind.
    if (!YeniKayitModu && BordroTuru.isEmpty()) ModulKodu = QStringLiteral("M_CEK_ESKI_BORDRO");
    EkranKodu = declaration().screen;
    DosyaAdi = declaration().table;
    // The movement's definitions win for the names the card shares with it.
    if (cekh.fieldCount() == 0) {
        u4AlanlariYapBag(QStringLiteral("CEKH"), cekh, db);
        u4AlanlariYapBag(QStringLiteral("CEKM"), cekh, db);
    }
    wholeNumbers(cekb);
    wholeNumbers(cekh);
    // The names beside the party's codes and the project.
    baslikAramalariniKur();
    sorgulariAc();
    satirIzgarasiniKur();

    Tfmastdet2::MasterShow();
    if (auto* e = u4EkranKontrolBul(GirisPaneli, QStringLiteral("PRJNO")))
        if (auto* l = qobject_cast<QLineEdit*>(e)) l->setAlignment(Qt::AlignLeft);

    // The lines' field handlers.
    if (!cekh.Active()) cekh.Open();
    cekh.FieldByName(QStringLiteral("FIRCEK")).OnValidate = [this](Field& f) { cekhFIRCEKChange(f); };
    // The validator above compares in upper case, so a typed "e" passes and becomes "E" here; the
    // checks elsewhere compare with "E" exactly. The value is set only while it differs from its
    // upper case, which ends a repeated call.
    cekh.FieldByName(QStringLiteral("FIRCEK")).OnChange = [](Field& f) {
        if (f.asString() != f.asString().toUpper()) f.setValue(f.asString().toUpper());
    };
    cekh.FieldByName(QStringLiteral("BKODU")).OnValidate = [](Field& f) {
        koduDenetle(QStringLiteral("BANKA"), QStringLiteral("BKODU"), f.asString());
    };
    cekh.FieldByName(QStringLiteral("BKODU")).OnChange = [this](Field& f) { cekhBKODUChange(f); };
    kayitDegisince([this] { baslikAramalariniYenile(); });

    islemleriEkle({{&BordroYazdir1, "BordroYazdir1", "Bordro Yazdır", QKeySequence(Qt::Key_F4),
                    [this] { if (BelgeCiktilari* c = bordroCiktisi()) c->yazdir(kBaski)(); }},
                   {&SiracekOlustur, "SiracekOlustur", "Sıralı Çek Oluştur", {}, [this] { SiracekOlusturClick(); }},
                   {},
                   {&BordroDizayn1, "BordroDizayn1", "Bordro Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4),
                    [this] { if (BelgeCiktilari* c = bordroCiktisi()) c->formDizayn(kBaski)(); }},
                   {}});

    // BordroHazirla and the line reading in dSetNewRecord are held back until this is set, so a
    // call made while the form is still being built cannot reach controls or fields that are not
    // there yet. The first full run follows directly.
    m_hazir = true;
    BordroHazirla();
}

void Tfcek::satirIzgarasiniKur()
{
    GridDef shape;
    for (const Sutun& s : kSutunlar) {
        GridColumnDef c;
        c.caption = QString::fromUtf8(s.title);
        c.fieldName = QLatin1String(s.field);
        c.source = c.fieldName;
        c.width = s.width;
        shape.columns << c;
    }
    DBGrid2->setGridDef(shape);
    if (const int c = DBGrid2->columnOf(QStringLiteral("EREFNO")); c >= 0)
        DBGrid2->view()->setItemDelegateForColumn(c, new ReadOnlyColumn(DBGrid2));
    DBGrid2->setColumnButton(QStringLiteral("BKODU"), [this] { DBGrid2EditButtonClick(); });
    DBGrid2->setColumnLookup(QStringLiteral("DOVKOD"), QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"));
    DBGrid2->setColumnChoices(QStringLiteral("FIRCEK"),
                              [](int, const QString&) { return QStringList{QStringLiteral("H"), QStringLiteral("E")}; });
}

void Tfcek::qryAfterOpen()
{
    Tfmastdet2::qryAfterOpen();
    if (qry) wholeNumbers(*qry);
}

void Tfcek::TabSheet1Show()
{
    // A slip another user is editing still shows, in browse mode.
    try {
        // Only the silent refusal is caught. The page is then selected by hand and the slip
        // prepared as usual, while any other exception still leaves the method.
        Tfmastdet2::TabSheet1Show();
    } catch (const SilentAbort&) {
        PageGiris->setCurrentWidget(TabGiris1);
    }
    BordroHazirla();
}

QString Tfcek::BordroTuruKodAdi(int Mod)
{
    // Mod 1 gives the code of the kind, any other value its title. An unknown or empty kind is
    // reported to the user and gives an empty string, so callers should have a kind before they
    // ask.
    const CekBordroTuru* t = cekBordroTuru(BordroTuru);
    if (!t) {
        u4Mesaj(QStringLiteral("Çek durum problemi..."), QStringLiteral("Hata"), 2);
        return QString();
    }
    return Mod == 1 ? QString::fromLatin1(t->code) : QString::fromUtf8(t->title);
}

void Tfcek::BordroHazirla()
{
    if (!cekb.Active() || !m_hazir) return;
    // The lines; a party is fixed once a line has moved on.
    CekSatirlariOku();
    bool tarafSerbest = true;
    const Field& eh = cekh.FieldByName(QStringLiteral("EHREFNO"));
    const Field& er = cekh.FieldByName(QStringLiteral("EREFNO"));
    // The loop ends at the first line whose cheque has another movement: if the second of five has
    // one, two queries are made and the party edit is disabled further down.
    for (int r = 0; r < cekh.rowsAtHand() && tarafSerbest; ++r)
        tarafSerbest =
            cekBaskaHareketYokBag(*Baglanti, cekh.rowValue(r, eh).toDouble(), cekh.rowValue(r, er).toDouble());
    // The slip list takes the kind of the slip shown.
    const bool slipYok = cekb.IsEmpty() && cekb.State() != DataSetState::Insert;
    // For a new slip the kind came from the opener and stays. Otherwise the ISLEMTUR of the slip
    // shown replaces it, and with no slip to read the earlier kind is kept.
    if (!YeniKayitModu && !slipYok) BordroTuru = baslikMetni("ISLEMTUR");
    // The party's caption and edit.
    QLabel* etiket = u4EtiketBul(GirisPaneli, QStringLiteral("lblKODU"));
    // The same label serves both parties and its text is changed below, so a later call may find
    // it under either caption; the lookups therefore try the name first and then both texts.
    if (!etiket) etiket = u4EtiketBul(GirisPaneli, QStringLiteral("C.H.Kodu"));
    if (!etiket) etiket = u4EtiketBul(GirisPaneli, QStringLiteral("Banka Kodu"));
    QWidget* kontrol = u4EkranKontrolBul(GirisPaneli, QStringLiteral("KODU"));
    // The edit is looked up under both fields for the same reason: setDataField below moves it
    // between KODU and BKODU.
    if (!kontrol) kontrol = u4EkranKontrolBul(GirisPaneli, QStringLiteral("BKODU"));
    auto* edit = qobject_cast<TQDXDBComEdit5*>(kontrol);
    QWidget* firma = u4EkranKontrolBul(GirisPaneli, QStringLiteral("FIRMA"));
    QWidget* bankaAdi = u4EkranKontrolBul(GirisPaneli, QStringLiteral("BANKAADI"));
    // The party of the slip kind.
    const CekBordroTuru* tur = cekBordroTuru(BordroTuru);
    const CekTaraf taraf = tur ? tur->party : CekTaraf::Yok;
    if (etiket) etiket->setVisible(taraf != CekTaraf::Yok);
    if (kontrol) kontrol->setVisible(taraf != CekTaraf::Yok);
    if (firma) firma->setVisible(taraf == CekTaraf::Cari);
    if (bankaAdi) bankaAdi->setVisible(taraf == CekTaraf::Banka);
    if (taraf != CekTaraf::Yok && edit) {
        const bool cari = taraf == CekTaraf::Cari;
        if (etiket) etiket->setText(cari ? QStringLiteral("C.H.Kodu") : QStringLiteral("Banka Kodu"));
        // Bound field, table, key, order and filter change together. If only the field moved, the
        // list behind the edit would offer codes of the other party's table.
        edit->setDataField(cari ? QStringLiteral("KODU") : QStringLiteral("BKODU"));
        edit->XlTable = cari ? QStringLiteral("KART") : QStringLiteral("BANKA");
        edit->XlOrder = edit->XlKey = cari ? QStringLiteral("KODU") : QStringLiteral("BKODU");
        edit->XlFilter = cari ? QStringLiteral("CKP='K' or CKP='B'") : QString();
        edit->setEnabled(tarafSerbest);
    }
    // The list shows no slip yet: no kind to name.
    if (!slipYok || YeniKayitModu) setWindowTitle(BordroTuruKodAdi(2));
    // The own-cheque column is not for a bank slip.
    if (const int c = DBGrid2->columnOf(QStringLiteral("FIRCEK")); c >= 0)
        DBGrid2->view()->setColumnHidden(c, BordroTuru == QLatin1String("51"));
    // A stored slip gets no new one; its totals are shown.
    if (!YeniKayitModu) {
        btnyeni->setVisible(false);
        BordroToplam();
    }
    if (SiracekOlustur) SiracekOlustur->setVisible(BordroTuru == QLatin1String("51"));
}

void Tfcek::CekSatirlariOku()
{
    // The columns are opened before the reload, because the line shown last may have left them
    // read-only and the new rows are written into them.
    paraSutunlari(false);
    cekh.Close();
    cekh.Open();
    // With no slip the method ends here with cekh open but unfilled, which is enough for
    // BordroHazirla to walk its rows next.
    if (!cekb.Active() || cekb.IsEmpty()) return;
    Query q(*Baglanti, QStringLiteral("select * from CEKH A,CEKM B where A.EREFNO=B.EREFNO AND A.BOREFNO=:BOREFNO "
                                      "ORDER BY A.EHREFNO"));
    q.bind(QStringLiteral("BOREFNO"), baslikSayisi("BOREFNO"));
    q.exec();
    {
        // While this flag is set, the insert, delete and scroll handlers of the lines return at
        // once; without it each loaded row could run the movement query. The block closes before
        // cekhAfterScroll is called, so the flag is down again and the current line gets its
        // columns locked or opened.
        QScopedValueRollback yukleniyor(SatirYukleniyor, true);
        sorguSatirlariniYukle(q, cekh);
    }
    cekhAfterScroll();
}

void Tfcek::BordroToplam()
{
    if (!editing()) return;
    // The line being typed is saved before bordro() reads the rows, so that it counts in the
    // totals.
    satiriKaydet();
    CekBordro b = bordro();
    bordroToplamla(b, session().DovizKodlari[0], session().TutarOndalik);
    // Lines walked without the grid or the line events; the cursor comes back.
    const int cur = cekh.RecNo();
    {
        auto quiet = cekh.suspendEvents();
        cekh.DisableControls();
        // The index i pairs each row with b.satirlar[i], so this walk must meet the rows in the
        // order in which bordro() copied them. With the events suspended, neither the scrolling
        // nor the posts run the line handlers.
        int i = 0;
        for (cekh.First(); !cekh.Eof(); cekh.Next(), ++i) {
            Field& tl = cekh.FieldByName(QStringLiteral("TUTARTL"));
            // A row whose local amount is already right is not edited, so recomputing an unchanged
            // slip does not touch its lines.
            if (tl.asFloat() == b.satirlar[i].TUTARTL) continue;
            cekh.Edit();
            tl.setValue(b.satirlar[i].TUTARTL);
            cekh.Post();
        }
        if (cur > 0) cekh.setRecNo(cur);
        cekh.EnableControls();
    }
    toplamlariGoster(b);
}

void Tfcek::toplamlariGoster(const CekBordro& b)
{
    setHeader("ADET", b.ADET);
    setHeader("VADEGUN", b.VADEGUN);
    setHeader("VADETAR", b.VADETAR);
    setHeader("TUTAR", b.TUTAR);
    setHeader("TUTARTL", b.TUTARTL);
}

// Takes a plain copy of header and lines for the totals, the save and the delete. Rows are read by
// index, which leaves the cursor and a locked column alone; a closed line set gives a slip without
// lines. The list keeps the row order, on which BordroToplam relies.
CekBordro Tfcek::bordro() const
{
    CekBordro b;
    const auto t = [this](const char* f) { return baslikMetni(f); };
    const auto n = [this](const char* f) { return baslikSayisi(f); };
    b.BOREFNO = n("BOREFNO");
    b.ISLEMTUR = t("ISLEMTUR");
    b.TARIH = cekb.FieldByName(QStringLiteral("TARIH")).asDateTime();
    b.KODU = t("KODU");
    b.BKODU = t("BKODU");
    b.DOVKOD = t("DOVKOD");
    b.TUTAR = n("TUTAR");
    b.TUTARTL = n("TUTARTL");
    b.ADET = int(n("ADET"));
    b.VADEGUN = int(n("VADEGUN"));
    b.VADETAR = cekb.FieldByName(QStringLiteral("VADETAR")).asDateTime();
    b.EVRAK = t("EVRAK");
    b.ACIKLAMA = t("ACIKLAMA");
    b.OZELKOD = t("OZELKOD");
    b.MASKOD = t("MASKOD");
    b.PRJNO = n("PRJNO");
    b.CREFNO = n("CREFNO");
    b.BREFNO = n("BREFNO");
    b.KREFNO = n("KREFNO");
    const int rows = cekh.Active() ? cekh.rowsAtHand() : 0;
    const auto v = [this](int r, const char* f) { return cekh.rowValue(r, cekh.FieldByName(QLatin1String(f))); };
    for (int r = 0; r < rows; ++r) {
        CekSatiri s;
        s.EREFNO = v(r, "EREFNO").toDouble();
        s.EHREFNO = v(r, "EHREFNO").toDouble();
        s.DURUM = v(r, "DURUM").toString();
        s.BORCLU = v(r, "BORCLU").toString();
        s.BKODU = v(r, "BKODU").toString();
        s.BANKA = v(r, "BANKA").toString();
        s.SUBE = v(r, "SUBE").toString();
        s.HESAPNO = v(r, "HESAPNO").toString();
        s.CEKNO = v(r, "CEKNO").toString();
        s.TUTAR = v(r, "TUTAR").toDouble();
        s.DOVKOD = v(r, "DOVKOD").toString();
        s.TUTARTL = v(r, "TUTARTL").toDouble();
        s.DOVKUR = v(r, "DOVKUR").toDouble();
        s.VADE = v(r, "VADE").toDateTime();
        s.FIRCEK = v(r, "FIRCEK").toString();
        b.satirlar << s;
    }
    return b;
}

bool Tfcek::CekSonrakiHareketVar(double EHREFNO, double EREFNO)
{
    // True means the line must stay as it is, and the user has then been told already; callers
    // only have to abort.
    if (!cekSonrakiHareketVarBag(*Baglanti, EHREFNO, EREFNO)) return false;
    u4Uyari(QStringLiteral("Çek işlem görmüş, iptal edilemez"));
    return true;
}

// --- Header events ------------------------------------------------------------------------

void Tfcek::dSetNewRecord()
{
    Tfmastdet2::dSetNewRecord();
    setHeader("BOREFNO", u4NumaraAl(QStringLiteral("BOREFNO"), QStringLiteral("CEKB"), QStringLiteral("BOREFNO")));
    setHeader("DOVKOD", session().DovizKodlari[0]);
    setHeader("ISLEMTUR", BordroTuru);
    YeniBordro = true;
    if (m_hazir) CekSatirlariOku();
    // Taken last, so the number, currency and kind set above belong to the snapshot;
    // unsavedChanges then treats a slip holding only these defaults as empty.
    m_yeniDegerler = basliktakiDegerler();
}

QVariantList Tfcek::basliktakiDegerler() const
{
    QVariantList out;
    for (int i = 0; i < cekb.fieldCount(); ++i)
        if (cekb.field(i).isData()) out << cekb.field(i).value();
    return out;
}

bool Tfcek::unsavedChanges()
{
    // A new slip as it was started, without lines, holds nothing to save.
    if (cekb.State() == DataSetState::Insert && cekh.Active() && cekh.State() == DataSetState::Browse && cekh.IsEmpty()) {
        // UpdateRecord comes before the comparison so that text still standing in an edit counts
        // as a change.
        cekb.UpdateRecord();
        if (basliktakiDegerler() == m_yeniDegerler) return false;
    }
    return Tfmastdet2::unsavedChanges();
}

void Tfcek::dSetBeforeEdit()
{
    Tfmastdet2::dSetBeforeEdit();
    // Without the lock the edit does not start. Once taken, it is held until dSetAfterPost,
    // dSetAfterCancel or FormClose gives it back.
    if (!u4KayitKilitle(QStringLiteral("CEKB"), cekb, KilitAlanlari)) Abort();
    YeniBordro = false;
}

void Tfcek::dSetAfterCancel()
{
    Tfmastdet2::dSetAfterCancel();
    // The lines are not part of the header's record, so cancelling the header does not bring them
    // back; they are read from the database again.
    CekSatirlariOku();
    u4KilitAc(QStringLiteral("CEKB"), cekb, KilitAlanlari);
}

void Tfcek::dSetAfterDelete()
{
    Tfmastdet2::dSetAfterDelete();
    kilidiBirak();
    CekSatirlariOku();
}

void Tfcek::kilidiBirak()
{
    if (m_silKilidi.isEmpty()) return;
    // The key is emptied before the release starts, so a second call, such as a rollback handler
    // after the guard, finds nothing to do.
    releaseRecordLock(QStringLiteral("CEKB"), std::exchange(m_silKilidi, QString()));
}

// Steps 1 to 9 of the save read and may offer a new card: they run before its transaction.
void Tfcek::saveQuestions()
{
    Tfmastdet2::saveQuestions();
    satiriKaydet();
    const QString tur = baslikMetni("ISLEMTUR");
    const QDateTime tarih = cekb.FieldByName(QStringLiteral("TARIH")).asDateTime();
    donemVeFisKontrolu(tarih, QStringLiteral("E"), baslikSayisi("MHFISNO"));
    // A carry-over slip stays as it is.
    const QString saklanan = u4DegerOku(QStringLiteral("CEKB"), QStringLiteral("ACIKLAMA"),
                                        QStringLiteral("BOREFNO=") + QString::number(qint64(baslikSayisi("BOREFNO"))));
    // The test uses the description stored in CEKB, not the one on the form, so retyping ACIKLAMA
    // does not open a carry-over slip for saving.
    if (saklanan.trimmed() == QStringLiteral("DEVİR")) refuseSave(QStringLiteral("Devir bordrosu düzeltmeyiniz"));
    // The party the slip kind needs.
    const CekBordroTuru* t = cekBordroTuru(tur);
    const CekTaraf taraf = t ? t->party : CekTaraf::Yok;
    // The party's code is looked up only for the kinds that have one, after their own questions.
    if (taraf == CekTaraf::Cari) {
        if (baslikMetni("KODU").trimmed().isEmpty()) refuseSave(QStringLiteral("Müşteri kodu girilmemiş"));
        koduDenetle(QStringLiteral("KART"), QStringLiteral("KODU"), baslikMetni("KODU"));
    } else if (taraf == CekTaraf::Banka) {
        if (baslikMetni("BKODU").trimmed().isEmpty()) refuseSave(QStringLiteral("Banka kodu girilmemiş"));
        koduDenetle(QStringLiteral("BANKA"), QStringLiteral("BKODU"), baslikMetni("BKODU"));
        if (!u4BankaDovizKontrol(baslikMetni("BKODU"), baslikMetni("DOVKOD"))) Abort();
    } else if (tur == QLatin1String("56")) {
        // The collection goes into the cash box: the user must hold it, as for every cash writer.
        if (!u4KasaYetkiKontrol(cekKasaKodu(), true)) Abort();
    }
    // Date, cost code, project.
    if (tarih.isNull() || !tarih.isValid()) refuseSave(QStringLiteral("Tarih girilmemiş"));
    if (tur != QLatin1String("52") && !baslikMetni("MASKOD").trimmed().isEmpty())
        refuseSave(QStringLiteral("Masraf kodu girmeyiniz"));
    if (!u4ProjeNoKontrol(baslikSayisi("PRJNO"))) Abort();
    const CekBordro b = bordro();
    if (b.satirlar.isEmpty()) refuseSave(QStringLiteral("Kayıt girilmemiş"));
    // Every line: an amount, the slip's currency, whose cheque.
    for (const CekSatiri& s : b.satirlar) {
        if (s.TUTAR == 0) refuseSave(QStringLiteral("Tutar girilmemiş"));
        // A line takes the header's currency when it is started, but either may change afterwards.
        // One line in D on a slip in E stops the save, since the header has a single TUTAR and a
        // single currency for all lines.
        if (s.DOVKOD != b.DOVKOD) refuseSave(QStringLiteral("Bordro para cinsinden farklı çek satırı var"));
        if (s.FIRCEK.trimmed().isEmpty()) refuseSave(QStringLiteral("Firma/müşteri çeki belirli değil"));
        const bool firma = s.FIRCEK == QLatin1String("E");
        if (firma && s.BKODU.trimmed().isEmpty()) refuseSave(QStringLiteral("Banka kodu girilmemiş"));
        if (firma && !u4BankaDovizKontrol(s.BKODU, b.DOVKOD)) Abort();
        if (!s.VADE.isValid()) refuseSave(QStringLiteral("Vade tarihi girilmemiş"));
        // A line typed by hand has EREFNO 0, as it has no portfolio card yet. Only kind 51 and the
        // firm's own cheques may bring in such a line; on a slip of kind 55 a line with FIRCEK "H"
        // must come from an existing card.
        if (s.EREFNO == 0 && tur != QLatin1String("51") && !firma)
            refuseSave(QStringLiteral("Pörtföyde olmayan çek girilmiş"));
    }
}

void Tfcek::dSetBeforePost()
{
    Tfmastdet2::dSetBeforePost();
    Database& db = *Baglanti;
    m_yazilan = bordro();
    // The cards of the stored slip are read before cekBordroYaz replaces its lines. dSetAfterPost
    // passes them on with the written slip, so cards dropped from it are still known there.
    m_eskiKartlar = cekBordroKartlari(db, m_yazilan.BOREFNO);
    // The slip and its movements written; the header takes the totals.
    cekBordroYaz(db, m_yazilan, YeniBordro, session().DovizKodlari[0], session().TutarOndalik);
    // The totals and the three reference numbers are taken from m_yazilan after the write and must
    // reach the header now, before its own row is posted.
    toplamlariGoster(m_yazilan);
    setHeader("CREFNO", m_yazilan.CREFNO);
    setHeader("BREFNO", m_yazilan.BREFNO);
    setHeader("KREFNO", m_yazilan.KREFNO);
    // A changed slip is transferred again.
    setHeader("AKTAR2", QString());
}

void Tfcek::dSetAfterPost()
{
    Tfmastdet2::dSetAfterPost();
    Database& db = *Baglanti;
    cekBordroYazildi(db, m_yazilan, YeniBordro, m_eskiKartlar);
    u4KilitAc(QStringLiteral("CEKB"), cekb, KilitAlanlari);
    // The lines show the cards and movements as written once they are committed; a
    // rolled-back save keeps the lines as typed.
    QPointer<Tfcek> self(this);
    // The callback runs at the commit, which may come after the form is gone; QPointer is null by
    // then and the reload is skipped.
    db.afterCommit([self] {
        if (self) self->CekSatirlariOku();
    });
}

// Steps 1 to 3 of the delete; the later-movement check runs again inside its transaction.
void Tfcek::deleteQuestions()
{
    Tfmastdet2::deleteQuestions();
    // In edit mode the lock is already held and is not noted in m_silKilidi, so a refused delete
    // leaves the edit its lock. Only a lock taken here is remembered for release.
    if (!editing()) {
        if (!u4KayitKilitle(QStringLiteral("CEKB"), cekb, KilitAlanlari)) Abort();
        m_silKilidi = lockKey(cekb, KilitAlanlari);
    }
    // Each refusal below leaves by exception, and the guard then gives the lock back. It is
    // dismissed only when all questions are passed; from there dSetAfterDelete or the rollback
    // handler releases the lock.
    auto birak = qScopeGuard([this] { kilidiBirak(); });
    donemVeFisKontrolu(cekb.FieldByName(QStringLiteral("TARIH")).asDateTime(), QStringLiteral("E"), baslikSayisi("MHFISNO"));
    const CekBordro b = bordro();
    for (const CekSatiri& s : b.satirlar)
        if (CekSonrakiHareketVar(s.EHREFNO, s.EREFNO)) Abort();
    birak.dismiss();
}

void Tfcek::dSetBeforeDelete()
{
    Tfmastdet2::dSetBeforeDelete();
    const QString bilgi = QStringLiteral(",Müş.K: ") + baslikMetni("KODU") + QStringLiteral(",Ban.K: ")
                          + baslikMetni("BKODU") + QStringLiteral(",Tarih: ") + cekb.FieldByName(QStringLiteral("TARIH")).displayText()
                          + QStringLiteral(",Tutar: ") + cekb.FieldByName(QStringLiteral("TUTAR")).displayText();
    Database& db = *Baglanti;
    // A refusal inside leaves the lock to be released with the rollback's message.
    QPointer<Tfcek> self(this);
    db.onRollback([self] {
        if (self) self->kilidiBirak();
    });
    cekBordroSil(db, bordro(), bilgi);
}

bool Tfcek::FormClose()
{
    // State and key are read before the base call, because afterwards the header may no longer be
    // editing or on the same record. If the base refuses to close, the method returns with the
    // lock still held and the datasets open.
    const bool duzenleniyor = editing();
    const QString kilit = cekb.Active() && !cekb.IsEmpty() ? lockKey(cekb, KilitAlanlari) : QString();
    if (!Tfmastdet2::FormClose()) return false;
    if (duzenleniyor && !kilit.isEmpty()) releaseRecordLock(QStringLiteral("CEKB"), kilit);
    cekh.Close();
    cekb.Close();
    return true;
}

// --- Lines --------------------------------------------------------------------------------

void Tfcek::cekhNewRecord()
{
    // The new line may follow one whose amounts were locked. The columns are opened first, because
    // the defaults below go into those same columns.
    paraSutunlari(false);
    satirDegeri("DOVKOD", baslikMetni("DOVKOD"));
    satirDegeri("VADE", session().OturumTarihi);
    satirDegeri("FIRCEK", QStringLiteral("H"));
    for (const char* f : {"EREFNO", "EHREFNO", "TUTAR", "TUTARTL", "DOVKUR"}) satirDegeri(f, 0);
}

void Tfcek::cekhBeforeInsert()
{
    if (SatirYukleniyor || cekh.IsEmpty()) return;
    QAbstractItemModel* m = DBGrid2->view()->model();
    const QModelIndex cur = DBGrid2->view()->currentIndex();
    // A further line starts in the first column. The move also passes through gridCurrentChanged,
    // so leaving an amount cell this way still brings the totals up to date before the insert.
    if (m && cur.isValid()) DBGrid2->view()->setCurrentIndex(m->index(cur.row(), 0));
}

void Tfcek::cekhBeforeDelete()
{
    if (SatirYukleniyor) return;
    // The check runs when the line is removed, not just when the slip is saved, so a cheque with a
    // later movement cannot drop out of the slip.
    if (CekSonrakiHareketVar(satirSayiDegeri("EHREFNO"), satirSayiDegeri("EREFNO"))) Abort();
}

void Tfcek::paraSutunlari(bool salt)
{
    for (const char* f : kParaSutunlari) cekh.FieldByName(QLatin1String(f)).ReadOnly = salt;
}

void Tfcek::cekhAfterScroll()
{
    if (SatirYukleniyor || !cekh.Active()) return;
    const bool tasindi = !cekh.IsEmpty()
                         && !cekBaskaHareketYokBag(*Baglanti, satirSayiDegeri("EHREFNO"), satirSayiDegeri("EREFNO"));
    // ReadOnly belongs to the field and so holds for the whole column; it has to be set anew for
    // each line the cursor reaches. An empty set opens the columns without a query.
    paraSutunlari(tasindi);
}

void Tfcek::cekhFIRCEKChange(Field& f)
{
    const QString v = f.asString().trimmed().toUpper();
    // A blank value passes while typing, but saveQuestions refuses a line that still has none.
    if (!v.isEmpty() && v != QLatin1String("E") && v != QLatin1String("H"))
        refuseSave(QStringLiteral("Firma çeki alanına \"E\",\"H\" giriniz veya boş geçiniz"));
}

void Tfcek::cekhBKODUChange(Field& f)
{
    if (f.asString().trimmed().isEmpty()) return;
    // The bank card keeps no branch of its own in this dictionary: a firm's own column is taken.
    Query q(*Baglanti, QStringLiteral("select * from BANKA where BKODU=:BKODU"));
    q.bind(QStringLiteral("BKODU"), f.asString());
    q.exec();
    if (!q.next()) return;
    // Each pair names the line's column first and the bank card's second. A card column that the
    // query does not return is skipped and the line keeps its value; a returned DOVKOD replaces
    // the line's currency with the bank's.
    const std::pair<const char*, const char*> alanlar[] = {
        {"BANKA", "BADI"}, {"SUBE", "SUBE"}, {"HESAPNO", "HESAPNO"}, {"DOVKOD", "DOVKOD"}};
    for (const auto& [satir, kart] : alanlar)
        if (q.columnIndex(QLatin1String(kart)) >= 0)
            satirDegeri(satir, q.value(QLatin1String(kart)));
}

bool Tfcek::DBGrid2KeyDown(QKeyEvent* e)
{
    if (Tfmastdet2::DBGrid2KeyDown(e)) return true;
    if (e->key() == Qt::Key_F7 && e->modifiers() == Qt::NoModifier) {
        SpCekLstClick();
        return true;
    }
    // Keys that neither the base nor F7 took are judged by the column they fall into; a true
    // result keeps the key from the cell.
    const Field* f = DBGrid2->model()->fieldOf(DBGrid2->view()->currentIndex().column());
    return f && DBGrid2KeyPress(f->FieldName, e);
}

bool Tfcek::DBGrid2KeyPress(const QString& Alan, QKeyEvent* e)
{
    // Only typed characters: Tab, Enter and the arrows still leave the column.
    if (Alan.compare(QLatin1String("BKODU"), Qt::CaseInsensitive) != 0 || e->text().isEmpty() || !e->text().at(0).isPrint())
        return false;
    // True swallows the character. On a line with FIRCEK "H" nothing can be typed into BKODU,
    // while with "E" the same key reaches the cell.
    return cekh.Active() && satirMetni("FIRCEK") != QLatin1String("E");
}

void Tfcek::gridCurrentChanged(const QModelIndex& cur, const QModelIndex& prev)
{
    // No cell was left when there is no previous index, as on the first entry into the grid.
    // Moving down within one column does count, because the row differs.
    if (!prev.isValid() || (cur.isValid() && cur.column() == prev.column() && cur.row() == prev.row())) return;
    if (const Field* f = DBGrid2->model()->fieldOf(prev.column())) DBGrid2ColExit(f->FieldName);
}

void Tfcek::DBGrid2ColExit(const QString& Alan)
{
    if (SatirYukleniyor || !cekh.Active()) return;
    if (!isOneOf(Alan.toUpper(), {"VADE", "TUTAR", "DOVKOD", "TUTARTL", "DOVKUR"})) return;
    const bool satirVar = !cekh.IsEmpty() || cekh.State() == DataSetState::Insert; // the first line typed counts
    if (Alan.compare(QLatin1String("DOVKOD"), Qt::CaseInsensitive) == 0 && satirVar) {
        if (cekh.State() == DataSetState::Browse) cekh.Edit();
        const QString dov = satirMetni("DOVKOD").toUpper();
        Field& kur = cekh.FieldByName(QStringLiteral("DOVKUR"));
        // The day's rate is filled in only where the rate is still 0 and the column is open, so a
        // typed rate stays. It is read for the line's due date VADE, not for the slip's date.
        if (!kur.ReadOnly && kur.asFloat() == 0 && isOneOf(dov, {"E", "D", "S", "Y"}))
            kur.setValue(u4GunlukKurOku(dov, cekh.FieldByName(QStringLiteral("VADE")).asDateTime()));
    }
    BordroToplam();
}

void Tfcek::DBGrid2EditButtonClick()
{
    if (!cekh.Active() || (cekh.IsEmpty() && cekh.State() != DataSetState::Insert)
        || satirMetni("FIRCEK") != QLatin1String("E"))
        return;
    QString secilen;
    u4listAc(QStringLiteral("BANKA"), QString(), QString(), QStringLiteral("BKODU"), QString(), QString(), &cekh,
             satirMetni("BKODU"), QString(), QString(), secilen);
    // An empty result means nothing was chosen, and the line has not been put into edit yet, so it
    // stays untouched.
    if (secilen.isEmpty()) return;
    if (cekh.State() == DataSetState::Browse) cekh.Edit();
    satirDegeri("BKODU", secilen);
    cekh.Post();
}

// Adds the card with this number as a new line; an unknown number adds nothing. The line in
// progress is saved before the append. EHREFNO is not copied and keeps the 0 from cekhNewRecord,
// since the card has no movement on this slip yet.
void Tfcek::addCardLine(double erefno)
{
    Query q(*Baglanti, QStringLiteral("select * from CEKM where EREFNO=:EREFNO"));
    q.bind(QStringLiteral("EREFNO"), erefno);
    q.exec();
    if (!q.next()) return;
    satiriKaydet();
    cekh.Append();
    // Opened once more after the append, because TUTAR, DOVKOD, VADE and the other lockable
    // columns are among those copied next.
    paraSutunlari(false);
    for (const char* f : {"EREFNO", "BORCLU", "BKODU", "BANKA", "SUBE", "HESAPNO", "CEKNO", "TUTAR", "DOVKOD", "TUTARTL",
                          "DOVKUR", "VADE", "FIRCEK"}) {
        Field& x = cekh.FieldByName(QLatin1String(f));
        const auto quiet = cekh.suspendEvents(); // the card's values as they stand, unchecked
        x.setValue(q.value(QLatin1String(f)));
    }
    cekh.Post();
}

void Tfcek::SpeedButton1Click()
{
    Tfmastdet2::SpeedButton1Click();
    BordroToplam();
}

void Tfcek::SpCekLstClick()
{
    if (!cekkartAcSeam().installed()) return;
    cekkartAcSeam()(*this, QStringLiteral("S"), cekb.FieldByName(QStringLiteral("TARIH")).asDateTime());
    // The picker may have added lines, for instance through addCardLine, so the totals are taken
    // again when it returns.
    BordroToplam();
}

void Tfcek::SiracekOlusturClick()
{
    if (BordroTuru != QLatin1String("51") || !cekSiraliOlusturSeam().installed()) return;
    cekSiraliOlusturSeam()(*this, cekh);
}

// --- Printing -----------------------------------------------------------------------------

BelgeCiktilari* Tfcek::bordroCiktisi()
{
    // A kind without a party to print for gives null; the print and design actions test for that
    // and do nothing.
    const CekTaraf taraf = cekBaskiTarafi(BordroTuru);
    return taraf == CekTaraf::Yok ? nullptr : taraf == CekTaraf::Cari ? &cariCikti : &bankaCikti;
}

// --- Opener -------------------------------------------------------------------------------

Tfcek* cekAc(const FormOptions& o)
{
    return openForm<Tfcek>(o, [&](Tfcek& f) { f.BordroTuru = o.tur; });
}

void declareCek()
{
    // The menu's slips: a new slip of a kind, or with no kind the list of all.
    FormDeclaration d = Tfcek::declaration();
    const auto slip = [](const char* code, const char* module, const char* kind) {
        // The kind also decides the mode: "51" opens a new slip of that kind, while the empty kind
        // of the last entry leaves yeni false and BordroHazirla takes the kind from each slip
        // shown.
        const QString k = QLatin1String(kind);
        return MenuOpening{QLatin1String(code), QLatin1String(module),
                           {.yeni = !k.isEmpty(), .tur = k}};
    };
    d.menuOpenings = {slip("190101", "M_CEK_51", "51"),       slip("190102", "M_CEK_52", "52"),
                      slip("190103", "M_CEK_53", "53"),       slip("19010401", "M_CEK_55", "55"),
                      slip("19010402", "M_CEK_56", "56"),     slip("19010403", "M_CEK_57", "57"),
                      slip("19010404", "M_CEK_58", "58"),     slip("19010405", "M_CEK_59", "59"),
                      slip("19010406", "M_CEK_60", "60"),     slip("19010407", "M_CEK_61", "61"),
                      slip("19010408", "M_CEK_62", "62"),     slip("19010409", "M_CEK_63", "63"),
                      slip("19010410", "M_CEK_68", "68"),     slip("19010501", "M_CEK_64", "64"),
                      slip("19010502", "M_CEK_65", "65"),     slip("1902", "M_CEK_ESKI_BORDRO", "")};
    declareForm(DeclaredForm{d,
                             [](const FormOptions& o) -> QWidget* { return cekAc(o); },
                             {}});
}

} // namespace vx
