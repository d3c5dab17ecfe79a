/*
 * Runs the entry form for single CARIHAR movements, with the checks and the dependent rows that a
 * save or delete brings along. On a save the questions come first and may still adjust fields; the
 * step before the post then writes the revision copy, the cash movement and the mirror row, and
 * the step after it logs an insert. A transfer, kind "D", is stored as two rows that refer to each
 * other through KHREFNO. YeniKayit remembers from the new record until after the post that the row
 * is an insert. The open routine combines the filters and hands over the presets that a new record
 * starts from.
 */
#include "accounts/cariharekr.h"

#include "accounts/carikart2.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4kasa.h"
#include "core/u4kontrol.h"
#include "core/u4kur.h"
#include "core/u4liste.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "reporting/formyazdir.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace vx {

namespace {

QString refCondition(double refNo)
{
    // The whole-number cast keeps the condition exact. Formatting the double directly would keep
    // six digits, so 1234567 would come out as 1.23457e+06.
    return QStringLiteral("CREFNO=") + QString::number(qint64(refNo));
}

// The other side's description: the saving side's code in front of its own description,
// which may already start with the other side's code from an earlier save.
QString mirrorDescription(const QString& kodu, const QString& khkodu, const QString& own)
{
    QString base = own;
    const QString prefix = khkodu.trimmed() + u' ';
    // Without this step the codes would pile up each time the two sides are saved in turn. With
    // kodu "C1", khkodu "C2" and the text "C2 kira", the old code is cut off and the result is "C1
    // kira".
    if (!khkodu.trimmed().isEmpty() && base.startsWith(prefix)) base = base.mid(prefix.size());
    // The cut comes after the code is put in front, so a description that is too long loses its
    // end and never the code.
    return (kodu.trimmed() + u' ' + base).left(255);
}

} // namespace

const FormDeclaration& Tfcariharekr::declaration()
{
    // Built once on the first call, so the reference handed to the constructor and to the form
    // registration stays valid for the life of the program.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfcariharekr"),
                                   .table = QStringLiteral("CARIHAR"),
                                   .module = QStringLiteral("M_CARI_HAREKET"),
                                   .screen = QStringLiteral("0061"),
                                   .caption = QStringLiteral("Cari Hareket"),
                                   .returnField = QStringLiteral("CREFNO"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("1603")}};
    return d;
}

Tfcariharekr::Tfcariharekr(QWidget* parent) : TfKodKarti(parent, declaration()), carihar(nullptr, QStringLiteral("CARIHAR"))
{
    setWindowTitle(QStringLiteral("Cari hareket bilgileri"));
    useLiveMaster(carihar);
}

Tfcariharekr::~Tfcariharekr() = default;

QString Tfcariharekr::text(const char* field) const
{
    return carihar.FieldByName(QLatin1String(field)).asString();
}

double Tfcariharekr::number(const char* field) const
{
    return carihar.FieldByName(QLatin1String(field)).asFloat();
}

void Tfcariharekr::set(const char* field, const QVariant& v)
{
    carihar.FieldByName(QLatin1String(field)).setValue(v);
}

