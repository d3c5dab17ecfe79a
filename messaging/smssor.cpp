/*
 * Brings the logged messages up to date with the gateway and then prints them. ToolButton3Click
 * checks the provider and the dates, lets durumlariGuncelle store new states in SMSH, and only
 * then opens the report query, so the print shows what was just stored. Both steps build their
 * conditions with kosullar from the same date, phone and user boxes and therefore look at the same
 * range of messages. The state buttons narrow the print alone, not the update.
 */
#include "messaging/smssor.h"

#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/params.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "framework/gradientbar.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "messaging/smsprotokol.h"

#include <QButtonGroup>
#include <tuple>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The conditions of the open messages and of the printed log, all bound.
QString kosullar(Params& p, const QDate& d1, const QDate& d2, const QString& cep, const QString& kno)
{
    // The text starts with " and", so the caller's statement must already have a where clause;
    // both callers use "where 1=1". With no dates and blank texts nothing is added.
    QString w;
    if (d1.isValid() || d2.isValid()) {
        // The last day is taken in whole.
        w += QStringLiteral(" and TARIH>=:TARIH1 and TARIH<:TARIH2");
        // The range is half open: 5 to 7 March becomes TARIH from 5 March 00:00 up to, but
        // without, 8 March 00:00, so a message of 7 March 23:59 is included.
        p.push_back({QStringLiteral("TARIH1"), QDateTime(d1.isValid() ? d1 : QDate(1899, 12, 30), QTime(0, 0))});
        p.push_back({QStringLiteral("TARIH2"), QDateTime((d2.isValid() ? d2 : QDate(1899, 12, 30)).addDays(1), QTime(0, 0))});
    }
    if (!cep.trimmed().isEmpty()) {
        w += QStringLiteral(" and CEPTEL like :CEPTEL");
        // The percent signs on both sides let a part of the number match, so it is found with or
        // without a prefix.
        p.push_back({QStringLiteral("CEPTEL"), QLatin1Char('%') + cep.trimmed() + QLatin1Char('%')});
    }
    if (!kno.trimmed().isEmpty()) {
        w += QStringLiteral(" and KNO like :KNO");
        p.push_back({QStringLiteral("KNO"), QLatin1Char('%') + kno.trimmed() + QLatin1Char('%')});
    }
    return w;
}

} // namespace

Tfsmssor::Tfsmssor(QWidget* parent) : ReportForm("fsmssor", QStringLiteral("SMS İletim Raporu"), Shape::Flush, parent)
{
    setToolBar({ReportButton::liste("ToolButton3", QStringLiteral("      &Liste      ")).runs([this] { ToolButton3Click(); })
                    .into(&ToolButton3),
                ReportButton::cikis("ToolButton4", QStringLiteral("Çı&kış")).afterSeparator().runs([this] {
                    ToolButton4Click();
                }).into(&ToolButton4)});
    QueryPanel* panel = queryPanel();
    std::tie(aDateEdit1, aDateEdit2) = panel->addDates(QStringLiteral("Tarih"), "aDateEdit1", "aDateEdit2");
    Edit1 = panel->addCode(QStringLiteral("Cep Telefonu"), "Edit1",
                           {.table = QStringLiteral("KART"), .key = QStringLiteral("CEPTEL")});
    Edit2 = panel->addCode(QStringLiteral("Kullanıcı"), "Edit2",
                           {.table = QStringLiteral("KULLAN"), .key = QStringLiteral("KNO")});
    auto* grup = new QGroupBox(QStringLiteral("Durum"), this);
    auto* gl = new QHBoxLayout(grup);
    RadioGroup1 = new QButtonGroup(this);
    // The order of these texts matters: the button's id is compared with DURUM later on, so
    // "İletildi" must stay 2 and "İletilemedi" 3, with 0 for no filter.
    int i = 0;
    for (const QString& t : {QStringLiteral("Tümü"), QStringLiteral("Beklemede"), QStringLiteral("İletildi"),
                             QStringLiteral("İletilemedi")}) {
        auto* r = new QRadioButton(t, grup);
        r->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        RadioGroup1->addButton(r, i++);
        gl->addWidget(r);
    }
    RadioGroup1->button(0)->setChecked(true);
    body()->addWidget(grup);
    body()->addStretch();
    resize(560, 260);
}

Tfsmssor::~Tfsmssor() = default;

void Tfsmssor::FormShow()
{
    setListColour(*this);
    // Both ends start on the session's day, so the first list covers that one day.
    aDateEdit1->setDate(session().OturumTarihi.date());
    aDateEdit2->setDate(session().OturumTarihi.date());
}

