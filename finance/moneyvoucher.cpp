#include "finance/moneyvoucher.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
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

namespace vx {

MoneyVoucherForm::MoneyVoucherForm(QWidget* parent, const FormDeclaration& declaration, VoucherTables tables)
    : Tfmastdet2i(parent), fism(nullptr, tables.header), m_tables(std::move(tables))
{
    applyDeclaration(*this, declaration);
    useLiveMaster(fism);
    // Not a declared detail: the lines are the movements the voucher posts, each written
    // with the mirrors its kind makes (cash box, current account) and shown as a debit and a
    // credit of TUTAR by BA; the voucher kinds write and delete them in their save.
    dSourceh.setDataSet(&fish);
    fish.OnNewRecord = [this](DataSet&) {
        if (!Yukleniyor) lineNewRecord();
    };
    fish.BeforePost = [this](DataSet&) {
        if (!Yukleniyor) lineBeforePost();
    };
}

MoneyVoucherForm::~MoneyVoucherForm()
{
    dSourceh.setDataSet(nullptr);
}

QString MoneyVoucherForm::text(const char* field) const
{
    return fism.FieldByName(QLatin1String(field)).asString();
}

QString MoneyVoucherForm::lineText(const char* field) const
{
    return fish.FieldByName(QLatin1String(field)).asString();
}

double MoneyVoucherForm::lineNumber(const char* field) const
{
    return fish.FieldByName(QLatin1String(field)).asFloat();
}

void MoneyVoucherForm::setLine(const char* field, const QVariant& v)
{
    fish.FieldByName(QLatin1String(field)).setValue(v);
}

double MoneyVoucherForm::fisNo() const
{
    return fism.FieldByName(m_tables.headerKey).asFloat();
}

void MoneyVoucherForm::MasterShow()
{
    Database& db = dbDeri().connection();
    fism.Connection = &db;
    if (fism.fieldCount() == 0) {
        u4AlanlariYapBag(m_tables.header, fism, db);
        fism.FieldByName(m_tables.headerKey).DisplayFormat = QStringLiteral("0");
        m_turler = std::make_unique<QueryDataSet>(&db, QStringLiteral("select FISNO,FISKOD from STKFISTIP"));
        m_turler->Open();
        fism.addLookupField(QStringLiteral("FISADI"), u'V', 50, QStringLiteral("FISTURU"), m_turler.get(),
                            QStringLiteral("FISNO"), QStringLiteral("FISKOD"))
            .DisplayLabel = QStringLiteral("FisTuru");
    }
    if (fish.fieldCount() == 0) {
        u4AlanlariYapBag(m_tables.lines, fish, db);
        for (const char* f : {"BORC", "ALACAK"})
            fish.addField(QLatin1String(f), u'F').DisplayLabel = QLatin1String(f) == QLatin1String("BORC")
                                                                     ? QStringLiteral("Borç")
                                                                     : QStringLiteral("Alacak");
        for (const char* f : {"BREFNO", "CREFNO", "BFISNO", "CFISNO", "PRJNO", "MHFISNO", "KHBREFNO"})
            if (Field* x = fish.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
        for (int i = 0; i < fish.fieldCount(); ++i)
            if (fish.field(i).isData())
                fish.field(i).OnChange = [this](Field& f) {
                    if (!Yukleniyor) lineFieldChanged(f.FieldName);
                };
        addLineDisplayFields();
        fish.Open();
    }
    DosyaAdi = m_tables.header;
    Tfmastdet2i::MasterShow();

    GridDef shape;
    QString title, columns;
    u4ListeSahaYapBag(&shape, m_tables.lineLayout, title, columns, db);
    if (!shape.columns.isEmpty()) cxGrid1->setGridDef(shape);
    cxGrid1->setLookupOpener(listColumnLookup);
    lineLookup(QStringLiteral("DOVKOD"), QStringLiteral("DOVIZ"), QString(), QStringLiteral("DOVKOD"));
    lineLookup(QStringLiteral("KASAKOD"), QStringLiteral("KASAM"), QString(), QStringLiteral("KASAKOD"));
    lineLookup(QStringLiteral("PRJNO"), QStringLiteral("TEKPROJE"), QString(), QStringLiteral("PRJNO"));
    lineLookup(QStringLiteral("MASKOD"), QStringLiteral("KASAMASRAF"), QString(), QStringLiteral("MASKOD"));
    lineLookup(QStringLiteral("OZELKOD"), QStringLiteral("OKOD"), QStringLiteral("falan='CARIHAR'"), QStringLiteral("OKOD"));
    pointAuthorityLookups(*this, true);
    wholeNumberEdits(*this, {"BFISNO", "CFISNO"});
    if (!FisBasimi1) {
        FisBasimi1 = addOperation(ppMenu, "Fiş Basımı", QKeySequence(Qt::Key_F4), [this] { FisBasimi1Click(); });
        FisBasimi1->setObjectName(QStringLiteral("FisBasimi1"));
        FisDizayni1 = addOperation(ppMenu, "Fiş Dizaynı", QKeySequence(Qt::CTRL | Qt::Key_F4), [this] { FisDizayni1Click(); });
        FisDizayni1->setObjectName(QStringLiteral("FisDizayni1"));
        CariKart1 = addOperation(ppMenu, "Cari Kart", QKeySequence(Qt::Key_F5), [this] { CariKart1Click(); });
        CariKart1->setObjectName(QStringLiteral("CariKart1"));
        showOperationsButton(*this);
    }
}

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
        if (lineNumber("PRJNO") > 0) lineCodeCheck("PRJNO", QStringLiteral("TEKPROJE"), QStringLiteral("PRJNO"));
    } else {
        return false;
    }
    return true;
}

