/*
 * Runs the entry form for cash movements kept in KASAH. MasterShow builds the fields, hooks the
 * amount's change handler and adds the print operations; a new record then gets its key number,
 * the session's first currency and default codes. A save passes through saveQuestions, where the
 * first failing check aborts, and then dSetBeforePost; a delete passes through deleteQuestions and
 * then leaves a log row. cashKindRule supplies the side and the expense-code rule that
 * saveQuestions applies. kasah01Ac opens the form with the caller's condition narrowed by the
 * user's authority and cash boxes.
 */
#include "finance/kasah01.h"

#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "finance/financeshared.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "reporting/formyazdir.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace vx {

namespace {

const QString kLayout = QStringLiteral("F_KASAH1");

// Numbers that are keys show as whole numbers.
void wholeNumbers(DataSet& d)
{
    // FindField gives null for a column the dataset lacks, so the same list serves the entry
    // dataset and the query's result.
    for (const char* f : {"KREFNO", "PRJNO", "CREFNO", "BREFNO", "MSREFNO", "MHFISNO"})
        if (Field* x = d.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
}

[[noreturn]] void refuse(const QString& message)
{
    u4Mesaj(message, QStringLiteral("Uyarı"), 2);
    Abort();
}

} // namespace

CashKindRule cashKindRule(const QString& IslemTur)
{
    static const struct {
        const char* kind;
        const char* ba;
    } kKinds[] = {{"01", "A"}, {"02", "B"}, {"03", "B"}, {"04", "A"}, {"05", "B"}, {"06", "A"}, {"07", "B"}, {"08", "A"}};
    for (const auto& k : kKinds)
        if (IslemTur == QLatin1String(k.kind)) {
            // For the listed kinds the expense code is either required or refused: "02" gives side
            // "B" with the code required, "03" gives "B" with it refused. An unlisted kind such as
            // "56" falls through to an empty side with the code refused.
            const bool masraf = IslemTur == QLatin1String("02");
            return {QLatin1String(k.ba), masraf, !masraf};
        }
    // Kinds of other sources keep their side; only "02" needs an expense code.
    return {QString(), false, true};
}

const FormDeclaration& Tfkasah01::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkasah01"),
                                   .table = QStringLiteral("KASAH"),
                                   .module = QStringLiteral("M_KASA_HAREKET"),
                                   .screen = QStringLiteral("0077"),
                                   .caption = QStringLiteral("Kasa Hareketleri"),
                                   .returnField = QStringLiteral("KREFNO"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("161501")}};
    return d;
}

Tfkasah01::Tfkasah01(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
}

Tfkasah01::~Tfkasah01() = default;

QString Tfkasah01::text(const char* field) const
{
    return dSet.FieldByName(QLatin1String(field)).asString();
}

double Tfkasah01::number(const char* field) const
{
    return dSet.FieldByName(QLatin1String(field)).asFloat();
}

void Tfkasah01::set(const char* field, const QVariant& v)
{
    dSet.FieldByName(QLatin1String(field)).setValue(v);
}

void Tfkasah01::MasterShow()
{
    // A connection set beforehand is kept. The fields must exist before wholeNumbers and the
    // change handler below can reach them, so they are built here when the dataset has none.
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    if (dSet.fieldCount() == 0 && Baglanti) u4AlanlariYapBag(DosyaAdi, dSet, *Baglanti);
    wholeNumbers(dSet);
    TfBaseFormDBM::MasterShow();

    const QString tl = QStringLiteral("Tutar (") + session().DovizKodlari[0] + u')';
    // The label is found by its exact text "TutarTL" and then shows the first currency's code in
    // brackets.
    for (QLabel* l : GirisPaneli->findChildren<QLabel*>())
        if (l->text() == QLatin1String("TutarTL")) l->setText(tl);
    dSet.FieldByName(QStringLiteral("TUTAR")).OnChange = [this](Field&) { dSetTUTARChange(); };
    pointAuthorityLookups(*this, true);

    Yazdr1 = addOperation(ppMenu, "Yazdır", QKeySequence(Qt::Key_F4), [this] { Yazdr1Click(); });
    Yazdr1->setObjectName(QStringLiteral("Yazdr1"));
    FiDizayn1 = addOperation(ppMenu, "Fiş Dizaynı", QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] { FiDizayn1Click(); });
    FiDizayn1->setObjectName(QStringLiteral("FiDizayn1"));
    showOperationsButton(*this);
}

void Tfkasah01::qryAfterOpen()
{
    TfBaseFormDBM::qryAfterOpen();
    if (qry) wholeNumbers(*qry);
}

void Tfkasah01::dSetNewRecord()
{
    // The base runs first, so the values set below replace its own. The authority code is written
    // only when there is one, which leaves the base's value standing otherwise.
    TfBaseFormDBM::dSetNewRecord();
    const Session& s = session();
    set("KREFNO", u4NumaraAl(QStringLiteral("KREFNO"), QStringLiteral("KASAH"), QStringLiteral("KREFNO")));
    set("DOVKOD", s.DovizKodlari[0]);
    const QString yetki = firstAuthorityCode();
    if (!yetki.isEmpty()) set("YETKIKODU", yetki);
    set("KASAKOD", firstCashBox());
}

void Tfkasah01::dSetTUTARChange()
{
    // In the session's first currency both amounts are the same, so 250 in TUTAR also puts 250 in
    // TUTARTL. For another currency TUTARTL is left as it is, and saveQuestions refuses it while
    // it is 0.
    if (text("DOVKOD") == session().DovizKodlari[0]) set("TUTARTL", number("TUTAR"));
}

