/*
 * Carries a voucher from its first display through entry, checks, printing and logging, with
 * VoucherTables supplying the table names, keys and messages that differ between vouchers.
 * MasterShow connects the datasets and builds their fields; until it has run, the header has no
 * connection and the lines no columns. A new voucher gets its type, number and defaults in
 * dSetNewRecord, while Data2Temp fills the line table for whichever header number is current.
 * Edits to lines flow through dataset events into the subclass's rules, and Yukleniyor mutes those
 * events when code rather than the user changes a line. Before a save, saveQuestions runs the
 * shared checks in a fixed order.
 */
#include "finance/moneyvoucher.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4kontrol.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "finance/bankkinds.h"
#include "finance/cariharfisturusecimi.h"
#include "finance/financeshared.h"
#include "framework/datagrid.h"
#include "framework/openform.h"
#include "framework/u4listac.h"
#include "reporting/formyazdir.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>

namespace vx {

// The members built from tables.header are declared before m_tables, so they are initialised while
// the parameter is still whole; m_tables takes it over by move at the end. Moving m_tables ahead
// of them in the class would leave them reading emptied strings. The lambdas given to cikti call
// back into this form, including the virtual fisKartKodu, and so must not run during construction.
MoneyVoucherForm::MoneyVoucherForm(QWidget* parent, const FormDeclaration& declaration, VoucherTables tables)
    : FinansBelgeFormu(parent), fism(nullptr, tables.header), kart(nullptr, QStringLiteral("select * from KART")),
      cikti(*this, {.motor = &finansCiktiMotoru(),
                    .baslik = &fism,
                    .satirlar = &fish,
                    .kart = &kart,
                    .sahipVerileri = {{tables.header, &fism}, {tables.lines, &fish}, {QStringLiteral("KART"), &kart}},
                    .kartKodu = [this] { return fisKartKodu(); },
                    .kartParametreleri = [] { return Params{}; },
                    .digerNo = [this] { return satirSayiDegeri("PRJNO"); }}),
      m_tables(std::move(tables))
{
    applyDeclaration(*this, declaration);
    useLiveMaster(fism);
    // Not a declared detail: the lines are the movements the voucher posts, each written
    // with the mirrors its kind makes (cash box, current account) and shown as a debit and a
    // credit of TUTAR by BA; the voucher kinds write and delete them in their save.
    fish.OnNewRecord = [this](DataSet&) {
        if (!Yukleniyor) lineNewRecord();
    };
    fish.BeforePost = [this](DataSet&) {
        if (!Yukleniyor) lineBeforePost();
    };
}

double MoneyVoucherForm::fisNo() const
{
    return fism.FieldByName(m_tables.headerKey).asFloat();
}

// Can run again on the same form: the field counts and the FisBasimi1 pointer show what has been
// built, so fields and actions are not added twice, while the connections and the grid setup are
// renewed each time.
void MoneyVoucherForm::MasterShow()
{
    Database& db = dbDeri().connection();
    fism.Connection = &db;
    kart.Connection = &db;
    if (fism.fieldCount() == 0) {
        u4AlanlariYapBag(m_tables.header, fism, db);
        fism.FieldByName(m_tables.headerKey).DisplayFormat = QStringLiteral("0");
        // Source of the FISADI lookup, which finds FISTURU among the FISNO values and shows the
        // matching FISKOD. It is a member because the lookup field keeps using it after this
        // method ends.
        m_turler = std::make_unique<QueryDataSet>(&db, QStringLiteral("select FISNO,FISKOD from STKFISTIP"));
        m_turler->Open();
        fism.addLookupField(QStringLiteral("FISADI"), u'V', 50, QStringLiteral("FISTURU"), m_turler.get(),
                            QStringLiteral("FISNO"), QStringLiteral("FISKOD"))
            .DisplayLabel = QStringLiteral("FisTuru");
    }
    if (fish.fieldCount() == 0) {
        u4AlanlariYapBag(m_tables.lines, fish, db);
        fish.addField(QStringLiteral("BORC"), u'F').DisplayLabel = QStringLiteral("Borç");
        fish.addField(QStringLiteral("ALACAK"), u'F').DisplayLabel = QStringLiteral("Alacak");
        // FindField may give null here, which lets one list serve line tables that lack some of
        // these number columns.
        for (const char* f : {"BREFNO", "CREFNO", "BFISNO", "CFISNO", "PRJNO", "MHFISNO", "KHBREFNO"})
            if (Field* x = fish.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
        // One handler serves every data column and passes on the column's name. The subclass's
        // display columns are added after this loop, so they do not get it.
        for (int i = 0; i < fish.fieldCount(); ++i)
            if (fish.field(i).isData())
                fish.field(i).OnChange = [this](Field& f) {
                    if (!Yukleniyor) lineFieldChanged(f.FieldName);
                };
        // The columns must be complete before Open, so the subclass adds its own here.
        addLineDisplayFields();
        fish.Open();
    }
    FinansBelgeFormu::MasterShow();

    satirSekli(*cxGrid1, m_tables.lineLayout);
    cxGrid1->setLookupOpener(listColumnLookup);
    // Each entry names the line column, the table searched and its key. The OZELKOD filter matches
    // the one in commonLineCodeCheck, so a picked code and a typed code come from the same set.
    satirAramalari(*cxGrid1, {{"DOVKOD", "DOVIZ", "DOVKOD"},
                              {"KASAKOD", "KASAM", "KASAKOD"},
                              {"PRJNO", "TEKPROJE", "PRJNO"},
                              {"MASKOD", "KASAMASRAF", "MASKOD"},
                              {"OZELKOD", "OKOD", "OKOD", "falan='CARIHAR'"}});
    yetkiKoduListesi(true);
    tamSayiAlanlari({"BFISNO", "CFISNO"});
    if (!FisBasimi1)
        islemleriEkle({{&FisBasimi1, "FisBasimi1", "Fiş Basımı", QKeySequence(Qt::Key_F4), cikti.yazdir(m_tables.printLayout)},
                       {&FisDizayni1, "FisDizayni1", "Fiş Dizaynı", QKeySequence(Qt::CTRL | Qt::Key_F4),
                        cikti.formDizayn(m_tables.printLayout)},
                       {&CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), [this] { CariKart1Click(); }}});
}

// True means the field was one of these four, not that its code was valid; a bad code has been
// cleared by then.
bool MoneyVoucherForm::commonLineCodeCheck(const QString& field)
{
    if (field == QLatin1String("KASAKOD")) {
        lineCodeCheck("KASAKOD", QStringLiteral("KASAM"), QStringLiteral("KASAKOD"));
    } else if (field == QLatin1String("MASKOD")) {
        lineCodeCheck("MASKOD", QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD"));
    } else if (field == QLatin1String("OZELKOD")) {
        lineCodeCheck("OZELKOD", QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("falan=:FALAN"),
                      QStringLiteral("CARIHAR"));
    } else if (field == QLatin1String("PRJNO")) {
        // Zero or less stands for no project and passes without a lookup. PRJNO 0 therefore still
        // returns true and stays as typed.
        if (satirSayiDegeri("PRJNO") > 0) lineCodeCheck("PRJNO", QStringLiteral("TEKPROJE"), QStringLiteral("PRJNO"));
    } else {
        return false;
    }
    return true;
}

void MoneyVoucherForm::lineCodeCheck(const char* field, const QString& table, const QString& key,
                                     const QString& condition, const QString& conditionValue)
{
    if (kodVarMi(table, key, satirMetni(field), condition, conditionValue)) return;
    // Clearing the field fires its OnChange; without the flag lineFieldChanged would run for a
    // value the user did not enter. The rollback restores the earlier flag value on every way out,
    // exceptions included.
    QScopedValueRollback yukleniyor(Yukleniyor, true);
    satirDegeri(field, QVariant());
}

void MoneyVoucherForm::Data2Temp()
{
    // An empty header or a blank FISTURU leaves the previous FisTuru standing.
    if (fism.Active() && !fism.IsEmpty() && !baslikMetni("FISTURU").isEmpty()) FisTuru = baslikMetni("FISTURU");
    // TUTAR shown as a debit or a credit by BA.
    const int ba = fish.FieldByName(QStringLiteral("BA")).index(), tutar = fish.FieldByName(QStringLiteral("TUTAR")).index();
    // Column positions are looked up once, because the callback below runs for each row read.
    const int borc = fish.FieldByName(QStringLiteral("BORC")).index(), alacak = fish.FieldByName(QStringLiteral("ALACAK")).index();
    satirlariYenidenOku(fish, Yukleniyor, fism, m_tables.headerKey,
                        QStringLiteral("select * from %1 where %2=:NO order by %3")
                            .arg(m_tables.lines, m_tables.headerKey, m_tables.lineKey),
                        [&](DataRow& r, Query&) {
                            // TUTAR 250 with BA "B" gives BORC 250 and ALACAK 0. Any other BA, an
                            // empty one included, puts the 250 under ALACAK.
                            const bool debit = r[ba].toString() == QLatin1String("B");
                            r[borc] = debit ? r[tutar].toDouble() : 0.0;
                            r[alacak] = debit ? 0.0 : r[tutar].toDouble();
                        });
}

// A blank number is never a duplicate. Excluding the voucher's own key lets a stored voucher be
// saved again with its number unchanged.
bool MoneyVoucherForm::evrakNoKullanilmis() const
{
    const QString evrak = baslikMetni("EVRAKNO");
    if (evrak.trimmed().isEmpty()) return false;
    return fism.Connection
               ->scalar(QStringLiteral("select count(*) from %1 where EVRAKNO=:EVRAKNO and %2<>:NO")
                            .arg(m_tables.header, m_tables.headerKey),
                        {{QStringLiteral("EVRAKNO"), evrak}, {QStringLiteral("NO"), fisNo()}})
               .toInt()
           > 0;
}

// The type is asked before the new record starts: no type, no voucher.
void MoneyVoucherForm::btnyeniClick()
{
    m_secilenTur = cariharFisTuruSecimiAc(this);
    if (m_secilenTur.isEmpty()) return;
    FinansBelgeFormu::btnyeniClick();
    // dSetNewRecord uses the stored type instead of asking a second time. Clearing it makes a new
    // record started by another route ask for its own type.
    m_secilenTur.clear();
}

// The checks depend on refuseSave and Abort not returning, as nothing here stops the later steps
// otherwise. The date is tested for null before the period check reads it.
void MoneyVoucherForm::saveQuestions()
{
    // Codes that passed in an earlier save are forgotten, since their cards may have changed since
    // then.
    m_gecenKodlar.clear();
    FinansBelgeFormu::saveQuestions();
    if (fisNo() == 0 || fism.FieldByName(QStringLiteral("TARIH")).isNull()) refuseSave(QStringLiteral("Eksik bilgi girdiniz"));
    if (!u4DonemKontrol(fism.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    if (!u4YetkiKontrol(baslikMetni("YETKIKODU"), true)) Abort();
    // Comes before the emptiness test so that a line still being typed counts as a line.
    satiriKaydet();
    if (fish.IsEmpty()) refuseSave(m_tables.noLines);
    if (evrakNoKullanilmis()) refuseSave(QStringLiteral("Aynı evrak no mevcut"));
}

void MoneyVoucherForm::dSetNewRecord()
{
    FinansBelgeFormu::dSetNewRecord();
    QString tur = m_secilenTur;
    if (tur.isEmpty()) tur = cariharFisTuruSecimiAc(this);
    // Giving up here, before u4NumaraAl, means a cancelled choice takes no number from the
    // counter.
    if (tur.isEmpty()) Abort();
    FisTuru = tur;
    yeniBelge = true;
    fism.FieldByName(m_tables.headerKey).setValue(u4NumaraAl(m_tables.counter, m_tables.header, m_tables.headerKey));
    fism.FieldByName(QStringLiteral("TARIH")).setValue(session().OturumTarihi);
    fism.FieldByName(QStringLiteral("FISTURU")).setValue(tur);
    const QString yetki = firstAuthorityCode();
    if (!yetki.isEmpty()) fism.FieldByName(QStringLiteral("YETKIKODU")).setValue(yetki);
    // Runs after the new number is set, because the lines are read by that key: a fresh number
    // replaces the previous voucher's lines with an empty list. The Append that follows fires
    // lineNewRecord, which can rely on FisTuru and the header defaults being in place.
    Data2Temp();
    fish.Append();
}

void MoneyVoucherForm::belgeLogu(const QString& tur)
{
    // The cast keeps the number whole in the log: as a double, 1234567 would be written as
    // 1.23457e+06.
    u4LogKaydet(m_tables.header, m_tables.headerKey + u'=' + QString::number(qint64(fisNo())), QString(), tur);
}

void MoneyVoucherForm::deleteQuestions()
{
    FinansBelgeFormu::deleteQuestions();
    if (editing()) refuseSave(QStringLiteral("Düzeltme modundan çıkınız"));
}

// Works from the map handed in, not from fish, so the row need not be in the line table any more.
// A name missing from the map yields 0 or empty text rather than an error, so check code and date
// against the columns of the line table.
void MoneyVoucherForm::lineDeleted(const QVariantMap& line, const QString& label, const char* code, const char* date)
{
    const QString ref = QString::number(qint64(line.value(m_tables.lineKey).toDouble()));
    u4LogBilgiEkle(m_tables.lines, QStringLiteral("D"), QStringLiteral("OLD") + m_tables.lineKey + u'=' + ref, QString(),
                   label + line.value(QLatin1String(code)).toString() + QStringLiteral(",Tarih: ")
                       + line.value(QLatin1String(date)).toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"))
                       + QStringLiteral(",Tutar: ") + line.value(QStringLiteral("TUTAR")).toString());
}

void MoneyVoucherForm::CariKart1Click()
{
    // Follows the line the cursor is on, not the header, so on a voucher with several accounts the
    // card opened changes with the row.
    openAccountCard(satirMetni("KODU"), this);
}

} // namespace vx
