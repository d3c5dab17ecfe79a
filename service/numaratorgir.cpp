/*
 * Records counter readings of a customer, a header with a line per system, and lists the stored
 * readings of one system. On a save, saveQuestions can stop it, dSetBeforePost notes the systems
 * the stored lines count, writeDetail replaces those lines, and dSetAfterPost recomputes the parts
 * of old and new systems. A delete reads the systems, removes the lines and then recomputes.
 * SatirYukleniyor is shared by the line events and the code that fills lines, so checks meant for
 * typing stay quiet during loading. The list opens the form with itself as caller, and the form
 * refreshes it on closing.
 */
#include "service/numaratorgir.h"

#include "accounts/sublist.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/u4alan.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/bellektablosu.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4listac.h"
#include "framework/u4pencere.h"
#include "reporting/ultimdbreport.h"
#include "service/omurluhesap.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace vx {

namespace {

const QString kSISNO = QStringLiteral("SISNO");
const QString kFISNO = QStringLiteral("FISNO");
const QString kKODU = QStringLiteral("KODU");
// The counters compared one by one with earlier readings; the last four must also add up to the
// first, NUM1.
const char* const kSayaclar[] = {"NUM1", "NUMA4SB", "NUMA3SB", "NUMA4R", "NUMA3R"};

// A system card of the customer; a missing one offers its new record.
bool sistemVar(const QString& kodu, const QString& sisno)
{
    // Both the field event of a line and the save come through here, so a system filled in by
    // code, which the event lets pass, still meets the same test before it is stored.
    return kodListede(QStringLiteral("TEKNIKT"), kSISNO, QStringLiteral("KODU=:KODU"), kodu, sisno);
}

} // namespace

// --- Tfnumaratorgir ---------------------------------------------------------------------

const FormDeclaration& Tfnumaratorgir::declaration()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfnumaratorgir"),
                                   .table = QStringLiteral("NUMARATORM"),
                                   .module = QStringLiteral("M_NUMARATORGIR"),
                                   .screen = QStringLiteral("0185"),
                                   .caption = QStringLiteral("Numaratör Girişi"),
                                   .returnField = kFISNO,
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("0209")}};
    return d;
}

// numaratorh and SatirYukleniyor are declared before m_satirlar in the class, so both are
// constructed when m_satirlar receives them here. Members are initialised in declaration order, so
// moving m_satirlar up in the header would break this.
Tfnumaratorgir::Tfnumaratorgir(QWidget* parent)
    : Tfmastdet2i(parent), numaratorm(nullptr, QStringLiteral("NUMARATORM")),
      numaratorh(nullptr, QStringLiteral("NUMARATORH")),
      m_satirlar{numaratorh, QString(), QStringLiteral("delete from NUMARATORH where FISNO=:FISNO"),
                 satirEkler({.tablo = QStringLiteral("NUMARATORH"),
                             .baslikAlanlari = {"FISNO"},
                             .alanlar = {"HESAP"},
                             .metinler = {"SISNO"},
                             .tamSayilar = {"NUM1", "NUMA4SB", "NUMA3SB", "NUMA4R", "NUMA3R", "FIRE"},
                             .sayac = QStringLiteral("NUMARATORHNO"),
                             .refAlan = QStringLiteral("REFNO"),
                             // Any mark is stored as "X".
                             .donustur =
                                 [](QVariantMap& s) {
                                     // Blanks alone count as no mark: "  " is stored empty, "*"
                                     // becomes "X".
                                     const bool isaret = !s.value(QStringLiteral("HESAP")).toString().trimmed().isEmpty();
                                     s[QStringLiteral("HESAP")] = isaret ? QStringLiteral("X") : QString();
                                 }}),
                 SatirYukleniyor}
{
    applyDeclaration(*this, declaration());
    setWindowTitle(QStringLiteral("Numaratör Bilgileri"));
    useLiveMaster(numaratorm);
    // Deleted by the reading once it has read the systems they count.
    declareDetail(numaratorh, DetailDeclaration{.table = numaratorh.TableName,
                                                .link = dictionaryLink(numaratorh.TableName),
                                                .deletedWithHeader = false});
    numaratorh.OrderBy = QStringLiteral("REFNO");
    // The flag goes up before the fields are set, so the SISNO check installed in MasterShow does
    // not run for a value supplied by code. A line added while the flag is already up takes
    // neither a number nor the opener's system from here.
    numaratorh.OnNewRecord = [this](DataSet&) {
        if (SatirYukleniyor) return;
        QScopedValueRollback yeni(SatirYukleniyor, true);
        numaratorh.FieldByName(QStringLiteral("REFNO"))
            .setValue(
                u4NumaraAl(QStringLiteral("NUMARATORHNO"), QStringLiteral("NUMARATORH"), QStringLiteral("REFNO")));
        if (!SisNo.isEmpty()) numaratorh.FieldByName(kSISNO).setValue(SisNo);
    };
    // Lines posted while the flag is up skip the empty-field check; it is meant for lines the user
    // enters.
    numaratorh.BeforePost = [this](DataSet& d) {
        if (!SatirYukleniyor) u4BosAlanKontrol(d);
    };
    // The reading's number is whole; the screen gives every number edit the amount decimals.
    belge.tamSayiEditleri = {"FISNO"};
    belge.tablolar = {{&numaratorm, "NUMARATORM", {"FISNO"}}, {&numaratorh, "NUMARATORH"}};
    satirlarYenilenir([this] { Data2Temp(); }, 100);
}