// The checks read and may offer a new code card: they run before the save's transaction,
// in the order the user meets them.
void Tfkasah01::saveQuestions()
{
    TfBaseFormDBM::saveQuestions();
    // A row whose KA is not "K" comes from another source and may not be changed here; it is
    // turned away before the other checks of this form.
    if (text("KA") != QLatin1String("K")) refuse(QStringLiteral("Kaynak farklı"));
    if (!u4DonemKontrol(dSet.FieldByName(QStringLiteral("HTARIH")).asDateTime())) Abort();
    if (!u4YetkiKontrol(text("YETKIKODU"), true)) Abort();
    if (!u4KasaYetkiKontrol(text("KASAKOD"), true)) Abort();
    const QString tur = text("ISLEMTUR");
    const CashKindRule kural = cashKindRule(tur);
    // The side must be set before the completeness check, because BA is one of the required
    // fields. Kind "01" with a blank BA becomes "A" and passes; an unlisted kind keeps the side
    // entered and is refused if that is blank.
    if (!kural.side.isEmpty()) set("BA", kural.side);
    if (tur == QLatin1String("56")) refuse(QStringLiteral("Pörtföyden tahsil girişi buradan yapılamaz"));
    // Trimmed, so a field holding nothing but spaces counts as missing.
    const auto blank = [this](const char* f) { return text(f).trimmed().isEmpty(); };
    if (blank("KASAKOD") || blank("DOVKOD") || number("TUTAR") == 0 || number("TUTARTL") == 0
        || dSet.FieldByName(QStringLiteral("HTARIH")).isNull() || blank("ISLEMTUR") || blank("ICINSI") || blank("KA")
        || blank("BA"))
        refuse(QStringLiteral("Eksik bilgi girdiniz"));
    // After the next two refusals the code is filled for kind "02" and blank for all others, so
    // the lookups that follow receive a blank code for those kinds.
    const QString maskod = text("MASKOD");
    if (kural.expenseRefused && !maskod.trimmed().isEmpty()) refuse(QStringLiteral("Masraf kodu girmeyiniz"));
    if (kural.expenseRequired && maskod.trimmed().isEmpty()) refuse(QStringLiteral("Masraf kodunu giriniz"));
    // The code is looked up after the kind's own expense-code rules.
    requireExistingCode(QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD"), maskod);
    if (!u4MasrafKodKontrol(maskod)) Abort();
    if (!u4ProjeNoKontrol(number("PRJNO"))) Abort();
}

void Tfkasah01::dSetBeforePost()
{
    // Every save blanks AKTAR2, so an edited row loses the value it carried.
    TfBaseFormDBM::dSetBeforePost();
    set("AKTAR2", QString());
}

void Tfkasah01::dSetAfterPost()
{
    TfBaseFormDBM::dSetAfterPost();
}

void Tfkasah01::deleteQuestions()
{
    TfBaseFormDBM::deleteQuestions();
    // The same source and period rules as for a save; a refusal here comes before the log row is
    // written.
    if (text("KA") != QLatin1String("K")) refuse(QStringLiteral("Kaynak farklı"));
    if (!u4DonemKontrol(dSet.FieldByName(QStringLiteral("HTARIH")).asDateTime())) Abort();
}

void Tfkasah01::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    // Written before the delete, while the dataset still shows the row. The key is cast to an
    // integer because QString::number on a double keeps six digits: 1234567 would become
    // "1.23457e+06".
    u4LogBilgiEkle(QStringLiteral("KASAH"), QStringLiteral("D"),
                   QStringLiteral("OLDKREFNO=") + QString::number(qint64(number("KREFNO"))), QString(),
                   QStringLiteral("Kasa Kod: ") + text("KASAKOD") + QStringLiteral(",Müş.Kod: ") + text("KODU")
                       + QStringLiteral(",Tarih: ") + dSet.FieldByName(QStringLiteral("HTARIH")).displayText()
                       + QStringLiteral(",Tutar: ") + text("TUTAR"));
}

void Tfkasah01::Yazdr1Click()
{
    // One movement is the whole voucher, so the same dataset is passed both as lines and as
    // header, and the layout knows it by the name KASAH.
    PrintOwner owner{this, {{QStringLiteral("KASAH"), &dSet}}};
    FormYazdir(kLayout, QString(), &dSet, &dSet, nullptr, QString(), QString(), &owner, QString(), 0);
}

void Tfkasah01::FiDizayn1Click()
{
    rapharm_maslisAc(kLayout, QStringLiteral("F"), &dSet, &dSet, nullptr, QString(), QString(), this, 0, QString(),
                     QString(), 0, false);
}

Tfkasah01* kasah01Ac(bool SorguModu, const QString& SabitFiltre)
{
    // Blank parts drop out: a fixed condition "X", no authority filter and a cash-box filter "Y"
    // give "X and Y".
    const QString filtre = joinConditions(joinConditions(SabitFiltre, u4YetkiFiltre(QString())), u4KasaFiltre(QString()));
    return openForm<Tfkasah01>({.sorgu = SorguModu, .filtre = filtre});
}

void declareKasah01()
{
    declareForm(DeclaredForm{Tfkasah01::declaration(),
                             [](const FormOptions& o) -> QWidget* { return kasah01Ac(o.sorgu, o.filtre); }, {}});
}

} // namespace vx