void MoneyVoucherForm::lineLookup(const QString& column, const QString& table, const QString& filter, const QString& key)
{
    cxGrid1->setColumnLookup(column, table, key, filter);
}

void MoneyVoucherForm::lineCodeCheck(const char* field, const QString& table, const QString& key,
                                     const QString& condition, const QString& conditionValue)
{
    const QString code = lineText(field);
    if (code.trimmed().isEmpty()) return;
    QString sonuc;
    u4KodKontrol(table, key, condition, conditionValue, QString(), QStringLiteral("0"), code, sonuc);
    if (sonuc != QLatin1String("0")) return;
    Yukleniyor = true;
    setLine(field, QVariant());
    Yukleniyor = false;
}

void MoneyVoucherForm::Data2Temp()
{
    const bool was = Yukleniyor;
    Yukleniyor = true;
    struct Restore {
        bool& flag;
        bool value;
        DataSet& lines;
        ~Restore()
        {
            flag = value;
            lines.EnableControls();
        }
    } restore{Yukleniyor, was, fish};
    fish.DisableControls();
    if (fish.State() == DataSetState::Edit || fish.State() == DataSetState::Insert) fish.Cancel();
    fish.clearRows();
    if (!fism.Active() || fism.IsEmpty()) return;
    if (!text("FISTURU").isEmpty()) FisTuru = text("FISTURU");
    Query q(*fism.Connection, QStringLiteral("select * from %1 where %2=:NO order by %3")
                                  .arg(m_tables.lines, m_tables.headerKey, m_tables.lineKey));
    q.bind(QStringLiteral("NO"), fisNo());
    q.exec();
    while (q.next()) {
        fish.Append();
        for (int i = 0; i < fish.fieldCount(); ++i) {
            Field& f = fish.field(i);
            if (f.isData() && f.FieldName != QLatin1String("BORC") && f.FieldName != QLatin1String("ALACAK"))
                f.setValue(q.value(f.FieldName));
        }
        const bool debit = lineText("BA") == QLatin1String("B");
        setLine("BORC", debit ? lineNumber("TUTAR") : 0.0);
        setLine("ALACAK", debit ? 0.0 : lineNumber("TUTAR"));
        fish.Post();
    }
    fish.First();
}

QList<QVariantMap> MoneyVoucherForm::lineRows() const
{
    QList<QVariantMap> out;
    for (int r = 0; r < fish.RecordCount(); ++r) {
        QVariantMap row;
        for (int i = 0; i < fish.fieldCount(); ++i) {
            const Field& f = fish.field(i);
            if (f.isData()) row.insert(f.FieldName, fish.rowValue(r, i));
        }
        out << row;
    }
    return out;
}

void MoneyVoucherForm::postLine()
{
    if (fish.State() == DataSetState::Edit || fish.State() == DataSetState::Insert) fish.Post();
}

