/*
 * Shows the payment plan form, a header with instalment lines, and the dialog that generates those
 * lines. odemepln2Ac decides between a new plan and one already linked to the document, then hands
 * the caller's values to the form, where dSetNewRecord turns them into the header's first values.
 * The generator only fills sonuc; OdemePlaniOlustur1Click reads it after the dialog is accepted
 * and appends the rows to the grid's data set. The save then runs dSetBeforePost, which checks the
 * lines and stamps them with the plan's number and kind.
 */
#include "accounts/odemepln2.h"

#include "framework/plainform.h"
#include "core/db/dialect.h"
#include "core/dmderi.h"
#include "core/recordcycle.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/ui/u4fmsg.h"
#include "core/u4liste.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "framework/bellektablosu.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4listac.h"
#include "framework/unboundedits.h"
#include "reporting/formyazdir.h"
#include "reporting/modalform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace vx {

Tfodemeplncrt* fodemeplncrt = nullptr;

namespace {

// odemepln2Ac joins a column name from this list into its SQL text, so a name added here must be a
// real column of ODEMEPLNM.
const char* const kBagAlanlari[] = {"FATNO", "SIPNO", "TEKLIFNO", "BAKIMNO", "ODMFISNO"};

QString str(const DataSet& d, const char* f) { return d.FieldByName(QLatin1String(f)).asString().trimmed(); }

TaCalcEdit* calcEdit(QWidget* parent, const char* name)
{
    auto* e = new TaCalcEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(120);
    return e;
}

} // namespace

// Case is ignored but blanks are not: fatno matches FATNO, while a name with a space before it
// does not.
bool odemePlanBagAlani(const QString& column)
{
    for (const char* c : kBagAlanlari)
        if (column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// --- The generator ------------------------------------------------------------------

Tfodemeplncrt::Tfodemeplncrt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fodemeplncrt"));
    setWindowTitle(QStringLiteral("Ödeme Planı Oluştur"));
    auto* g = new QGridLayout;
    const auto row = [&](int r, const QString& caption, QWidget* w, const QString& hint = QString()) {
        g->addWidget(new QLabel(caption, this), r, 0);
        g->addWidget(w, r, 1);
        if (!hint.isEmpty()) g->addWidget(new QLabel(hint, this), r, 2);
    };
    aCalcEdit1 = calcEdit(this, "aCalcEdit1");
    aCalcEdit2 = calcEdit(this, "aCalcEdit2");
    aCalcEdit3 = calcEdit(this, "aCalcEdit3");
    aCalcEdit3->setMaxLength(2);
    aCalcEdit4 = calcEdit(this, "aCalcEdit4");
    aCalcEdit4->setMaxLength(3);
    aDateEdit1 = new TaDateEdit(this, "aDateEdit1");
    aDateEdit2 = new TaDateEdit(this, "aDateEdit2");
    row(0, QStringLiteral("Toplam Tutar"), aCalcEdit1);
    row(1, QStringLiteral("Ödenen"), aCalcEdit2);
    row(2, QStringLiteral("Taksit Sayısı"), aCalcEdit3, QStringLiteral("[1-99]"));
    row(3, QStringLiteral("Vade Aralığı"), aCalcEdit4, QStringLiteral("[GÜN]"));
    row(4, QStringLiteral("İlk Vade"), aDateEdit1);
    row(5, QStringLiteral("Tahsilat Tarihi"), aDateEdit2);
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnCikis = new QPushButton(QStringLiteral("Çıkış"), this);
    btnCikis->setObjectName(QStringLiteral("btnCikis"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnCikis);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(buttons);
    connect(btnTamam, &QPushButton::clicked, this, guarded([this] { btnTamamClick(); }));
    connect(btnCikis, &QPushButton::clicked, this, guarded([this] { reject(); }));
}

PlanGeneratorInput Tfodemeplncrt::input() const
{
    PlanGeneratorInput in;
    in.toplam = aCalcEdit1->value();
    in.odenen = aCalcEdit2->value();
    // int() drops the fraction before the checks see it, so 2.9 becomes 2 instalments and 0.5
    // becomes 0, which planGeneratorCheck refuses.
    in.taksit = int(aCalcEdit3->value());
    in.aralik = int(aCalcEdit4->value());
    in.ilkVade = aDateEdit1->date();
    in.tahsilat = aDateEdit2->date();
    return in;
}

void Tfodemeplncrt::btnTamamClick()
{
    const PlanGeneratorInput in = input();
    if (const QString m = planGeneratorCheck(in); !m.isEmpty()) {
        u4Uyari(m);
        return;
    }
    // Filled before accept(), because the caller reads sonuc as soon as the dialog returns
    // Accepted. Amounts are rounded to the session's decimals.
    sonuc = planInstalments(in, session().TutarOndalik);
    accept();
}

void Tfodemeplncrt::keyPressEvent(QKeyEvent* e)
{
    guarded([&] {
        if (e->key() == Qt::Key_Escape) reject();
        else QDialog::keyPressEvent(e);
    })();
}

// --- The plan form ------------------------------------------------------------------

const FormDeclaration& Tfodemepln2::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfodemepln2"),
                                   .table = QStringLiteral("ODEMEPLNM"),
                                   .module = QStringLiteral("M_ODEMEPLN"),
                                   .screen = QStringLiteral("0066"),
                                   .caption = QStringLiteral("Ödeme Planı"),
                                   .returnField = QStringLiteral("ODMFISNO"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("161702")}};
    return d;
}