// Calculated fields and change handlers are attached before the base class shows the form. The
// label and the lookup fields are adjusted after it, because that part searches the entry panel
// for its controls.
void Tfcariharekr::MasterShow()
{
    Database& db = codeDb();
    // Prepared here without being opened. The print and design entries open it again for the
    // current account.
    kart = std::make_unique<QueryDataSet>(&db, QStringLiteral("select KODU,FIRMA from KART where KODU=:KODU"));
    kartTablosuHazirla(carihar);
    // The names are read for the shown row only: the account list may hold a million cards.
    for (const auto& [name, caption, width] : {std::tuple{"KHFIRMA", "Kar.H.Firma", 50}, std::tuple{"FIRMA", "Firma", 50},
                                               std::tuple{"PRJKOD", "Proje Adı", 100}})
        carihar.addCalcField(QLatin1String(name), u'V', width).DisplayLabel = QString::fromUtf8(caption);
    // Holds a pointer to the database rather than to the form, so the database must exist for as
    // long as carihar calculates fields.
    carihar.OnCalcFields = [conn = &db](DataSet& d) {
        const auto name = [conn](const char* sql, const char* param, const QVariant& v) {
            // A blank key gives null without a query, which saves a round trip for movements that
            // have no counter account.
            if (v.toString().trimmed().isEmpty()) return QVariant();
            return conn->scalar(QLatin1String(sql), {{QLatin1String(param), v}});
        };
        d.FieldByName(QStringLiteral("FIRMA"))
            .setValue(name("select FIRMA from KART where KODU=:KODU", "KODU", d.FieldByName(QStringLiteral("KODU")).value()));
        d.FieldByName(QStringLiteral("KHFIRMA"))
            .setValue(name("select FIRMA from KART where KODU=:KODU", "KODU", d.FieldByName(QStringLiteral("KHKODU")).value()));
        // Zero means no project and needs its own test: as text it is "0", which the blank test in
        // the helper would let through to a query.
        const double prj = d.FieldByName(QStringLiteral("PRJNO")).asFloat();
        d.FieldByName(QStringLiteral("PRJKOD"))
            .setValue(prj == 0 ? QVariant() : name("select PRJKOD from TEKPROJE where PRJNO=:PRJNO", "PRJNO", prj));
    };
    // Numbers that are keys show as whole numbers.
    for (const char* f : {"CREFNO", "KHREFNO", "CFISNO", "PRJNO", "MHFISNO"})
        if (Field* x = carihar.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
    carihar.FieldByName(QStringLiteral("TUTAR")).OnChange = [this](Field&) { TUTARChange(); };
    carihar.FieldByName(QStringLiteral("DOVKOD")).OnChange = [this](Field&) { DOVKODChange(); };
    TForm1::MasterShow();

    const QString tl = QStringLiteral("Tutar (") + session().DovizKodlari[0] + u')';
    // The label is recognised by its caption, so a changed "TutarTL" caption in the screen
    // definition would leave the currency code out of it.
    for (QLabel* l : GirisPaneli->findChildren<QLabel*>())
        if (l->text() == QLatin1String("TutarTL")) l->setText(tl);
    // A control that is missing from the panel, or is of another type, gives a null pointer from
    // the cast and is passed over.
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("YETKIKODU"))))
        u4YetkiLookupAyarla(*e);
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("KASAKOD"))))
        u4KasaLookupAyarla(*e);

    // Each action goes into the popup menu and onto the form itself, so its shortcut works without
    // the menu being open.
    auto entry = [this](const char* name, const char* caption, const QKeySequence& key, void (Tfcariharekr::*handler)()) {
        QAction* a = ppMenu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, guarded([this, handler] { (this->*handler)(); }));
        addAction(a);
        return a;
    };
    FatYazdr1 = entry("FatYazdr1", "Yazdır", QKeySequence(Qt::Key_F4), &Tfcariharekr::FatYazdr1Click);
    CariKart1 = entry("CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), &Tfcariharekr::CariKart1Click);
    FatDizayn1 = entry("FatDizayn1", "Fiş Dizaynı", QKeySequence(Qt::SHIFT | Qt::Key_F4), &Tfcariharekr::FatDizayn1Click);
}

// --- Record rules -------------------------------------------------------------------