Tfnumaratorgir::~Tfnumaratorgir()
{
    // numaratorh belongs to this class and is destroyed before the base part, which holds
    // dSourceh. Detaching first keeps the source from pointing at a dead dataset.
    dSourceh.setDataSet(nullptr);
}

void Tfnumaratorgir::MasterShow()
{
    u4FormDiziEkle(&staticMetaObject);
    verileriBagla();
    // A system typed into a line must be a card of the reading's customer.
    numaratorh.FieldByName(kSISNO).OnValidate = [this](Field& f) {
        // An empty value passes without a lookup, so the system of a line can be cleared while
        // editing; saveQuestions looks up the system of each entered line again.
        if (SatirYukleniyor || f.asString().isEmpty()) return;
        if (!sistemVar(numaratorm.FieldByName(kKODU).asString(), f.asString())) Abort();
    };
    u4AlanFormatla(numaratorh);
    Tfmastdet2i::MasterShow();
    Splitter1->setSizes({100, 400});
    cxSatirSekli(*cxGrid1, QStringLiteral("L_NUMARATORH"), true);
    satirKodListesi(*cxGrid1, numaratorh, kSISNO,
                    {.Table = QStringLiteral("TEKNIKT"),
                     .Filter = QStringLiteral("KODU=:KODU"),
                     .KeyField = kSISNO,
                     .ReturnFields = kSISNO,
                     .CallerDataSet = &numaratorm});
    // The list passes "1" when it opens one stored reading by double click; the lines of that
    // reading are then read here at once.
    if (ListeGizle == QLatin1String("1")) Data2Temp();
    if (YeniKayitModu) {
        cxGrid1->setFocus();
        const int c = cxGrid1->columnOf(QStringLiteral("NUM1"));
        // A negative column index or a grid without a model gives no cell to move to, so both are
        // tested before the first line's NUM1 is made current.
        if (c >= 0 && cxGrid1->view()->model())
            cxGrid1->view()->setCurrentIndex(cxGrid1->view()->model()->index(0, c));
    }
}

void Tfnumaratorgir::Data2Temp()
{
    // The flag rises before Cancel, so dropping a half-entered line and reading the new ones both
    // run without the line checks. The open edit has to end first, because the refresh replaces
    // the lines it belongs to.
    QScopedValueRollback yukleniyor(SatirYukleniyor, true);
    if (duzenleniyor(numaratorh)) numaratorh.Cancel();
    declaredDetail()->refresh();
}

