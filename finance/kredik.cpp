/*
 * Enters credit card slips with their instalments and mirrors each slip into the account and bank
 * movement tables. Tfkredik edits the header in kkm and the instalments in kkh; Tfkredikpln is a
 * dialog that fills kkh with equal instalments from kkPlan. On save, saveQuestions checks first,
 * then dSetBeforePost totals the rows and writes KKH, CARIHAR and BANKAH again, linked by the
 * slip's REFNO. A delete clears the same three tables. Yukleniyor keeps the new-row handler quiet
 * while rows are loaded or rewritten.
 */
#include "finance/kredik.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4kontrol.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yazi.h"
#include "core/u4yetki.h"
#include "framework/plainform.h"
#include "framework/listcolour.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "finance/bankkinds.h"
#include "finance/financeshared.h"
#include "framework/datagrid.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4listac.h"
#include "framework/unboundedits.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QToolButton>

namespace vx {

// Gives the closing day KSonGun in the month after Tarih; the day of Tarih itself plays no part. A
// day the month lacks is cut to its last: 15 January with "31" gives 28 February, or 29 in a leap
// year. Text that is blank, not a number or below 1 counts as day 1.
QDate kkVadeTarihi(const QDate& Tarih, const QString& KSonGun)
{
    bool ok = false;
    int gun = KSonGun.trimmed().toInt(&ok);
    if (!ok || gun < 1) gun = 1;
    // Starting from the first of the month makes the step to the next month exact, and December
    // moves on to January of the next year.
    const QDate ay = QDate(Tarih.year(), Tarih.month(), 1).addMonths(1);
    return QDate(ay.year(), ay.month(), qMin(gun, ay.daysInMonth()));
}

// Returns the day as stored text; kkVadeTarihi does the parsing and falls back to day 1 when it is
// empty.
QString kkSonGun(const QString& BKodu)
{
    return dbDeri().connection()
        .scalar(QStringLiteral("SELECT KSONGUN FROM BANKA WHERE BKODU=:BKODU"), {{QStringLiteral("BKODU"), BKodu}})
        .toString();
}

// Splits the total into equal rounded parts and lets the last one take what is left, so the parts
// add up to the total. For 100 in 3 parts with 2 decimals that is 33.33, 33.33 and 33.34. A count
// below 1 gives an empty list.
QList<KKTaksit> kkPlan(double Toplam, int Sayi, const QDate& IlkVade, int Ondalik)
{
    QList<KKTaksit> out;
    if (Sayi < 1) return out;
    const double taksit = u4Yuvarla(Ondalik, Toplam / Sayi);
    double kalan = Toplam;
    for (int i = 0; i < Sayi; ++i) {
        KKTaksit t;
        // From the first due date, so a 31st comes back after a shorter month.
        t.vade = IlkVade.addMonths(i);
        t.tutar = i + 1 < Sayi ? taksit : u4Yuvarla(Ondalik, kalan);
        // The rounded part is subtracted, not the exact quotient, so the last instalment picks up
        // all the rounding differences.
        kalan -= t.tutar;
        out << t;
    }
    return out;
}

const FormDeclaration& Tfkredik::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkredik"),
                                   .table = QStringLiteral("KKM"),
                                   .module = QStringLiteral("M_KREDI_HAREKET"),
                                   .screen = QStringLiteral("0070"),
                                   .caption = QStringLiteral("Kredi Kartı Slip Girişi"),
                                   .returnField = QStringLiteral("REFNO"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("161201")}};
    return d;
}