Tfodemepln2::Tfodemepln2(QWidget* parent)
    : Tfmastdet2(parent), ODEMEPLNM(nullptr, QStringLiteral("ODEMEPLNM")), odemeplnh(nullptr, QStringLiteral("ODEMEPLNH"))
{
    takeDeclaration(declaration());
    useLiveMaster(ODEMEPLNM);
    belge.tablolar = {{&ODEMEPLNM, "ODEMEPLNM"}};
    // Display-only names and dates of the account and the linked documents, read again when
    // one of their codes changes and with the record; a document's table may not be there.
    const auto arama = [](QueryDataSet& v, const char* sql, const char* tablo) {
        return BaslikAramasi{&v, QLatin1String(sql), QLatin1String(tablo), true};
    };
    belge.aramalar = {arama(kart, "select KODU,FIRMA from KART where KODU=:KODU", "KART"),
                      arama(fat, "select FISNO,TARIH from STKFIS where FISNO=:FATNO", "STKFIS"),
                      arama(sip, "select SIPNO,TARIH from SIPM where SIPNO=:SIPNO", "SIPM"),
                      arama(tek, "select FISNO,TARIH from TEKLIF where FISNO=:TEKLIFNO", "TEKLIF"),
                      arama(bak, "select BTAKIPMNO,BASTAR from BTAKIPM where BTAKIPMNO=:BAKIMNO", "BTAKIPM")};
    // Each entry ties a display column to its lookup: FIRMA is the FIRMA of the kart row whose
    // KODU equals the header's KODU. The lookup field named here has to be in that query's select
    // list above.
    belge.adlar = {{"FIRMA", "Firma", 150, "KODU", &kart, "KODU", "FIRMA", u'V', nullptr, true},
                   {"XFATTAR", "Fat.Tarih", 80, "FATNO", &fat, "FISNO", "TARIH", u'D', nullptr, true},
                   {"XSIPTAR", "Fat.Tarih", 80, "SIPNO", &sip, "SIPNO", "TARIH", u'D', nullptr, true},
                   {"XTEKTAR", "Tek.Tarih", 80, "TEKLIFNO", &tek, "FISNO", "TARIH", u'D', nullptr, true},
                   {"XBAKTAR", "Bak.Tarih", 80, "BAKIMNO", &bak, "BTAKIPMNO", "BASTAR", u'D', nullptr, true}};
    belge.baslikDegisimleri = {{{"KODU", "FATNO", "SIPNO", "TEKLIFNO", "BAKIMNO"}, {}, AramaOkuma::Sonra}};
    belge.baslikBoyu = 220;
    belge.satirBoyu = 260;
    declareDetail(odemeplnh);
    // ODMREFNO settles the order of instalments that fall due on the same day.
    odemeplnh.OrderBy = QStringLiteral("VADE, ODMREFNO");
    // A line starts in the header's currency but can be given another; the save does not overwrite
    // it.
    odemeplnh.OnNewRecord = [this](DataSet&) {
        odemeplnh.FieldByName(QStringLiteral("DOVKOD")).setValue(ODEMEPLNM.FieldByName(QStringLiteral("DOVKOD")).value());
    };
    odemeplnh.AfterInsert = [this](DataSet& d) { odemeplnhAfterInsert(d); };
}