void Tfnumaratorgir::dSetNewRecord()
{
    // The base prepares the record before the values below go in, so they are the ones that
    // remain. Kodu is empty when the opener gave no customer.
    Tfmastdet2i::dSetNewRecord();
    const auto set = [this](const QString& f, const QVariant& v) { numaratorm.FieldByName(f).setValue(v); };
    set(kFISNO, u4NumaraAl(QStringLiteral("NUMARATORMNO"), QStringLiteral("NUMARATORM"), kFISNO));
    QString pers;
    u4PersKodu(pers);
    set(QStringLiteral("DATAGIREN"), pers);
    set(kKODU, Kodu);
    numaratorh.Append(); // the lines follow the new number
}

void Tfnumaratorgir::saveQuestions()
{
    Tfmastdet2i::saveQuestions();
    u4BosAlanKontrol(numaratorm);
    if (!u4DonemKontrol(numaratorm.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    // The systems of all lines are looked up before the first counter comparison, so an unknown
    // system ends the save before the user has to read any warning about counters.
    const std::vector<QVariantMap> satirlar = girilenSatirlar(m_satirlar);
    const QString kodu = numaratorm.FieldByName(kKODU).asString();
    for (const QVariantMap& s : satirlar)
        if (!sistemVar(kodu, s.value(kSISNO).toString())) Abort();

    Database& db = *numaratorm.Connection;
    const QVariant tarih = numaratorm.FieldByName(QStringLiteral("TARIH")).value();
    for (const QVariantMap& s : satirlar) {
        const QString sisno = s.value(kSISNO).toString();
        // Without GROUP BY one row comes back even when no earlier reading exists, with NULL
        // maxima. Each maximum is taken on its own column, so they can come from different
        // readings: NUM1 500 with NUMA4SB 200 and NUM1 450 with NUMA4SB 250 give 500 and 250.
        // Readings of the same date are left out by the strict "<".
        Query q(db, QStringLiteral("select max(H.NUM1) as NUM1"
                                   ",max(H.NUMA4SB) as NUMA4SB"
                                   ",max(H.NUMA3SB) as NUMA3SB"
                                   ",max(H.NUMA4R) as NUMA4R"
                                   ",max(H.NUMA3R) as NUMA3R "
                                   "from NUMARATORM M, NUMARATORH H "
                                   "where M.FISNO=H.FISNO AND M.KODU=:KODU and H.SISNO=:SISNO "
                                   "AND M.TARIH<:TARIH"));
        q.bind({{kKODU, kodu}, {kSISNO, sisno}, {QStringLiteral("TARIH"), tarih}});
        q.exec();
        // One lower counter is enough, and the message appears once per line however many are
        // lower. It is a warning: the checks go on after it.
        bool dusuk = false;
        if (q.next())
            for (const char* c : kSayaclar)
                if (tamSayi(s.value(QLatin1String(c))) < tamSayi(q.value(QLatin1String(c)))) dusuk = true;
        if (dusuk)
            u4Uyari(QStringLiteral("Önceki bir tarihde daha yüksek numaratör girilmiş\r\n\r\nSistem No: ") + sisno);
        // The parts must match the total exactly: 400+100+300+200 fits a NUM1 of 1000, while 999
        // is turned down.
        int toplam = 0;
        for (const char* c : {"NUMA4SB", "NUMA3SB", "NUMA4R", "NUMA3R"}) toplam += tamSayi(s.value(QLatin1String(c)));
        if (toplam != tamSayi(s.value(QStringLiteral("NUM1"))))
            reddet(QStringLiteral("Numaratorler toplamı, Top.Numaratorden farklı"));
    }
}

QSet<QString> Tfnumaratorgir::kayitliSistemler()
{
    // Reads the table and not the lines on screen, so the answer depends on the moment of the
    // call: the old systems before the lines are written, the new ones afterwards. The save uses
    // both.
    QSet<QString> out;
    Query q(*numaratorm.Connection, QStringLiteral("select distinct SISNO from NUMARATORH where FISNO=:FISNO"));
    q.bind(kFISNO, numaratorm.FieldByName(kFISNO).value());
    q.exec();
    while (q.next()) out.insert(q.text(kSISNO));
    return out;
}

void Tfnumaratorgir::omurluHesapla(const QString& kodu, const QSet<QString>& sistemler)
{
    // Blank codes must not get through: arz_omurluHesaplaBag takes a blank system as all systems
    // of the customer and a blank customer as the whole table, so one empty code would start a far
    // larger run.
    for (const QString& s : sistemler)
        if (!kodu.trimmed().isEmpty() && !s.trimmed().isEmpty()) arz_omurluHesaplaBag(*numaratorm.Connection, kodu, s);
}

void Tfnumaratorgir::dSetBeforePost()
{
    Tfmastdet2i::dSetBeforePost();
    // The systems the reading counted before this save lose it when their lines go.
    m_eskiKodu = numaratorm.State() == DataSetState::Insert ? QString()
                                                              : numaratorm.FieldByName(kKODU).oldValue().toString();
    // Has to be read before writeDetail replaces the stored lines. The customer comes from
    // oldValue for a similar reason: the field may already hold a new code.
    m_eskiSistemler = kayitliSistemler();
}

void Tfnumaratorgir::writeDetail()
{
    // Not the lines' own changes: every save numbers the lines afresh and stores any mark
    // of HESAP as "X", so they are rewritten as a whole.
    bellekSatirlariniYaz(m_satirlar);
    detailWrittenOnCommit();
}

void Tfnumaratorgir::dSetAfterPost()
{
    Tfmastdet2i::dSetAfterPost();
    // The header and its lines are written now: the parts count this reading.
    const QString kodu = numaratorm.FieldByName(kKODU).asString();
    QSet<QString> sistemler = kayitliSistemler();
    // With the same customer, systems A and B before and B and C now are recomputed as A, B and C,
    // with B done once. If the customer changed from X to Y, X is recomputed for A and B and Y for
    // B and C. A new reading has no old customer and takes the first branch.
    if (m_eskiKodu.isEmpty() || m_eskiKodu.compare(kodu, Qt::CaseInsensitive) == 0) sistemler.unite(m_eskiSistemler);
    else omurluHesapla(m_eskiKodu, m_eskiSistemler);
    omurluHesapla(kodu, sistemler);
}

void Tfnumaratorgir::deleteQuestions()
{
    Tfmastdet2i::deleteQuestions();
    // The same period check as on saving, here against the date of the reading to be deleted.
    if (!u4DonemKontrol(numaratorm.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
}

void Tfnumaratorgir::dSetBeforeDelete()
{
    Tfmastdet2i::dSetBeforeDelete();
    // Read first, because the lines are what tells which systems were counted. The recomputation
    // comes after their removal: its query joins header and lines, so the reading no longer counts
    // although its header still exists.
    const QSet<QString> sistemler = kayitliSistemler();
    declaredDetail()->deleteLines();
    omurluHesapla(numaratorm.FieldByName(kKODU).asString(), sistemler);
}

bool Tfnumaratorgir::FormClose()
{
    if (!Tfmastdet2i::FormClose()) return false;
    // CagiranForm is a QPointer, so a list destroyed in the meantime reads as null; the cast then
    // gives null too, as it does for a caller of another type.
    if (auto* liste = qobject_cast<Tfnumaratorlist*>(CagiranForm.data())) liste->Numarator_Refresh();
    return true;
}

Tfnumaratorgir* numaratorgirAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, QWidget* Cagiran,
                               const QString& SisNo, const QString& Kodu, const QString& ListeGizle)
{
    return openForm<Tfnumaratorgir>(
        {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle, .owner = Cagiran},
        [&](Tfnumaratorgir& f) {
            f.CagiranForm = Cagiran;
            f.Kodu = Kodu;
            f.SisNo = SisNo;
        });
}

// --- Tfnumaratorlist --------------------------------------------------------------------

Tfnumaratorlist::Tfnumaratorlist(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfnumaratorlist"));
    setWindowTitle(QStringLiteral("Numaratör Listesi"));
    resize(640, 420);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& text, std::function<void()> click) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The handler is moved into the wrapper, so `click` must not be used after this line.
        connect(b, &QToolButton::clicked, this, guarded(std::move(click)));
        bar->addWidget(b);
        return b;
    };
    btnNumaratorGir = button("btnNumaratorGir", QStringLiteral("Numarator Gir"), [this] { btnNumaratorGirClick(); });
    btnRapor = button("btnRapor", QStringLiteral("Rapor"), [this] { btnRaporClick(); });
    bar->addStretch(1);
    btnCikis = button("btnCikis", QStringLiteral("     Çıkış     "), [this] { close(); });
    l->addLayout(bar);
    auto* sayfa = new QWidget(this);
    l->addWidget(sayfa, 1);
    liste = std::make_unique<SubList>(sayfa, "DBGrid1");
    liste->onOpen([this] { DBGrid1DblClick(); });
}

// Defined here, where SubList is a complete type; the unique_ptr member could not be destroyed
// with only the forward declaration of the header.
Tfnumaratorlist::~Tfnumaratorlist() = default;

void Tfnumaratorlist::MasterShow()
{
    liste->setLayout(QStringLiteral("L_NUMARATORH2"), dbDeri().connection());
    Numarator_Refresh();
}

void Tfnumaratorlist::Numarator_Refresh()
{
    Database& db = dbDeri().connection();
    // The grid lets go of the old dataset before the assignment below destroys it; otherwise it
    // would hold a dangling pointer until the new one is attached at the end.
    liste->grid->setDataSet(nullptr);
    liste->data = std::make_unique<QueryDataSet>(
        &db, QStringLiteral("select M.FISNO,M.TARIH,H.SISNO,H.NUM1,H.NUMA4SB,H.NUMA3SB,H.NUMA4R,H.NUMA3R,H.FIRE,H.HESAP "
                            "from NUMARATORM M, NUMARATORH H "
                            "where M.FISNO=H.FISNO "
                            "  and M.KODU=:KODU "
                            "  and H.SISNO=:SISNO "
                            " ORDER BY M.TARIH DESC, H.REFNO DESC"));
    liste->data->Parameters = {{kKODU, Kodu}, {kSISNO, SisNo}};
    // The columns' types from the two tables, so numbers and dates show in their formats.
    u4AlanlariYapBag(QStringLiteral("NUMARATORH"), *liste->data, db);
    // TARIH comes from the header table, not from NUMARATORH, so its date type is added by hand.
    // The field definitions are in place before Open.
    liste->data->addField(QStringLiteral("TARIH"), u'D');
    liste->data->FieldByName(kFISNO).DisplayFormat = QStringLiteral("0");
    liste->data->Open();
    u4AlanFormatla(*liste->data);
    liste->grid->setDataSet(liste->data.get());
}

void Tfnumaratorlist::btnNumaratorGirClick()
{
    numaratorgirAc(false, true, QString(), this, SisNo, Kodu, QString());
}

void Tfnumaratorlist::btnRaporClick()
{
    QString baslik = windowTitle(), sonuc;
    u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), baslik, false, false, sonuc);
    // An empty title ends the command without printing.
    if (sonuc.isEmpty()) return;
    cxGridYazdir(liste->grid, sonuc, QString());
}

void Tfnumaratorlist::DBGrid1DblClick()
{
    if (!liste->hasRow()) return;
    // Written without exponent or decimals because it becomes part of a condition: 1234567 gives
    // "1234567", where the default format of QString::number would give "1.23457e+06".
    const QString fisNo = QString::number(liste->value("FISNO").toDouble(), 'f', 0);
    numaratorgirAc(false, false, QStringLiteral("FISNO=") + fisNo, this, SisNo, Kodu, QStringLiteral("1"));
}

void Tfnumaratorlist::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Closes through the same wrapper as the buttons, and Escape is not passed on to the base
        // class.
        guarded([this] { close(); })();
        return;
    }
    QWidget::keyPressEvent(e);
}

Tfnumaratorlist* numaratorlistAc(const QString& Kodu, const QString& SisNo, QWidget* Sahip)
{
    auto* f = openMdiForm<Tfnumaratorlist>(Sahip);
    f->Kodu = Kodu;
    f->SisNo = SisNo;
    // Must follow the two assignments, since the refresh it runs binds Kodu and SisNo as query
    // parameters.
    f->MasterShow();
    return f;
}

} // namespace vx