Tfkredik::Tfkredik(QWidget* parent) : FinansBelgeFormu(parent), kkm(nullptr, QStringLiteral("KKM"))
{
    takeDeclaration(declaration());
    belge = {.tablolar = {{&kkm, "KKM", {"REFNO", "PRJNO", "MHFISNO", "MSREFNO"}}, {&kkh, "KKH", {}, false}}};
    useLiveMaster(kkm);
    // Not a declared detail: the instalments are written with the slip's postings (its CARIHAR
    // and BANKAH rows) and take the slip's currency as it is saved; the slip reads and writes
    // them itself.
    kkh.OnNewRecord = [this](DataSet&) {
        // Rows appended during loading bring their own values. Without this test each of them
        // would draw a fresh number and be overwritten with defaults.
        if (!Yukleniyor) kkhNewRecord();
    };
    // A slip keeps no rate of its own, so the local amount follows the amount each time a row is
    // posted.
    kkh.BeforePost = [this](DataSet&) { kkh.FieldByName(QStringLiteral("TUTARTL")).setValue(kkh.FieldByName(QStringLiteral("TUTAR")).value()); };
    // A removed instalment has to leave the header total at once. Other changes reach the total
    // after the plan dialog and at the save.
    kkh.AfterDelete = [this](DataSet&) { toplamal(); };
}

void Tfkredik::MasterShow()
{
    Database& db = verileriBagla();
    // Added once only, as the form can be shown again with its fields already in place.
    if (!kkm.FindField(QStringLiteral("FIRMA"))) addNameColumns(kkm, db, 150, true);
    if (!kkh.Active()) kkh.Open();
    FinansBelgeFormu::MasterShow();
    satirSekli(*cxGrid1, QStringLiteral("L_KKH"));
    yetkiKoduListesi();
    tamSayiAlanlari({"REFNO", "PRJNO"});
    // The entry part of the slip is 220 pixels high.
    Splitter1->setSizes({220, qMax(200, Splitter1->height() - 220)});
    // The action pointer doubles as the sign that the menu entries exist, so a second MasterShow
    // does not add them twice.
    if (!PlanOlustur1)
        islemleriEkle({{&PlanOlustur1, "PlanOlustur1", "Ödeme/Tahsilat Planı Oluştur", QKeySequence(Qt::Key_F7),
                        [this] { PlanOlustur1Click(); }},
                       {&CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), cikti.cariKart()}});
}

// Reads the instalments of the slip whose REFNO is in the header, by due date and then by number.
// Field positions are looked up once, before the rows are walked.
void Tfkredik::kkhRefresh()
{
    // As each instalment is posted: its local amount is its amount.
    const int tutar = kkh.FieldByName(QStringLiteral("TUTAR")).index(), tl = kkh.FieldByName(QStringLiteral("TUTARTL")).index();
    satirlariYenidenOku(kkh, Yukleniyor, kkm, QStringLiteral("REFNO"),
                        QStringLiteral("select * from KKH where REFNOM=:NO order by VTARIH, REFNO"),
                        [&](DataRow& r, Query&) { r[tl] = r[tutar]; });
}

// Writes the sums of the instalments into the header. It does nothing while the slip is only being
// viewed, because the header may not be written then. Rows are read by index, so the current
// instalment does not change.
void Tfkredik::toplamal()
{
    if (!editing()) return;
    double tutar = 0, tl = 0;
    for (int r = 0; r < kkh.RecordCount(); ++r) {
        tutar += kkh.rowValue(r, kkh.FieldByName(QStringLiteral("TUTAR"))).toDouble();
        tl += kkh.rowValue(r, kkh.FieldByName(QStringLiteral("TUTARTL"))).toDouble();
    }
    baslikDegeri("TUTAR", tutar);
    baslikDegeri("TUTARTL", tl);
}

// The order matters: the header needs its REFNO and DOVKOD before the first instalment is
// appended, since kkhNewRecord copies both into the row.
void Tfkredik::dSetNewRecord()
{
    FinansBelgeFormu::dSetNewRecord();
    yeniBelge = true;
    baslikDegeri("REFNO", u4NumaraAl(QStringLiteral("KKMREFNO"), QStringLiteral("KKM"), QStringLiteral("REFNO")));
    baslikDegeri("DOVKOD", session().DovizKodlari[0]);
    const QString yetki = firstAuthorityCode();
    if (!yetki.isEmpty()) baslikDegeri("YETKIKODU", yetki);
    // Run with the new number, this clears the instalments of the slip shown before.
    kkhRefresh();
    kkh.Append();
}