void Tfsmssor::durumlariGuncelle()
{
    Database& db = dbDeri().connection();
    const QString tip = u4ParamOku(QStringLiteral("SMSSERVERTIP")).trimmed();
    Params p;
    QString sql = QStringLiteral("select REFNO,SMSNO,CEPTEL from SMSH where 1=1");
    // States 2 and 3 are final for this gateway and aren't asked for again; coalesce keeps rows
    // whose DURUM is null, which "not in" alone would drop.
    if (tip == QLatin1String("QUOBIT") || tip.isEmpty())
        sql += QStringLiteral(" and coalesce(DURUM,'') not in ('2','3')");
    sql += kosullar(p, aDateEdit1->date(), aDateEdit2->date(), Edit1->text(), Edit2->text());
    struct Acik {
        double refno;
        QString smsno, cep;
    };
    QList<Acik> acik;
    Query q(db, sql);
    q.bind(p);
    q.exec();
    while (q.next()) acik << Acik{q.value(0).toDouble(), q.value(1).toString(), q.value(2).toString()};
    // With no open message the gateway isn't contacted.
    if (acik.isEmpty()) return;
    QString kullanici, sifre;
    Query h(db, QStringLiteral("SELECT SMSUSER, SMSPASS FROM SMS ORDER BY SMSACCOUNT"));
    h.exec();
    // The first account by SMSACCOUNT is the one used; with no account both user and password stay
    // empty.
    if (h.next()) {
        kullanici = h.value(0).toString();
        const QString s = h.value(1).toString();
        sifre = s.isEmpty() ? QString() : InstallSettings::decipher(s);
    }
    const SmsCevap c = smsRaporSorgula(smsKullaniciAdi(kullanici, u4ParamOku(QStringLiteral("SMSBAYIKODU"))), sifre,
                                       aDateEdit1->date(), aDateEdit2->date());
    // Without an answer the stored states stay as they are, and the list is still printed from
    // them.
    if (!c.Cevaplandi) return;
    const QStringList satirlar = QString(c.Metin).remove(QLatin1Char('\r')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The reply is read in full before the updates run in one transaction.
    QList<QPair<double, QString>> degisen;
    for (const Acik& a : acik) {
        // The report lines carry at most the last ten characters of a number, so CEPTEL is cut the
        // same way: "05321234567" is looked up as "5321234567".
        const QString durum = smsRaporDurumu(satirlar, a.smsno, a.cep.right(10));
        // An empty state means there is nothing to store for this message, so its old value isn't
        // overwritten.
        if (!durum.isEmpty()) degisen << qMakePair(a.refno, durum);
    }
    if (degisen.isEmpty()) return;
    Transaction t(db);
    for (const auto& [refno, durum] : degisen)
        db.exec(QStringLiteral("update SMSH set DURUM=:DURUM where REFNO=:REFNO"),
                {{QStringLiteral("DURUM"), durum}, {QStringLiteral("REFNO"), refno}});
    t.commit();
}

void Tfsmssor::ToolButton3Click()
{
    const QString tip = u4ParamOku(QStringLiteral("SMSSERVERTIP")).trimmed();
    const bool quobit = tip.isEmpty() || tip == QLatin1String("QUOBIT");
    // The gateway's report request is made for a first and a last day, so neither may be missing.
    if (quobit && (!aDateEdit1->date().isValid() || !aDateEdit2->date().isValid())) {
        u4Uyari(QStringLiteral("Tarih aralığı belirtilmemiş"));
        return;
    }
    if (tip == QLatin1String("POSTAGUVERCINI")) {
        // The provider's back end cannot be created on this platform.
        u4Uyari(QStringLiteral("Sms sunucusuna bağlantı sağlanamadı"));
        return;
    }
    durumlariGuncelle();
    Params p;
    QString sql = QStringLiteral("select *");
    // The else branch also gives rows with a null or empty DURUM a text. The column exists for
    // this gateway only.
    if (quobit)
        sql += QStringLiteral(",(case DURUM when '3' then 'İletilemedi' when '2' then 'İletildi' when '1' then "
                              "'Beklemede' else 'Beklemede' end) as DURUMACIK");
    sql += QStringLiteral(" from SMSH where 1=1");
    sql += kosullar(p, aDateEdit1->date(), aDateEdit2->date(), Edit1->text(), Edit2->text());
    const int durum = RadioGroup1->checkedId();
    // The id serves as the code itself: "İletildi" has id 2 and asks for DURUM '2'.
    if (quobit && durum > 0) {
        sql += QStringLiteral(" and coalesce(DURUM,'')=:DURUM");
        p.push_back({QStringLiteral("DURUM"), QString::number(durum)});
    }
    // REFNO settles the order of messages with the same TARIH.
    sql += QStringLiteral(" order by TARIH, REFNO");
    // Kept in a member because the print request gets a bare pointer to it and rapor() hands it
    // out; the next list replaces it.
    m_rapor = std::make_unique<QueryDataSet>(&dbDeri().connection(), sql);
    m_rapor->Parameters = p;
    // A date on every engine, whatever type the driver reports.
    m_rapor->addField(QStringLiteral("TARIH"), u'D');
    m_rapor->Open();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("smsrap");
    r.DizaynKodu = QString::fromLatin1(kSmsRaporDizayni);
    r.Veriler = {{QStringLiteral("frxDBDataset1"), m_rapor.get()}};
    r.Owner = this;
    r.Cikti = static_cast<RaporCikti>(Cikti);
    r.Dosya = Dosya;
    raporYazdirSeam()(r);
}

void Tfsmssor::ToolButton4Click()
{
    closeForm(*this);
}

} // namespace vx