void Tfcariharekr::dSetNewRecord()
{
    // The presets from cariharAc are applied on top of the base class's defaults. An empty kind
    // becomes "N", an empty side becomes "B", and an empty OzelKod leaves its field alone.
    TfKodKarti::dSetNewRecord();
    YeniKayit = true;
    // CREFNO is drawn when the record starts, not when it is saved. The cash movement and the
    // mirror, both written before the post, can therefore already refer to it.
    const Session& s = session();
    set("CREFNO", u4NumaraAl(QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO")));
    set("DOVKOD", s.DovizKodlari[0]);
    set("ICINSI", Icinsi.isEmpty() ? QStringLiteral("N") : Icinsi);
    set("BA", BA.isEmpty() ? QStringLiteral("B") : BA);
    if (!OzelKod.isEmpty()) set("OZELKOD", OzelKod);
    // The cash code comes from KASAM for user code 99 and from the user's own KULLANHK row for the
    // others.
    const QString user = s.KullaniciKodu;
    if (u4ParamOku(QStringLiteral("YETKIKODUOTM")) == QLatin1String("E"))
        set("YETKIKODU", u4KullaniciYetkiKodu());
    set("KASAKOD", user == QLatin1String("99")
                       ? u4DegerOku(QStringLiteral("KASAM"), QStringLiteral("KASAKOD"), QString())
                       : u4DegerOku(QStringLiteral("KULLANHK"), QStringLiteral("KASAKOD"), QStringLiteral("KNO=:KNO"),
                                    Params{{QStringLiteral("KNO"), user}}));
}

// In local currency both amounts are kept equal in any state. For a foreign currency the rate of
// the movement's date is applied only while inserting: 100 at a rate of 32.5 gives 3250. Changing
// the amount of a stored movement leaves its TUTARTL as it is, so a local amount saved earlier is
// not recalculated at a rate read today.
void Tfcariharekr::TUTARChange()
{
    if (text("DOVKOD") == session().DovizKodlari[0]) {
        set("TUTARTL", number("TUTAR"));
    } else if (carihar.State() == DataSetState::Insert) {
        set("TUTARTL", number("TUTAR") * u4GunlukKurOku(text("DOVKOD"), carihar.FieldByName(QStringLiteral("HTARIH")).asDateTime()));
    }
}

// Covers a switch to the local currency, where TUTARTL must equal TUTAR. A switch to a foreign
// code leaves TUTARTL alone; the rate is applied when TUTAR changes.
void Tfcariharekr::DOVKODChange()
{
    if (text("DOVKOD") == session().DovizKodlari[0]) set("TUTARTL", number("TUTAR"));
}

// Rules 1 to 15 read only and may ask (a missing account offers a new card, a movement in a
// ledger voucher may only warn): they run before the save's transaction.
void Tfcariharekr::saveQuestions()
{
    // Besides asking, this step settles fields of the record that dSetBeforePost uses afterwards:
    // TUTARTL in local currency, and MASKOD and KASAKOD, which are emptied for movements that may
    // not carry them.
    TfKodKarti::saveQuestions();
    // Shows the reason and aborts. The checks below are written as if the line after a refusal is
    // not reached.
    const auto refuse = [](const QString& message, const QString& caption = QStringLiteral("Uyarı")) {
        u4Mesaj(message, caption, 2);
        Abort();
    };
    if (!u4DonemKontrol(carihar.FieldByName(QStringLiteral("HTARIH")).asDateTime())) Abort();
    if (!u4YetkiKontrol(text("YETKIKODU"), true)) Abort();
    const QString icinsi = text("ICINSI");
    if (icinsi != QLatin1String("N") && icinsi != QLatin1String("F") && icinsi != QLatin1String("D"))
        refuse(QStringLiteral("İşlem cinsine \"N\", \"F\" veya \"D\" giriniz"));
    if (text("KA") != QLatin1String("C")) refuse(QStringLiteral("Kaynak farklı"));
    // A movement that belongs to a voucher carries its number in CFISNO and is not changed through
    // this form; deleteQuestions applies the same rule.
    if (number("CFISNO") > 0) refuse(QStringLiteral("Kaynak farklı (Cari Hareket Fişi)"));

    const QString cevrak = text("CEVRAK");
    // The document number must be unique within the same KA. Blank numbers and those starting with
    // ten X characters are exempt.
    if (!cevrak.trimmed().isEmpty() && cevrak.trimmed().left(10) != QLatin1String("XXXXXXXXXX")) {
        Query q(codeDb(), QStringLiteral("select CREFNO,COALESCE(KHREFNO,0) as KHREFNO from CARIHAR where CEVRAK=:CEVRAK "
                                          "and KA=:KA and CREFNO<>:CREFNO"));
        q.bind(QStringLiteral("CEVRAK"), cevrak);
        q.bind(QStringLiteral("KA"), text("KA"));
        q.bind(QStringLiteral("CREFNO"), number("CREFNO"));
        q.exec();
        int rows = 0;
        bool mirror = false;
        while (q.next()) {
            ++rows;
            // The mirror of a transfer carries the same document number and must not count as a
            // duplicate. When movement 500 finds only row 501 whose KHREFNO is 500, the save goes
            // on. With a further row the count is 2 and the save is refused, whichever row was
            // read last.
            mirror = q.value(QStringLiteral("KHREFNO")).toDouble() == number("CREFNO");
        }
        if (rows > 1 || (rows == 1 && !mirror)) refuse(QStringLiteral("Aynı evrak no mevcut"));
    }
    if (text("KODU").trimmed().isEmpty() || text("DOVKOD").trimmed().isEmpty() || number("TUTAR") == 0
        || number("TUTARTL") == 0)
        refuse(QStringLiteral("Eksik bilgi girdiniz"));
    const QString ba = text("BA").trimmed();
    if (ba != QLatin1String("B") && ba != QLatin1String("A"))
        refuse(QStringLiteral("Borç/Alacak hanesine \"B\" veya \"A\" giriniz"));
    // u4KodKontrol answers through sonuc, and "0" stops the save.
    QString sonuc;
    u4KodKontrol(QStringLiteral("KART"), QStringLiteral("KODU"), QString(), QString(), QString(), QStringLiteral("0"),
                 text("KODU"), sonuc);
    if (sonuc == QLatin1String("0")) Abort();
    // In local currency this overrides a TUTARTL typed by hand, so the two amounts cannot be
    // stored apart.
    if (text("DOVKOD") == session().DovizKodlari[0]) set("TUTARTL", number("TUTAR"));

    const QString khkodu = text("KHKODU");
    // Keeps the counter account filled for transfers and empty for the other kinds.
    // KarsiHareketYaz relies on this: it uses KHKODU as the mirror's account, and an equal code
    // would book both sides on one account.
    if (icinsi == QLatin1String("D")) {
        if (khkodu.trimmed().isEmpty()) refuse(QStringLiteral("Karşı hesap kodu giriniz"));
        if (khkodu == text("KODU")) refuse(QStringLiteral("Karşı hesap kodunu farklı giriniz"));
    } else if (!khkodu.trimmed().isEmpty()) {
        refuse(QStringLiteral("Karşı hesap kodunu siliniz"));
    }

    const QString maskod = text("MASKOD");
    // An expense code is allowed only on debits of kind "N" or "F". In the other cases it is
    // emptied without a message, so a code left from an earlier choice of kind or side is not
    // saved.
    if (!maskod.trimmed().isEmpty() && (icinsi == QLatin1String("N") || icinsi == QLatin1String("F"))
        && ba == QLatin1String("B")) {
        // The variable still holds the account check's answer and is emptied so that it cannot be
        // taken for this one.
        sonuc.clear();
        u4KodKontrol(QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD"), QString(), QString(), QString(),
                     QStringLiteral("0"), maskod, sonuc);
        if (sonuc == QLatin1String("0")) Abort();
        if (!u4MasrafKodKontrol(maskod)) Abort();
    } else {
        set("MASKOD", QString());
    }
    if (!u4ProjeNoKontrol(number("PRJNO"))) Abort();
    // Kind "N" is the one that writes a cash movement in dSetBeforePost, so it needs a cash code
    // the user may use. The other kinds lose theirs.
    if (icinsi == QLatin1String("N")) {
        if (text("KASAKOD").trimmed().isEmpty()) refuse(QStringLiteral("Kasa kodu giriniz"));
        if (!u4KasaYetkiKontrol(text("KASAKOD"), true)) Abort();
    } else {
        set("KASAKOD", QString());
    }
    if (!u4MuhFisKontrol(QStringLiteral("C"), number("MHFISNO"))) Abort();
}

// Rules 16 to 19, inside the save's transaction: the revision copy, the cash movement and
// the mirror, undone with the movement when anything fails.
void Tfcariharekr::dSetBeforePost()
{
    TfKodKarti::dSetBeforePost();
    const double crefno = number("CREFNO");
    // The copy is made before the post, while the table still holds the old values. A new movement
    // has no earlier state to copy and is logged in dSetAfterPost instead.
    if (carihar.State() != DataSetState::Insert)
        u4LogKaydet(QStringLiteral("CARIHAR"), refCondition(crefno), QString(), QStringLiteral("U"));
    const QString icinsi = text("ICINSI");
    // The delete also runs for movements that never had a cash row. It is there for an edit that
    // changes the kind from "N" to another, which would otherwise leave the cash movement behind.
    if (icinsi != QLatin1String("N")) {
        u4KasaHareketSil(QStringLiteral("C"), crefno);
    } else {
        u4KasaHareketEkle(text("KASAKOD"), QStringLiteral("C"), text("KODU"), crefno,
                          carihar.FieldByName(QStringLiteral("HTARIH")).asDateTime(), text("BA"), number("TUTAR"),
                          number("TUTARTL"), text("DOVKOD"), icinsi, text("CEVRAK"), text("CACIKLAMA"), text("MASKOD"),
                          QString(), QString(), number("PRJNO"), text("OZELKOD"), text("OZELKOD2"), text("YETKIKODU"),
                          QString());
    }
    // The mirror is written before this row is posted, so its number goes into KHREFNO with the
    // same post. When an edit turns a transfer into another kind, the mirror is deleted and the
    // link emptied.
    if (icinsi == QLatin1String("D")) {
        set("KHREFNO", KarsiHareketYaz(text("KODU"), number("KHREFNO"), crefno));
    } else if (number("KHREFNO") != 0) {
        KarsiHareketSil(number("KHREFNO"));
        set("KHREFNO", QVariant()); // no link to a row that is gone
    }
    set("AKTAR2", QString());
}

void Tfcariharekr::dSetAfterPost()
{
    TfKodKarti::dSetAfterPost();
    // The insert is logged only now because the row can be found by its number only after the
    // post.
    if (YeniKayit) u4LogKaydet(QStringLiteral("CARIHAR"), refCondition(number("CREFNO")), QString(), QStringLiteral("I"));
}

void Tfcariharekr::dSetBeforeEdit()
{
    TfKodKarti::dSetBeforeEdit();
    // A movement opened for editing after it was inserted must not be logged as an insert a second
    // time.
    YeniKayit = false;
}

// The other side of a transfer is kept as one row: a save of either side updates it in
// place (its number, ledger voucher and the columns this form does not write stay), and
// writes a new row only when there is none yet. Errors raise and the save rolls back.
double Tfcariharekr::KarsiHareketYaz(const QString& Kodu, double EskiKarsiNo, double CRefNo)
{
    if (CRefNo == 0) return 0;
    Database& db = codeDb();
    // An empty currency is stored on the mirror as the local one, and an empty due date below is
    // replaced by the movement's date.
    const QString dov = text("DOVKOD").isEmpty() ? session().DovizKodlari[0] : text("DOVKOD");
    const QVariant vade = carihar.FieldByName(QStringLiteral("CVADE")).isNull()
                              ? carihar.FieldByName(QStringLiteral("HTARIH")).value()
                              : carihar.FieldByName(QStringLiteral("CVADE")).value();
    // The mirror swaps the two accounts, turns the side around and keeps the amounts, so the pair
    // cancels out. Movement 500, a debit of 100 on C1 against C2, gives a credit of 100 on C2 with
    // C1 as its counter account and 500 in KHREFNO.
    Params p{{QStringLiteral("KHREFNO"), CRefNo},
             {QStringLiteral("HTARIH"), carihar.FieldByName(QStringLiteral("HTARIH")).value()},
             {QStringLiteral("KODU"), text("KHKODU")},
             {QStringLiteral("KHKODU"), text("KODU")},
             {QStringLiteral("BA"), text("BA") == QLatin1String("B") ? QStringLiteral("A") : QStringLiteral("B")},
             {QStringLiteral("TUTAR"), number("TUTAR")},
             {QStringLiteral("TUTARTL"), number("TUTARTL")},
             {QStringLiteral("DOVKOD"), dov},
             {QStringLiteral("ICINSI"), text("ICINSI")},
             {QStringLiteral("CEVRAK"), text("CEVRAK")},
             {QStringLiteral("CACIKLAMA"), mirrorDescription(Kodu, text("KHKODU"), text("CACIKLAMA"))},
             {QStringLiteral("CVADE"), vade},
             {QStringLiteral("KA"), QStringLiteral("C")},
             {QStringLiteral("OZELKOD"), text("OZELKOD")},
             {QStringLiteral("OZELKOD2"), text("OZELKOD2")},
             {QStringLiteral("PRJNO"), number("PRJNO")}};
    // A stored number alone does not prove that the mirror still exists. If its row is gone, the
    // update would change nothing, so a new row with a new number is written instead.
    const bool exists = EskiKarsiNo != 0
                        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM CARIHAR WHERE CREFNO = :CREFNO"),
                                     {{QStringLiteral("CREFNO"), EskiKarsiNo}})
                                   .toInt()
                               > 0;
    double no = EskiKarsiNo;
    if (exists) {
        QStringList sets;
        // The list of assignments is built before CREFNO joins the parameters. That keeps the key
        // out of the SET part and in the WHERE condition only.
        for (const auto& [name, v] : p) sets << name + QStringLiteral("=:") + name;
        p.emplace_back(QStringLiteral("CREFNO"), EskiKarsiNo);
        db.exec(QStringLiteral("UPDATE CARIHAR SET ") + sets.join(u',') + QStringLiteral(" WHERE CREFNO = :CREFNO"), p);
    } else {
        no = u4NumaraAl(QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"));
        // For a new row the key is an ordinary column and has to be in the list before the loop.
        // Names and placeholders come from the same pass, so their order agrees.
        p.emplace(p.begin(), QStringLiteral("CREFNO"), no);
        QStringList names, marks;
        for (const auto& [name, v] : p) {
            names << name;
            marks << u':' + name;
        }
        db.exec(QStringLiteral("INSERT INTO CARIHAR (") + names.join(u',') + QStringLiteral(") VALUES (")
                    + marks.join(u',') + u')',
                p);
    }
    // Reads the row back, so that KHREFNO never receives a number without a row behind it.
    if (db.scalar(QStringLiteral("SELECT CREFNO FROM CARIHAR WHERE CREFNO = :CREFNO"), {{QStringLiteral("CREFNO"), no}})
            .isNull()) {
        u4Mesaj(QStringLiteral("Karşı hareket kaydı yapılamadı"), QStringLiteral("Uyarı"), 2);
        Abort();
    }
    return no;
}

void Tfcariharekr::KarsiHareketSil(double RefNo)
{
    // Zero stands for a movement without a mirror. The row is deleted directly, without the form's
    // delete steps; as a transfer row it has no cash movement from dSetBeforePost that would have
    // to go with it.
    if (RefNo == 0) return;
    codeDb().exec(QStringLiteral("DELETE FROM CARIHAR WHERE CREFNO = :CREFNO"), {{QStringLiteral("CREFNO"), RefNo}});
}

// The delete's checks come after "Kayıt silinecek?" and before its transaction.
void Tfcariharekr::deleteQuestions()
{
    // Repeats the save's rules on source, voucher, period and ledger voucher, so a movement that
    // may not be changed here cannot be deleted here either.
    TfKodKarti::deleteQuestions();
    if (text("KA") != QLatin1String("C")) {
        u4Mesaj(QStringLiteral("Kaynak farklı!"), QStringLiteral("Uyarı"), 2);
        Abort();
    }
    if (number("CFISNO") > 0) {
        u4Mesaj(QStringLiteral("Kaynak farklı (Cari Hareket Fişi)"), QStringLiteral("Uyarı"), 2);
        Abort();
    }
    if (!u4DonemKontrol(carihar.FieldByName(QStringLiteral("HTARIH")).asDateTime())) Abort();
    if (!u4MuhFisKontrol(QStringLiteral("C"), number("MHFISNO"))) Abort();
}

void Tfcariharekr::dSetBeforeDelete()
{
    TfKodKarti::dSetBeforeDelete();
    const double crefno = number("CREFNO");
    // The copy has to come first, while the row and its values are still there. The cash movement
    // and the mirror go next, both found through numbers read from the current record.
    u4LogKaydet(QStringLiteral("CARIHAR"), refCondition(crefno), QString(), QStringLiteral("D"));
    u4KasaHareketSil(QStringLiteral("C"), crefno);
    KarsiHareketSil(number("KHREFNO"));
    // Adds a readable line with account, date and amount under the old number, since the movement
    // itself can no longer be looked up after the delete.
    u4LogBilgiEkle(QStringLiteral("CARIHAR"), QStringLiteral("D"), QStringLiteral("OLDCREFNO=") + QString::number(qint64(crefno)),
                   QString(),
                   QStringLiteral("Kodu: ") + text("KODU") + QStringLiteral(",Tarih: ")
                       + carihar.FieldByName(QStringLiteral("HTARIH")).asDateTime().date().toString(QStringLiteral("dd.MM.yyyy"))
                       + QStringLiteral(",Tutar: ") + text("TUTAR"));
}

void Tfcariharekr::dSetAfterDelete()
{
    // Nothing is left to do here: the log, the cash movement and the mirror are dealt with before
    // the delete, while the record can still be read.
    TfKodKarti::dSetAfterDelete();
}

// --- Menu entries -------------------------------------------------------------------

void Tfcariharekr::FatYazdr1Click()
{
    // The query is closed and opened again with the current account code, because the user may
    // have moved to another movement since the last print.
    kart->Close();
    kart->Parameters = {{QStringLiteral("KODU"), text("KODU")}};
    kart->Open();
    // Lives on the stack and is passed by address, so it is valid only until FormYazdir returns.
    // It holds plain pointers to the form's data sets.
    PrintOwner owner{this, {{QStringLiteral("CARIHAR"), &carihar}, {QStringLiteral("KART"), kart.get()}}};
    FormYazdir(QStringLiteral("F_CAR1"), QString(), &carihar, &carihar, kart.get(), QStringLiteral("KODU"), text("KODU"),
               &owner, QString(), 0);
}

void Tfcariharekr::CariKart1Click()
{
    // Opens the card form by its registered class name, limited to the account of the current
    // movement.
    openDeclaredForm(QStringLiteral("Tfcarikart2"),
                     oneRecord(QStringLiteral("KODU"), text("KODU"),
                               {.owner = this, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}}));
}

void Tfcariharekr::FatDizayn1Click()
{
    // Loads the account just as the print entry does, so the designer works on the F_CAR1 form
    // with the data that would be printed.
    kart->Close();
    kart->Parameters = {{QStringLiteral("KODU"), text("KODU")}};
    kart->Open();
    rapharm_maslisAc(QStringLiteral("F_CAR1"), QStringLiteral("F"), &carihar, &carihar, kart.get(), QStringLiteral("KODU"),
                     text("KODU"), this, 0, QString(), QString(), 0, false);
}

// --- Open routine -------------------------------------------------------------------

Tfcariharekr* cariharAc(const FormOptions& o)
{
    // The caller's condition comes first, followed by the restrictions for authority codes and
    // cash codes. The result goes into a copy of the options, since those passed in are constant.
    QString filtre = o.filtre.trimmed();
    // A restriction stands alone when no fixed condition is given.
    auto join = [&filtre](const QString& term) {
        if (term.trimmed().isEmpty()) return;
        // The brackets keep an OR inside one condition from loosening the others. From "BA='B'"
        // and "X=1 OR X=2" comes "(BA='B') AND (X=1 OR X=2)"; a further term wraps that whole text
        // again.
        filtre = filtre.isEmpty() ? term : u'(' + filtre + QStringLiteral(") AND (") + term + u')';
    };
    join(u4YetkiFiltre(QString()));
    join(u4KasaFiltre(QString()));
    const QString Icinsi = o.ek.value(QStringLiteral("ICINSI")).toString();
    FormOptions acilis = o;
    acilis.filtre = filtre;
    return openForm<Tfcariharekr>(acilis, [&](Tfcariharekr& f) {
        f.Icinsi = Icinsi;
        f.BA = o.ek.value(QStringLiteral("BA")).toString();
        f.OzelKod = o.ek.value(QStringLiteral("OZELKOD")).toString();
        f.Sahip = o.owner;
        // A caller that presets the kind gets the form without query mode, and the stored query
        // filter and limit are dropped with it. Without a preset kind these settings stay as they
        // are.
        if (!Icinsi.isEmpty()) {
            f.SorguModu = false;
            f.SorguFiltre.clear();
            f.SorguTop.clear();
        }
    });
}

void declareCariharekr()
{
    // Registers the form under its declared class, so other code can open it by name in the way
    // CariKart1Click opens the card form. Opening through the registry also runs cariharAc, so the
    // filters above apply there too.
    declareForm(DeclaredForm{Tfcariharekr::declaration(),
                             [](const FormOptions& o) -> QWidget* { return cariharAc(o); },
                             {}});
}

} // namespace vx