bool MoneyVoucherForm::evrakNoKullanilmis() const
{
    const QString evrak = text("EVRAKNO");
    if (evrak.trimmed().isEmpty()) return false;
    return fism.Connection
               ->scalar(QStringLiteral("select count(*) from %1 where EVRAKNO=:EVRAKNO and %2<>:NO")
                            .arg(m_tables.header, m_tables.headerKey),
                        {{QStringLiteral("EVRAKNO"), evrak}, {QStringLiteral("NO"), fisNo()}})
               .toInt()
           > 0;
}

void MoneyVoucherForm::TabSheet1Show()
{
    Tfmastdet2i::TabSheet1Show();
    if (fism.State() != DataSetState::Insert) Data2Temp();
}

// The type is asked before the new record starts: no type, no voucher.
void MoneyVoucherForm::btnyeniClick()
{
    m_secilenTur = cariharFisTuruSecimiAc(this);
    if (m_secilenTur.isEmpty()) return;
    Tfmastdet2i::btnyeniClick();
    m_secilenTur.clear();
}

void MoneyVoucherForm::saveQuestions()
{
    m_gecenKodlar.clear();
    Tfmastdet2i::saveQuestions();
}

void MoneyVoucherForm::dSetNewRecord()
{
    Tfmastdet2i::dSetNewRecord();
    QString tur = m_secilenTur;
    if (tur.isEmpty()) tur = cariharFisTuruSecimiAc(this);
    if (tur.isEmpty()) Abort();
    FisTuru = tur;
    YeniFis = true;
    fism.FieldByName(m_tables.headerKey).setValue(u4NumaraAl(m_tables.counter, m_tables.header, m_tables.headerKey));
    fism.FieldByName(QStringLiteral("TARIH")).setValue(session().OturumTarihi);
    fism.FieldByName(QStringLiteral("FISTURU")).setValue(tur);
    const QString yetki = firstAuthorityCode();
    if (!yetki.isEmpty()) fism.FieldByName(QStringLiteral("YETKIKODU")).setValue(yetki);
    Data2Temp();
    fish.Append();
}

void MoneyVoucherForm::dSetBeforeEdit()
{
    Tfmastdet2i::dSetBeforeEdit();
    YeniFis = false;
}

void MoneyVoucherForm::dSetAfterPost()
{
    Tfmastdet2i::dSetAfterPost();
    if (YeniFis)
        u4LogKaydet(m_tables.header, m_tables.headerKey + u'=' + QString::number(qint64(fisNo())), QString(),
                    QStringLiteral("I"));
    fism.Connection->afterCommit([this] {
        YeniFis = false;
        Data2Temp();
    });
}

void MoneyVoucherForm::dSetAfterCancel()
{
    Tfmastdet2i::dSetAfterCancel();
    Data2Temp();
}

void MoneyVoucherForm::dSetAfterDelete()
{
    Tfmastdet2i::dSetAfterDelete();
    Data2Temp();
}

void MoneyVoucherForm::FisBasimi1Click()
{
    const QString Layout = m_tables.printLayout, CariKod = fisKartKodu();
    if (!m_kart) m_kart = std::make_unique<QueryDataSet>(fism.Connection, QStringLiteral("select * from KART"));
    m_kart->Close();
    m_kart->Open();
    PrintOwner owner{this, {{m_tables.header, &fism}, {m_tables.lines, &fish}, {QStringLiteral("KART"), m_kart.get()}}};
    FormYazdir(Layout, QString(), &fish, &fism, m_kart.get(), QStringLiteral("KODU"), CariKod, &owner, QString(), 0);
}

void MoneyVoucherForm::FisDizayni1Click()
{
    const QString Layout = m_tables.printLayout, CariKod = fisKartKodu();
    const double PrjNo = lineNumber("PRJNO");
    if (!m_kart) m_kart = std::make_unique<QueryDataSet>(fism.Connection, QStringLiteral("select * from KART"));
    m_kart->Close();
    m_kart->Open();
    rapharm_maslisAc(Layout, QStringLiteral("F"), &fish, &fism, m_kart.get(), QStringLiteral("KODU"), CariKod, this, 0,
                     QString(), QString(), PrjNo, false);
}

void MoneyVoucherForm::CariKart1Click()
{
    openAccountCard(lineText("KODU"), this);
}

} // namespace vx