// Called from OnNewRecord for each instalment added by the user or the plan dialog. It ties the
// row to the slip through REFNOM, gives it its own number and proposes a due date counted from the
// session date and the card's closing day.
void Tfkredik::kkhNewRecord()
{
    satirDegeri("REFNOM", baslikSayisi("REFNO"));
    satirDegeri("REFNO", u4NumaraAl(QStringLiteral("KKHREFNO"), QStringLiteral("KKH"), QStringLiteral("REFNO")));
    satirDegeri("DOVKOD", baslikMetni("DOVKOD"));
    satirDegeri("TUTAR", 0);
    satirDegeri("TUTARTL", 0);
    satirDegeri("VTARIH", QDateTime(kkVadeTarihi(session().OturumTarihi.date(), kkSonGun(baslikMetni("BKODU"))), QTime(0, 0)));
}

// Steps 1 to 4 and 6 read and may offer a new card: before the save's transaction.
void Tfkredik::saveQuestions()
{
    FinansBelgeFormu::saveQuestions();
    satiriKaydet();
    if (!u4DonemKontrol(kkm.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    if (!u4YetkiKontrol(baslikMetni("YETKIKODU"), true)) Abort();
    if (!u4MuhFisKontrol(QStringLiteral("R"), baslikSayisi("MHFISNO"))) Abort();
    // BANKA is asked what kind of record BKODU names; unless BK is "K" the slip is refused with a
    // request for a credit card code. An unknown code fails the same comparison.
    const QString bk = dbDeri().connection()
                           .scalar(QStringLiteral("SELECT BK FROM BANKA WHERE BKODU=:BKODU"),
                                   {{QStringLiteral("BKODU"), baslikMetni("BKODU")}})
                           .toString();
    if (bk != QLatin1String("K")) refuseSave(QStringLiteral("Kredi kartı kodu giriniz"));
    if (!u4ProjeNoKontrol(baslikSayisi("PRJNO"))) Abort();
    checkExpenseCode(baslikMetni("MASKOD"));
    if (kkh.IsEmpty()) refuseSave(QStringLiteral("Hareket girilmemiş"));
    // One instalment with a zero amount is enough to stop the save.
    for (int r = 0; r < kkh.RecordCount(); ++r)
        if (kkh.rowValue(r, kkh.FieldByName(QStringLiteral("TUTAR"))).toDouble() == 0) Abort();
}

// Steps 5 and 7 to 10 inside the save's transaction: the instalments and the two mirrored
// rows are written again.
void Tfkredik::dSetBeforePost()
{
    FinansBelgeFormu::dSetBeforePost();
    Database& db = *kkm.Connection;
    const double refno = baslikSayisi("REFNO");
    QString dovkod = baslikMetni("DOVKOD");
    // The two mirrored rows must name a currency, so a blank one in the header becomes the local
    // currency for them.
    if (dovkod.trimmed().isEmpty()) dovkod = session().DovizKodlari[0];
    {
        // Restored when the block ends, also if a Post throws, so a failed save does not leave the
        // form in its loading state.
        QScopedValueRollback yukleniyor(Yukleniyor, true);
        // Record numbers run from 1 here, unlike the row indexes from 0 used with rowValue.
        for (int r = 1; r <= kkh.RecordCount(); ++r) {
            kkh.setRecNo(r);
            kkh.Edit();
            kkh.FieldByName(QStringLiteral("DOVKOD")).setValue(baslikMetni("DOVKOD"));
            kkh.Post();
        }
    }
    // Has to follow the loop and precede the inserts: the rows for CARIHAR and BANKAH take TUTAR
    // and TUTARTL from the header.
    toplamal();

    const Params slip{{QStringLiteral("REFNO"), refno}};
    // All instalments are deleted and written again, so those removed or changed in the grid leave
    // nothing behind. REFNOM is bound for each row from the header, whatever the row holds.
    db.exec(QStringLiteral("DELETE FROM KKH WHERE REFNOM=:REFNO"), slip);
    satirlariEkle(QStringLiteral("KKH"), kkh, [refno](Query& ekle, int) {
        ekle.bind(QStringLiteral("REFNOM"), refno);
        ekle.exec();
    });

    const QString tur = baslikMetni("ISLEMTUR");
    // Type "43" is a purchase and "42" a sale. They post to opposite sides: a purchase is "B" in
    // CARIHAR and "A" in BANKAH, a sale the reverse. With any other type the side stays empty in
    // both.
    const bool alis = tur == QLatin1String("43"), satis = tur == QLatin1String("42");
    const QDateTime tarih(kkm.FieldByName(QStringLiteral("TARIH")).asDateTime().date(), QTime(0, 0));
    db.exec(QStringLiteral("DELETE FROM CARIHAR WHERE KREFNO=:REFNO"), slip);
    // One account row per slip, whatever the number of instalments, with the slip's date as its
    // due date. It is a new row with a new CREFNO at each save; KREFNO is the lasting link to the
    // slip. The expense code goes along only for a purchase.
    insertRow(db, QStringLiteral("CARIHAR"),
              {{QStringLiteral("CREFNO"),
                u4NumaraAl(QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"))},
               {QStringLiteral("HTARIH"), tarih},
               {QStringLiteral("CVADE"), tarih},
               {QStringLiteral("KODU"), baslikMetni("KODU")},
               {QStringLiteral("BA"), alis ? QStringLiteral("B") : satis ? QStringLiteral("A") : QString()},
               {QStringLiteral("TUTAR"), baslikSayisi("TUTAR")},
               {QStringLiteral("TUTARTL"), baslikSayisi("TUTARTL")},
               {QStringLiteral("DOVKOD"), dovkod},
               {QStringLiteral("ICINSI"), QStringLiteral("K")},
               {QStringLiteral("KREFNO"), refno},
               {QStringLiteral("CEVRAK"), baslikMetni("EVRAKNO")},
               {QStringLiteral("CACIKLAMA"), (QStringLiteral("(KK.Slip) ") + baslikMetni("ACIKLAMA")).left(255)},
               {QStringLiteral("KA"), QStringLiteral("K")},
               {QStringLiteral("OZELKOD"), baslikMetni("OZELKOD")},
               {QStringLiteral("MASKOD"), alis ? baslikMetni("MASKOD") : QString()},
               {QStringLiteral("PRJNO"), baslikSayisi("PRJNO")}});

    db.exec(QStringLiteral("DELETE FROM BANKAH WHERE KKREFNO=:REFNO"), slip);
    const QString aciklama = alis ? QStringLiteral("KK Alış ") : satis ? QStringLiteral("KK Satış ") : QString();
    // The bank side of the same slip, found again through KKREFNO. The description starts with the
    // kind of slip and the account code and is cut to 255 characters; for an unknown type it stays
    // empty, as do ISLEMTUR and HESTUR.
    insertRow(db, QStringLiteral("BANKAH"),
              {{QStringLiteral("BREFNO"),
                u4NumaraAl(QStringLiteral("BREFNO"), QStringLiteral("BANKAH"), QStringLiteral("BREFNO"))},
               {QStringLiteral("KKREFNO"), refno},
               {QStringLiteral("TARIH"), tarih},
               {QStringLiteral("BKODU"), baslikMetni("BKODU")},
               {QStringLiteral("TUTAR"), baslikSayisi("TUTAR")},
               {QStringLiteral("TUTARTL"), baslikSayisi("TUTARTL")},
               {QStringLiteral("DOVKOD"), dovkod},
               {QStringLiteral("ISLEMTUR"), alis || satis ? tur : QString()},
               {QStringLiteral("HESTUR"), alis ? QStringLiteral("AKRK") : satis ? QStringLiteral("BKRK") : QString()},
               {QStringLiteral("BA"), alis ? QStringLiteral("A") : satis ? QStringLiteral("B") : QString()},
               {QStringLiteral("ACIKLAMA"),
                aciklama.isEmpty() ? QString() : (aciklama + baslikMetni("KODU") + u' ' + baslikMetni("ACIKLAMA")).left(255)},
               {QStringLiteral("EVRAK"), QString()},
               {QStringLiteral("OZELKOD"), baslikMetni("OZELKOD")},
               {QStringLiteral("KA"), QStringLiteral("K")},
               {QStringLiteral("PRJNO"), baslikSayisi("PRJNO")},
               {QStringLiteral("BHREFNO"), 0}});
}

void Tfkredik::deleteQuestions()
{
    FinansBelgeFormu::deleteQuestions();
    donemVeFisKontrolu(kkm.FieldByName(QStringLiteral("TARIH")).asDateTime(), QStringLiteral("R"), baslikSayisi("MHFISNO"));
}

// Removes everything dSetBeforePost wrote, by the same three link columns. A table added to the
// save needs its delete here too, or its rows would stay behind without a slip.
void Tfkredik::dSetBeforeDelete()
{
    FinansBelgeFormu::dSetBeforeDelete();
    Database& db = *kkm.Connection;
    const double refno = baslikSayisi("REFNO");
    const Params slip{{QStringLiteral("REFNO"), refno}};
    db.exec(QStringLiteral("DELETE FROM KKH WHERE REFNOM=:REFNO"), slip);
    db.exec(QStringLiteral("DELETE FROM BANKAH WHERE KKREFNO=:REFNO"), slip);
    db.exec(QStringLiteral("DELETE FROM CARIHAR WHERE KREFNO=:REFNO"), slip);
    // The number is turned into an integer before it becomes text, because QString::number writes
    // a large double with an exponent: 1234567 would come out as 1.23457e+06.
    u4LogBilgiEkle(QStringLiteral("KKM"), QStringLiteral("D"), QStringLiteral("OLDREFNOM=") + QString::number(qint64(refno)),
                   QString(),
                   QStringLiteral(",Tarih: ")
                       + kkm.FieldByName(QStringLiteral("TARIH")).asDateTime().date().toString(QStringLiteral("dd.MM.yyyy")));
}

// Header and instalments are logged under the same number, once as REFNO and once as REFNOM.
void Tfkredik::belgeLogu(const QString& tur)
{
    const QString no = QString::number(qint64(baslikSayisi("REFNO")));
    u4LogKaydet(QStringLiteral("KKM"), QStringLiteral("REFNO=") + no, QStringLiteral("REFNOM=") + no, tur);
}

// The dialog writes its rows straight into kkh, so only the header totals remain to be brought up
// to date afterwards. After a cancel the sum is simply taken over the unchanged rows.
void Tfkredik::PlanOlustur1Click()
{
    if (!editing()) return;
    Tfkredikpln d(*this, this);
    dialogHost().modal(QStringLiteral("Tfkredikpln"), [&d] { return d.exec(); });
    toplamal();
}

Tfkredikpln::Tfkredikpln(Tfkredik& Slip, QWidget* parent) : QDialog(parent), m_slip(Slip)
{
    setObjectName(QStringLiteral("Tfkredikpln"));
    setWindowTitle(QStringLiteral("Ödeme/Tahsilat Planı Oluştur"));
    auto* bar = tamamCikisBar(this, btnTamam, btnCikis);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 12, 16, 12);
    edtToplam = new TaCalcEdit(panel);
    edtToplam->setObjectName(QStringLiteral("edtToplam"));
    edtTaksit = new QLineEdit(panel);
    edtTaksit->setObjectName(QStringLiteral("edtTaksit"));
    // Allows at most two digits, so 99 instalments is the highest count that can be typed. An
    // empty field is accepted here, reads as 0 and is refused by btnTamamClick.
    edtTaksit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), edtTaksit));
    edtIlkVade = new TaDateEdit(panel, "edtIlkVade");
    int row = 0;
    for (const auto& [caption, edit] : {std::pair<const char*, QWidget*>{"Toplam Tutar", edtToplam},
                                        std::pair<const char*, QWidget*>{"Taksit Sayısı", edtTaksit},
                                        std::pair<const char*, QWidget*>{"İlk Vade", edtIlkVade}}) {
        grid->addWidget(boldLabel(QString::fromUtf8(caption), panel), row, 0);
        edit->setFixedWidth(140);
        grid->addWidget(edit, row++, 1);
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    stackBarOverPanel(*this, bar, panel);
    resize(330, 190);
    connect(btnTamam, &QToolButton::clicked, this, guarded([this] { btnTamamClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, &QDialog::reject);
    // Fills the edits while the dialog is being built, so they hold their values before exec shows
    // it.
    runGuarded([this] { FormShow(); });
}

// Proposes the slip's total in one instalment. The first due date is counted from the slip's own
// date and the closing day of its card: a slip of 10 March with day 5 proposes 5 April.
void Tfkredikpln::FormShow()
{
    setListColour(*this);
    edtIlkVade->setDate(
        kkVadeTarihi(m_slip.kkm.FieldByName(QStringLiteral("TARIH")).asDateTime().date(), kkSonGun(m_slip.kkm.FieldByName(QStringLiteral("BKODU")).asString())));
    edtToplam->setValue(m_slip.kkm.FieldByName(QStringLiteral("TUTAR")).asFloat());
    edtTaksit->setText(QStringLiteral("1"));
}

// Checks the three entries before touching any row, so a refusal leaves the slip as it was. The
// plan is added after the instalments already there; it does not replace them.
void Tfkredikpln::btnTamamClick()
{
    const double toplam = edtToplam->value();
    const int sayi = edtTaksit->text().toInt();
    if (toplam < 1) return (void)u4Uyari(QStringLiteral("Toplam tutar girilmemiş"));
    if (sayi < 1 || sayi > 1000) return (void)u4Uyari(QStringLiteral("Lütfen taksit sayısını kontrol ediniz"));
    if (!edtIlkVade->date().isValid()) return (void)u4Uyari(QStringLiteral("İlk vade girilmemiş"));
    DataSet& kkh = m_slip.kkh;
    // An open row must be settled before the first Append. A row with an amount, or one that
    // existed before, is posted and stays in the slip.
    if (kkh.State() == DataSetState::Edit || kkh.State() == DataSetState::Insert) {
        // An untouched empty instalment gives way to the plan.
        if (kkh.State() == DataSetState::Insert && kkh.FieldByName(QStringLiteral("TUTAR")).asFloat() == 0)
            kkh.Cancel();
        else
            kkh.Post();
    }
    for (const KKTaksit& t : kkPlan(toplam, sayi, edtIlkVade->date(), session().TutarOndalik)) {
        // Append runs kkhNewRecord, which sets number, link and currency. Date and amount are set
        // after it because it fills in defaults for both.
        kkh.Append();
        kkh.FieldByName(QStringLiteral("VTARIH")).setValue(QDateTime(t.vade, QTime(0, 0)));
        kkh.FieldByName(QStringLiteral("TUTAR")).setValue(t.tutar);
        kkh.Post();
    }
    accept();
}

void Tfkredikpln::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) return reject();
    QDialog::keyPressEvent(e);
}

Tfkredik* kredikAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, const QString& Metin, const QString&,
                   const Params& Parametreler)
{
    // The caller's condition is joined with the one from u4YetkiFiltre, so a fixed filter narrows
    // the list further and does not take its place.
    const QString filtre = joinConditions(SabitFiltre, u4YetkiFiltre(QString()));
    return openForm<Tfkredik>({.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = filtre, .parametreler = Parametreler},
                              [&](Tfkredik& f) { f.Metin = Metin; });
}

void declareKredik()
{
    declareForm(DeclaredForm{Tfkredik::declaration(),
                             [](const FormOptions& o) -> QWidget* {
                                 // Openings through the form registry have no text to pass, so
                                 // Metin stays empty for them.
                                 return kredikAc(o.yeni, o.sorgu, o.filtre, QString(), QString(), o.parametreler);
                             },
                             {}});
}

} // namespace vx