// Header checks and the scroll handler are attached before the base MasterShow runs, the line's
// check after it. The lookups are read once more at the end, so the names shown belong to the
// record the form ends up on.
void Tfodemepln2::MasterShow()
{
    verileriBagla();
    baslikAramalariniKur();
    // A currency code of the header or a line is one of the currencies.
    const auto doviz = [](Field* f) {
        if (f)
            f->OnValidate = [](Field& k) {
                koduDenetle(QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"), k.asString().trimmed());
            };
    };
    doviz(ODEMEPLNM.FindField(QStringLiteral("DOVKOD")));
    doviz(ODEMEPLNM.FindField(QStringLiteral("ODOVKOD")));
    ODEMEPLNM.AfterScroll = [this](DataSet&) { baslikAramalariniYenile(); };

    Tfmastdet2::MasterShow();
    doviz(odemeplnh.FindField(QStringLiteral("DOVKOD")));
    DBGrid2->setColumnButton(QStringLiteral("DOVKOD"), guarded([this] { satirDovizSec(); }));
    for (const char* name : {"btnFat", "btnSip"})
        if (auto* w = findChild<QWidget*>(QLatin1String(name))) w->hide();
    islemleriEkle({{&FormBas1, "FormBas1", "Form Bas", QKeySequence(Qt::Key_F4), [this] { FormBas1Click(); }},
                   {&FormDizayn1, "FormDizayn1", "Form Dizaynı", QKeySequence(Qt::SHIFT | Qt::Key_F4),
                    [this] { FormDizayn1Click(); }},
                   {&OdemePlaniOlustur1, "OdemePlaniOlustur1", "Ödeme Planı Oluştur", QKeySequence(Qt::Key_F7),
                    [this] { OdemePlaniOlustur1Click(); }}});
    baslikAramalariniYenile();
}

// A line's currency picked from the list of currencies.
void Tfodemepln2::satirDovizSec()
{
    if (!odemeplnh.Active()) return;
    const QString before = odemeplnh.FieldByName(QStringLiteral("DOVKOD")).asString();
    // Starts as the current code, so that an unchanged answer can be told from a new pick. If the
    // code comes back empty or unchanged, the line is not put into edit.
    QString kod = before;
    u4listAc(QStringLiteral("DOVIZ"), QString(), QStringLiteral("DOVKOD"), QStringLiteral("DOVKOD"),
             QStringLiteral("DOVKOD"), QString(), &odemeplnh, before, QString(), QString(), kod);
    if (kod.isEmpty() || kod == before) return;
    if (odemeplnh.State() == DataSetState::Browse) odemeplnh.Edit();
    odemeplnh.FieldByName(QStringLiteral("DOVKOD")).setValue(kod);
}

// Runs the base's defaults first, then sets the plan's own number and the values the caller left
// in the form's members. A blank CariKod or EvrakNo is not written, while TUTAR is written even
// when it is 0.
void Tfodemepln2::dSetNewRecord()
{
    Tfmastdet2::dSetNewRecord();
    DataSet& m = ODEMEPLNM;
    m.FieldByName(QStringLiteral("ODMFISNO"))
        .setValue(u4NumaraAl(QStringLiteral("ODMFISNO"), QStringLiteral("ODEMEPLNM"), QStringLiteral("ODMFISNO")));
    // 30.12.1899 is the zero of a Delphi-style date value, so it counts as no date given and the
    // session date is used instead.
    m.FieldByName(QStringLiteral("TARIH")).setValue(Tarih.isValid() && Tarih.date() != QDate(1899, 12, 30)
                                                        ? Tarih
                                                        : session().OturumTarihi);
    m.FieldByName(QStringLiteral("DOVKOD")).setValue(session().DovizKodlari[0]);
    m.FieldByName(QStringLiteral("FISTURU")).setValue(FisTuru.trimmed().isEmpty() ? QStringLiteral("Satış") : FisTuru);
    // ODMFISNO is a valid link name, but in a new plan it holds the number just taken above;
    // writing BagNo there would replace it.
    if (odemePlanBagAlani(BagAlan) && BagAlan.compare(QLatin1String("ODMFISNO"), Qt::CaseInsensitive) != 0 && BagNo > 0)
        m.FieldByName(BagAlan.toUpper()).setValue(BagNo);
    if (!CariKod.trimmed().isEmpty()) m.FieldByName(QStringLiteral("KODU")).setValue(CariKod);
    if (!EvrakNo.trimmed().isEmpty()) m.FieldByName(QStringLiteral("EVRAKNO")).setValue(EvrakNo);
    m.FieldByName(QStringLiteral("TUTAR")).setValue(Tutar);
}

// A row inserted among others is typed from the grid's first column.
void Tfodemepln2::odemeplnhAfterInsert(DataSet& d)
{
    if (!DBGrid2 || d.RecordCount() == 0) return;
    GridView* v = DBGrid2->view();
    // RecNo counts from 1 and grid rows from 0: without a current cell, record 3 means row 2. max
    // keeps a RecNo of 0 from giving row -1.
    const int row = v->currentIndex().isValid() ? v->currentIndex().row() : std::max(0, d.RecNo() - 1);
    const QModelIndex first = v->model()->index(row, 0);
    if (first.isValid() && v->currentIndex() != first)
        v->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void Tfodemepln2::adjustPolicy(RecordCyclePolicy& p)
{
    Tfmastdet2::adjustPolicy(p);
    p.texts.saveFailed = QStringLiteral("Master fiş kaydınız işlenemedi");
}

// The checks all come before the loop that writes to the lines, so a plan they refuse keeps its
// lines as they were typed. Their order also decides which message the user sees first: the
// header's, then the missing lines, then the first bad line.
void Tfodemepln2::dSetBeforePost()
{
    Tfmastdet2::dSetBeforePost();
    DataSet& m = ODEMEPLNM;
    u4BosAlanKontrol(m);
    if (!u4DonemKontrol(m.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    if (!odemeplnh.Active() || odemeplnh.IsEmpty()) reddet(QStringLiteral("Hareket girilmemiş"));
    if (const auto [row, message] = planInstalmentCheck(odemeplnh); row > 0) {
        odemeplnh.setRecNo(row);
        u4Uyari(message);
        Abort();
    }
    // Each instalment takes the plan's number and kind; a closed plan has every one paid.
    // New ones are numbered now, in grid order.
    const QVariant no = m.FieldByName(QStringLiteral("ODMFISNO")).value();
    const QVariant tur = m.FieldByName(QStringLiteral("FISTURU")).value();
    const bool kapali = str(m, "KAPALI").toUpper() == QLatin1String("E");
    // The loop moves the cursor through the lines; the bookmark brings back the one the user was
    // on.
    const DataSet::Bookmark at = odemeplnh.GetBookmark();
    for (odemeplnh.First(); !odemeplnh.Eof(); odemeplnh.Next()) {
        odemeplnh.Edit();
        odemeplnh.FieldByName(QStringLiteral("ODMFISNO")).setValue(no);
        odemeplnh.FieldByName(QStringLiteral("FISTURU")).setValue(tur);
        // planInstalmentCheck accepts small letters and blanks around them, so the stored value is
        // brought to one form here: n becomes N.
        odemeplnh.FieldByName(QStringLiteral("OTURU")).setValue(str(odemeplnh, "OTURU").toUpper());
        // Works one way only: closing the plan marks each line paid, but an open plan leaves each
        // line's own answer alone, and taking the E off the header later does not reopen the
        // lines.
        odemeplnh.FieldByName(QStringLiteral("KAPALI"))
            .setValue(kapali ? QStringLiteral("E") : str(odemeplnh, "KAPALI").toUpper());
        Field& ref = odemeplnh.FieldByName(QStringLiteral("ODMREFNO"));
        // A line that has its number keeps it on later saves; 0 marks one not yet numbered. The
        // number is taken on the header's own connection.
        if (ref.asFloat() == 0)
            ref.setValue(u4NumaraAlBag(QStringLiteral("ODMPLNHREFNO"), QStringLiteral("ODEMEPLNH"),
                                       QStringLiteral("ODMREFNO"), *m.Connection));
        odemeplnh.Post();
    }
    odemeplnh.GotoBookmark(at);
}

// Refuses after the base's own questions have passed, first a closed plan, then a date that fails
// the same period test as the save.
void Tfodemepln2::deleteQuestions()
{
    Tfmastdet2::deleteQuestions();
    DataSet& m = ODEMEPLNM;
    if (str(m, "KAPALI").toUpper() == QLatin1String("E")) reddet(QStringLiteral("Fiş kapalıdır"));
    if (!u4DonemKontrol(m.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
}

void Tfodemepln2::dSetBeforeDelete()
{
    // The instalments go with the header (the declared detail), in the delete's transaction.
    Tfmastdet2::dSetBeforeDelete();
    // The header is still there at this point, so its number and date can be read for the log; the
    // date is written day first, as in 05.03.2024.
    DataSet& m = ODEMEPLNM;
    u4LogBilgiEkle(QStringLiteral("ODEMEPLNM"), QStringLiteral("D"),
                   QStringLiteral("OLDODMFISNO=") + m.FieldByName(QStringLiteral("ODMFISNO")).asString(), QString(),
                   QStringLiteral(",Tarih: ") + m.FieldByName(QStringLiteral("TARIH")).asDateTime().toString(QStringLiteral("dd.MM.yyyy")));
}

// The member kart reads just KODU and FIRMA, so a separate data set with all the account's columns
// is opened for printing; the local name hides the member. The caller owns the result and must
// hold it while its raw pointer is in use.
std::unique_ptr<QueryDataSet> Tfodemepln2::planKart() const
{
    auto kart = std::make_unique<QueryDataSet>(ODEMEPLNM.Connection, QStringLiteral("select * from KART where KODU=:KODU"));
    kart->Parameters = {{QStringLiteral("KODU"), str(ODEMEPLNM, "KODU")}};
    kart->Open();
    return kart;
}

void Tfodemepln2::FormBas1Click()
{
    // Declared before owner, which is given a raw pointer to it: locals are destroyed in reverse
    // order, so the account outlives the owner.
    const auto kart = planKart();
    PrintOwner owner{this, {{QStringLiteral("ODEMEPLNM"), &ODEMEPLNM}, {QStringLiteral("KART"), kart.get()}}};
    FormYazdir(QStringLiteral("F_ODEMEPLNM"), QStringLiteral("01"), &odemeplnh, &ODEMEPLNM, kart.get(),
               QStringLiteral("KODU"), str(ODEMEPLNM, "KODU"), &owner, QString(), 0);
}

void Tfodemepln2::FormDizayn1Click()
{
    const auto kart = planKart();
    rapharm_maslisAc(QStringLiteral("F_ODEMEPLNM"), QStringLiteral("F"), &odemeplnh, &ODEMEPLNM, kart.get(),
                     QStringLiteral("KODU"), str(ODEMEPLNM, "KODU"), this, 0, QString(), QString(), 0, false);
}

// Needs the plan in an editing state, since it adds lines: outside it the edit button's own
// handler is called, and if that did not start editing, nothing more is done.
void Tfodemepln2::OdemePlaniOlustur1Click()
{
    if (!ODEMEPLNM.Active()) return;
    if (!editing()) btneditClick();
    if (!editing()) return;
    DataSet& m = ODEMEPLNM;
    // Terms without a row give 0 instalments, which the dialog's check refuses until the user
    // types a count.
    const auto [taksit, aralik] = planTermDefaults(*m.Connection, str(m, "ODEMESEKLI"));
    const QDate tarih = m.FieldByName(QStringLiteral("TARIH")).asDateTime().date();
    Tfodemeplncrt f(this);
    f.aCalcEdit1->setValue(m.FieldByName(QStringLiteral("TUTAR")).asFloat());
    f.aCalcEdit2->setValue(m.FieldByName(QStringLiteral("ODENEN")).asFloat());
    f.aCalcEdit3->setValue(taksit);
    f.aCalcEdit4->setValue(aralik);
    if (tarih.isValid()) {
        // The first instalment falls one interval after the plan's date: 10.01.2025 with 30 days
        // gives 09.02.2025. Both dates are proposals the user can change.
        f.aDateEdit1->setDate(tarih.addDays(aralik));
        f.aDateEdit2->setDate(tarih);
    }
    if (showModal(QStringLiteral("Tfodemeplncrt"), f, fodemeplncrt) != QDialog::Accepted) return;
    // Appended after the rows already in the grid; nothing is replaced.
    for (const PlanInstalment& p : f.sonuc) {
        odemeplnh.Append();
        odemeplnh.FieldByName(QStringLiteral("VADE")).setValue(QDateTime(p.vade, QTime(0, 0)));
        odemeplnh.FieldByName(QStringLiteral("TUTAR")).setValue(p.tutar);
        odemeplnh.FieldByName(QStringLiteral("DOVKOD")).setValue(m.FieldByName(QStringLiteral("DOVKOD")).value());
        // The collection date is not among the generator's checks, so it can be empty; the field
        // is then not written.
        if (p.tahsilat.isValid())
            odemeplnh.FieldByName(QStringLiteral("TAHSILTARIH")).setValue(QDateTime(p.tahsilat, QTime(0, 0)));
        odemeplnh.Post();
    }
}

Tfodemepln2* odemepln2Ac(bool YeniKayit, bool SorguModu, const QString& SabitFiltre, const QString& BagAlan,
                         double BagNo, double Tutar, const QString& CariKod, const QString& FisTuru,
                         const QString& EvrakNo, const QDateTime& Tarih)
{
    bool yeni = YeniKayit;
    QString filtre = SabitFiltre;
    // A document's plan that exists opens instead of a new one; the column is one of the
    // known link columns and the number is bound.
    if (odemePlanBagAlani(BagAlan) && BagNo > 0) {
        Database& db = dbDeri().connection();
        const QString column = BagAlan.trimmed().toUpper();
        const QVariant found = db.scalar(QStringLiteral("select ODMFISNO from ODEMEPLNM where ") + column +
                                             QStringLiteral("=:NO"),
                                         {{QStringLiteral("NO"), BagNo}});
        // Null means no plan is linked yet, and the caller's own choice of new record and filter
        // stands. Otherwise the filter is replaced, not extended.
        if (!found.isNull()) {
            yeni = false;
            // Format f with 0 decimals writes the number out in full; the default format would
            // turn 1234567 into 1.23457e+06.
            filtre = column + u'=' + QString::number(BagNo, 'f', 0);
        }
    }
    FormOptions o;
    o.sorgu = SorguModu;
    o.yeni = yeni;
    o.filtre = filtre;
    if (!filtre.trimmed().isEmpty()) o.liste = QStringLiteral("1");
    // The lambda captures the parameters by reference, so it can only be used while this call
    // runs; dSetNewRecord reads the copies it leaves in the form.
    return openForm<Tfodemepln2>(o, [&](Tfodemepln2& f) {
        f.BagAlan = BagAlan.trimmed().toUpper();
        f.BagNo = BagNo;
        f.Tutar = Tutar;
        f.CariKod = CariKod;
        f.FisTuru = FisTuru;
        f.EvrakNo = EvrakNo;
        f.Tarih = Tarih;
    });
}

void declareOdemepln2()
{
    // Lets the form be opened by its declaration, with the extra arguments taken by name from
    // o.ek. A missing BagNo or Tutar reads as 0, and with BagNo at 0 no linked plan is looked for;
    // a missing Tarih becomes the session date.
    declareForm(DeclaredForm{Tfodemepln2::declaration(), [](const FormOptions& o) -> QWidget* {
                                 const QVariantMap& e = o.ek;
                                 const auto metin = [&e](const char* ad) { return e.value(QLatin1String(ad)).toString(); };
                                 return odemepln2Ac(o.yeni, o.sorgu, o.filtre, metin("BagAlan"),
                                                    e.value(QStringLiteral("BagNo")).toDouble(),
                                                    e.value(QStringLiteral("Tutar")).toDouble(), o.kod, metin("FisTuru"),
                                                    metin("EvrakNo"),
                                                    e.contains(QStringLiteral("Tarih"))
                                                        ? e.value(QStringLiteral("Tarih")).toDateTime()
                                                        : session().OturumTarihi);
                             }});
}

} // namespace vx
