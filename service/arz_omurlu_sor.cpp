#include "service/arz_omurlu_sor.h"

#include "admin/ortala.h"
#include "admin/plainform.h"
#include "core/dataset/keysetrows.h"
#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/queryfilter.h"
#include "core/session.h"
#include "core/typedvalue.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4menu.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "service/arz_omurlu_list.h"
#include "service/omurluhesap.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

namespace {

constexpr int kGenislik = 700, kYukseklik = 720;

// The columns of a table as the firm's database has them.
QStringList sutunlar(Database& db, const QString& tablo)
{
    Query q(db, QStringLiteral("SELECT * FROM ") + tablo + QStringLiteral(" WHERE 1=0"));
    q.exec();
    QStringList out;
    for (int i = 0; i < q.columnCount(); ++i) out << q.columnName(i).toUpper();
    return out;
}

QString okodFiltresi(const char* falan)
{
    return QStringLiteral("FALAN='%1'").arg(QLatin1String(falan));
}

QueryLookup tablodan(const char* tablo, const char* anahtar, const QString& filtre = QString())
{
    return QueryLookup{QString(), QLatin1String(tablo), QLatin1String(anahtar), filtre};
}

QueryLookup okoddan(const char* falan)
{
    return tablodan("OKOD", "OKOD", okodFiltresi(falan));
}

} // namespace

OmurluSorgu omurluSorgusu(Database& db, const OmurluSorguFiltre& f)
{
    const Dialect& d = db.dialect();
    QueryFilter k;
    if (f.Tur == QLatin1String("K")) {
        // Due by reading, or changed within the window of whole days.
        const QDate bas = f.BakTar1.isValid() ? f.BakTar1 : f.Oturum;
        const QDate son = f.BakTar2.isValid() ? f.BakTar2 : f.Oturum;
        k.add(QStringLiteral("((O.DEGISIMNO>0 AND O.DEGISIMNO<O.NUMSON2) OR (O.DEGISIMTAR IS NOT NULL AND "
                             "O.DEGISIMTAR>=:DEGISIMTAR1 AND O.DEGISIMTAR<:DEGISIMTAR2))"),
              {{QStringLiteral("DEGISIMTAR1"), QDateTime(bas, QTime(0, 0))},
               {QStringLiteral("DEGISIMTAR2"), QDateTime(son.addDays(1), QTime(0, 0))}});
    }
    k.dates(QStringLiteral("T.SGTARIH"), QStringLiteral("SGTARIH1"), QStringLiteral("SGTARIH2"), f.SonGidTar1,
            f.SonGidTar2);
    k.dates(QStringLiteral("T.MONTARIH"), QStringLiteral("MONTARIH1"), QStringLiteral("MONTARIH2"), f.MonTar1,
            f.MonTar2);
    if (!f.Kodu.bas.trimmed().isEmpty() || !f.Kodu.son.trimmed().isEmpty())
        k.add(QStringLiteral("O.KODU BETWEEN :KODU1 AND :KODU2"),
              {{QStringLiteral("KODU1"), f.Kodu.bas},
               {QStringLiteral("KODU2"), f.Kodu.son.trimmed().isEmpty() ? QString::fromLatin1(kOmurluUstKod) : f.Kodu.son}});
    const struct {
        const char *sutun, *ad;
        const OmurluAralik& aralik;
    } araliklar[] = {{"T.UKODU", "UKODU", f.UKodu},       {"T.MARKA", "MARKA", f.Marka},
                     {"T.MOD", "MOD", f.Mod},             {"T.SISTEM", "SISTEM", f.Sistem},
                     {"K.BOLGEKOD", "BOLGEKOD", f.BolgeKod},
                     {"K.SEMT", "SEMT", f.Semt},          {"K.SEHIR", "SEHIR", f.Sehir},
                     {"T.DURUM", "DURUM", f.Durum}};
    for (const auto& a : araliklar) {
        const QString ad = QLatin1String(a.ad);
        k.range(QLatin1String(a.sutun), ad + u'1', ad + u'2', a.aralik.bas, a.aralik.son);
    }
    // System cards carry no fault code: a system has the fault codes of its slips.
    if (!f.ArzKod.bas.trimmed().isEmpty() || !f.ArzKod.son.trimmed().isEmpty())
        k.add(QStringLiteral("EXISTS (SELECT 1 FROM ARZ Z WHERE Z.KODU=O.KODU AND Z.SISNO=O.SISNO AND Z.ARZKOD BETWEEN "
                             ":ARZKOD1 AND :ARZKOD2)"),
              {{QStringLiteral("ARZKOD1"), f.ArzKod.bas}, {QStringLiteral("ARZKOD2"), f.ArzKod.son}});
    k.equals(QStringLiteral("K.OZELKOD1"), QStringLiteral("OKOD1"), f.OzelKod1);
    k.equals(QStringLiteral("K.OZELKOD2"), QStringLiteral("OKOD2"), f.OzelKod2);
    k.equals(QStringLiteral("K.OZELKOD3"), QStringLiteral("OKOD3"), f.OzelKod3);
    k.equals(QStringLiteral("O.OMURKOD"), QStringLiteral("OMURKOD"), f.OmurKod);
    if (!f.EkipNo.trimmed().isEmpty()) {
        const std::optional<double> ekip = readTypedNumber(f.EkipNo.trimmed());
        if (!ekip) {
            u4Uyari(QStringLiteral("Ekip No için bir sayı giriniz"));
            Abort();
        }
        // A team without slips has no customers: the list is empty, never unfiltered.
        k.add(QStringLiteral("O.KODU IN (SELECT KODU FROM ARZ WHERE EKIPNO=:EKIPNO)"),
              {{QStringLiteral("EKIPNO"), *ekip}});
    }

    const QString secim = QStringLiteral(" FROM OTAKIP O, KART K, TEKNIKT T WHERE O.KODU=K.KODU AND O.KODU=T.KODU "
                                         "AND O.SISNO=T.SISNO")
                          + k.sql;
    // The key's own index order on both engines (its columns are never NULL).
    const QString sirala = QStringLiteral(" ORDER BY ") + d.orderNotNull(QStringLiteral("O.KODU"), false) + u','
                           + d.orderNotNull(QStringLiteral("O.SISNO"), false) + u','
                           + d.orderNotNull(QStringLiteral("O.OMURKOD"), false);

    OmurluSorgu s;
    // Every column of the three tables once; NUMSON2 comes with the computed columns.
    QStringList kolonlar;
    QSet<QString> adlar{QStringLiteral("NUMSON2")};
    const std::pair<const char*, const char*> tablolar[] = {{"OTAKIP", "O"}, {"KART", "K"}, {"TEKNIKT", "T"}};
    for (const auto& [tablo, takma] : tablolar) {
        QHash<QString, const FieldDef*> sozluk;
        const QList<FieldDef> tanim = readFieldDefs(db, QLatin1String(tablo));
        for (const FieldDef& a : tanim) sozluk.insert(a.name.toUpper(), &a);
        for (const QString& ad : sutunlar(db, QLatin1String(tablo))) {
            if (adlar.contains(ad)) continue;
            adlar.insert(ad);
            kolonlar << QLatin1String(takma) + u'.' + d.quoteIdent(ad);
            if (const FieldDef* a = sozluk.value(ad); a && !a->type().isNull()) s.alanlar.push_back({ad, a->type(), a->width});
        }
    }

    const QString numson = QStringLiteral("COALESCE(O.NUMSON2,0)");
    const QString ortomur = QStringLiteral("COALESCE(O.ORTOMUR,0)");
    const QString satadet = QStringLiteral("CAST(ROUND(COALESCE(Y.TOPLAM,0)) AS INTEGER)");
    const QString oran = QStringLiteral("((%1-COALESCE(O.DEVIRNO,0))*1.0/O.ORTOMUR)").arg(numson);
    const QString ihtiyac = QStringLiteral("(CASE WHEN %1=0 THEN 0 ELSE %2+CASE WHEN %3>%2 THEN 1 ELSE 0 END END)")
                                .arg(ortomur, d.wholePart(oran), oran);
    kolonlar << QStringLiteral("X.ACIKLAMA AS XOMURKODACIK") << QStringLiteral("T.DURUM AS TDURUM")
             << QStringLiteral("CASE WHEN T.GBITTAR IS NOT NULL AND T.GBITTAR<:GBITTAR THEN 'E' ELSE '' END AS FLG_GBITTAR")
             << numson + QStringLiteral(" AS NUMSON2") << satadet + QStringLiteral(" AS SATADET")
             << QStringLiteral("%1-%2*%3-COALESCE(O.DEVIRNO,0) AS FARKNUM")
                    .arg(d.greater(numson, QStringLiteral("COALESCE(O.DEGISIMNO,0)")), satadet, ortomur)
             << ihtiyac + QStringLiteral(" AS IHTIYAC") << QStringLiteral("%1-%2 AS BAKIYE").arg(satadet, ihtiyac)
             << QStringLiteral("Y.SATFIYAT AS SATFIYAT2");

    s.params = k.params;
    s.params.emplace_back(QStringLiteral("GBITTAR"), QDateTime(f.Oturum, QTime(0, 0)));
    // The chunk's parts first; the sales are read for the chunk's systems only, the latest
    // sale of each life code (ties by REFNO) giving the price.
    s.sql = QStringLiteral("WITH sec AS (SELECT O.KODU, O.SISNO, O.OMURKOD") + secim + sirala
            + QStringLiteral(" LIMIT :VX_N OFFSET :VX_O), "
                             "sis AS (SELECT DISTINCT KODU, SISNO FROM sec), "
                             "sat AS (SELECT A.KODU, A.SISNO, B.OMURKOD, B.SATFIYAT, "
                             "ROW_NUMBER() OVER (PARTITION BY A.KODU, A.SISNO, B.OMURKOD ORDER BY "
                             "CASE WHEN A.TARIH IS NULL THEN 1 ELSE 0 END, %1, %2) AS SIRA, "
                             "SUM(A.MIKTAR) OVER (PARTITION BY A.KODU, A.SISNO, B.OMURKOD) AS TOPLAM "
                             "FROM sis S JOIN STOKHAR A ON A.KODU=S.KODU AND A.SISNO=S.SISNO "
                             "JOIN STOK B ON B.STOKKOD=A.STOKKOD WHERE A.FISTURU='Satış') "
                             "SELECT ")
                  .arg(d.orderNotNull(QStringLiteral("A.TARIH"), true), d.orderNotNull(QStringLiteral("A.REFNO"), true))
            + kolonlar.join(u',')
            + QStringLiteral(" FROM sec S JOIN OTAKIP O ON O.KODU=S.KODU AND O.SISNO=S.SISNO AND O.OMURKOD=S.OMURKOD "
                             "JOIN KART K ON K.KODU=O.KODU JOIN TEKNIKT T ON T.KODU=O.KODU AND T.SISNO=O.SISNO "
                             "LEFT JOIN OKOD X ON X.FALAN='OMURKOD' AND X.OKOD=O.OMURKOD "
                             "LEFT JOIN sat Y ON Y.KODU=O.KODU AND Y.SISNO=O.SISNO AND Y.OMURKOD=O.OMURKOD AND Y.SIRA=1")
            + sirala;
    s.countSql = QStringLiteral("SELECT O.KODU") + secim;
    return s;
}

OmurluSonuc::OmurluSonuc(Database* db) : QueryDataSet(db)
{
    for (const char* a : {"NUMSON2", "SATADET", "FARKNUM"}) addField(QLatin1String(a), u'I');
    for (const char* a : {"IHTIYAC", "BAKIYE", "SATFIYAT2"}) addField(QLatin1String(a), u'F');
}

void OmurluSonuc::ac(const OmurluSorgu& s)
{
    Close();
    for (const OmurluSorgu::Alan& a : s.alanlar)
        if (!FindField(a.ad)) addField(a.ad, a.tip, a.boy);
    SQL = s.sql;
    Parameters = s.params;
    CountSQL = s.countSql;
    Open();
}

void OmurluSonuc::doOpen()
{
    auto rows = std::make_unique<OffsetRows>(*Connection, *this, SQL, Parameters, ChunkSize);
    rows->setPaged(true);
    rows->setCountSql(CountSQL);
    rows->open(*this);
    setStore(std::move(rows));
}

Tfarz_omurlu_sor::Tfarz_omurlu_sor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("farz_omurlu_sor"));
    setWindowTitle(QStringLiteral("Ömürlü Malzeme Kontrol Listesi"));
    setAttribute(Qt::WA_DeleteOnClose);
    setListColour(*this);

    auto* panel = new QueryPanel(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    std::tie(Edit1, Edit2) = panel->addRange(QStringLiteral("Cari Kodu"), "Edit1", "Edit2", tablodan("KART", "KODU"));
    std::tie(eSonGidTar1, eSonGidTar2) = panel->addDates(QStringLiteral("Son Gidiş Tarih"), "eSonGidTar1", "eSonGidTar2");
    std::tie(eBakTar, eBakTar2) = panel->addDates(QStringLiteral("* Bakım Yap.(Değişim) Tarihi"), "eBakTar", "eBakTar2");
    Label35 = new QLabel(QStringLiteral("* Bakım Yap.Tarih sorgusu, sadece gün bazlı ömürlü malzemeler için kullanılır."),
                         panel);
    Label35->setObjectName(QStringLiteral("Label35"));
    panel->addRow(QString(), Label35);
    // The note runs under both date edits.
    if (auto* g = qobject_cast<QGridLayout*>(panel->layout())) {
        int r = 0, c = 0, rs = 0, cs = 0;
        g->getItemPosition(g->indexOf(Label35), &r, &c, &rs, &cs);
        g->removeWidget(Label35);
        Label35->setMinimumWidth(0);
        Label35->setMaximumWidth(QWIDGETSIZE_MAX);
        g->addWidget(Label35, r, 1, 1, 3);
    }
    std::tie(eMonTar1, eMonTar2) = panel->addDates(QStringLiteral("Montaj Tarihi"), "eMonTar1", "eMonTar2");
    std::tie(Edit15, Edit16) = panel->addRange(QStringLiteral("Ürün Kodu"), "Edit15", "Edit16", okoddan("BRULOR"));
    std::tie(Edit17, Edit18) = panel->addRange(QStringLiteral("Marka"), "Edit17", "Edit18", okoddan("PANEL"));
    std::tie(Edit19, Edit20) = panel->addRange(QStringLiteral("Model"), "Edit19", "Edit20", okoddan("BOYLER"));
    std::tie(Edit21, Edit22) = panel->addRange(QStringLiteral("Sistem"), "Edit21", "Edit22", okoddan("KAZAN"));
    std::tie(Edit23, Edit24) = panel->addRange(QStringLiteral("Arıza Kodu"), "Edit23", "Edit24", okoddan("ARZKOD"));
    std::tie(Edit25, Edit26) = panel->addRange(QStringLiteral("Bölge Kodu"), "Edit25", "Edit26", okoddan("CAR_BOLKOD"));
    std::tie(Edit27, Edit28) = panel->addRange(QStringLiteral("Semt"), "Edit27", "Edit28", tablodan("SEMT", "SEMT"));
    std::tie(Edit29, Edit30) = panel->addRange(QStringLiteral("Şehir"), "Edit29", "Edit30", tablodan("SEHIR", "SEHIR"));
    std::tie(Edit31, Edit32) = panel->addRange(QStringLiteral("Durum"), "Edit31", "Edit32", okoddan("SIS_DRM"));
    Edit3 = panel->addCode(QStringLiteral("Cari Öz.Kod 1"), "Edit3", tablodan("OKOD", "OKOD", "falan='MOZELKOD1'"));
    Edit4 = panel->addCode(QStringLiteral("Cari Öz.Kod 2"), "Edit4", tablodan("OKOD", "OKOD", "falan='MOZELKOD2'"));
    Edit5 = panel->addCode(QStringLiteral("Cari Öz.Kod 3"), "Edit5", tablodan("OKOD", "OKOD", "falan='MOZELKOD3'"));
    Edit6 = panel->addCode(QStringLiteral("Ömürlü Mlz.Kod"), "Edit6", tablodan("OKOD", "OKOD", "falan='OMURKOD'"));
    nekipNo = panel->addCode(QStringLiteral("Ekip No"), "nekipNo", tablodan("EKIPM", "EKIPNO"));

    GroupBox1 = new QGroupBox(QStringLiteral("Ömürlü Malz.Liste Kontrol "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    btnBasla = new QToolButton(GroupBox1);
    btnBasla->setObjectName(QStringLiteral("btnBasla"));
    btnBasla->setText(QStringLiteral("Başla"));
    btnBasla->setMinimumWidth(90);
    auto* grup = new QHBoxLayout(GroupBox1);
    grup->addWidget(btnBasla);
    grup->addStretch(1);

    const auto dugme = [this](const char* ad, const QString& yazi, QStyle::StandardPixmap resim) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(ad));
        b->setText(yazi);
        b->setIcon(style()->standardIcon(resim));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setMinimumWidth(100);
        return b;
    };
    BitBtn1 = dugme("BitBtn1", QStringLiteral("Tamam"), QStyle::SP_DialogOkButton);
    BitBtn2 = dugme("BitBtn2", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(BitBtn1);
    alt->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(GroupBox1);
    layout->addStretch(1);
    layout->addLayout(alt);
    resize(kGenislik, kYukseklik);

    connect(BitBtn1, &QToolButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QToolButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(btnBasla, &QToolButton::clicked, this, guarded([this] { btnBaslaClick(); }));
}

Tfarz_omurlu_sor::~Tfarz_omurlu_sor() = default;

void Tfarz_omurlu_sor::mastershow()
{
    setListColour(*this);
    if (Tur == QLatin1String("L")) setWindowTitle(QStringLiteral("Ömürlü Malzeme Listesi"));
    else if (Tur == QLatin1String("I")) setWindowTitle(QStringLiteral("Ömürlü Malzeme İhtiyaç Listesi"));
    else setWindowTitle(QStringLiteral("Ömürlü Malzeme Kontrol Listesi"));
    const bool kontrol = Tur != QLatin1String("L") && Tur != QLatin1String("I");
    const QDate bugun = session().OturumTarihi.date();
    for (TaDateEdit* e : {eBakTar, eBakTar2}) {
        e->setDate(bugun);
        e->setEnabled(kontrol);
    }
    if (!EkipNo.trimmed().isEmpty()) nekipNo->setText(EkipNo);
}

OmurluSorguFiltre Tfarz_omurlu_sor::filtre() const
{
    OmurluSorguFiltre f;
    f.Tur = Tur;
    f.Kodu = {Edit1->text(), Edit2->text()};
    f.SonGidTar1 = eSonGidTar1->date();
    f.SonGidTar2 = eSonGidTar2->date();
    f.BakTar1 = eBakTar->date();
    f.BakTar2 = eBakTar2->date();
    f.MonTar1 = eMonTar1->date();
    f.MonTar2 = eMonTar2->date();
    f.UKodu = {Edit15->text(), Edit16->text()};
    f.Marka = {Edit17->text(), Edit18->text()};
    f.Mod = {Edit19->text(), Edit20->text()};
    f.Sistem = {Edit21->text(), Edit22->text()};
    f.ArzKod = {Edit23->text(), Edit24->text()};
    f.BolgeKod = {Edit25->text(), Edit26->text()};
    f.Semt = {Edit27->text(), Edit28->text()};
    f.Sehir = {Edit29->text(), Edit30->text()};
    f.Durum = {Edit31->text(), Edit32->text()};
    f.OzelKod1 = Edit3->text();
    f.OzelKod2 = Edit4->text();
    f.OzelKod3 = Edit5->text();
    f.OmurKod = Edit6->text();
    f.EkipNo = nekipNo->text();
    f.Oturum = session().OturumTarihi.date();
    return f;
}

void Tfarz_omurlu_sor::SorguAc()
{
    Database& db = dbDeri().connection();
    const OmurluSorgu s = omurluSorgusu(db, filtre());
    // The change-date fields left empty show the date the selection took.
    if (Tur == QLatin1String("K"))
        for (TaDateEdit* e : {eBakTar, eBakTar2})
            if (!e->date().isValid()) e->setDate(session().OturumTarihi.date());
    if (!qOtakip) qOtakip = std::make_shared<OmurluSonuc>(&db);
    qOtakip->ac(s);
}

void Tfarz_omurlu_sor::BitBtn1Click()
{
    SorguAc();
    arz_omurlu_listAc(this, Tur, qOtakip);
}

void Tfarz_omurlu_sor::BitBtn2Click()
{
    closeForm(*this);
}

void Tfarz_omurlu_sor::btnBaslaClick()
{
    if (u4Mesaj(QStringLiteral("Ömürlü malzeme dosyası yeniden hesaplanacaktır\r\nDevam edecek misiniz?"),
                QStringLiteral("Uyarı"), 1)
        != mrYes)
        return;
    arz_omurluHesapla(QString(), QString());
}

void Tfarz_omurlu_sor::keyPressEvent(QKeyEvent* e)
{
    if (!formKey(e, {}, [this] { BitBtn2Click(); })) QWidget::keyPressEvent(e);
}

Tfarz_omurlu_sor* arz_omurlu_sorAc(const QString& EkipNo, const QString& Tur)
{
    auto* f = openMdiForm<Tfarz_omurlu_sor>(nullptr);
    f->EkipNo = EkipNo;
    f->Tur = Tur;
    f->mastershow();
    ortala(*f);
    return f;
}

void declareArzOmurluSor()
{
    registerFormClass(QStringLiteral("Tfarz_omurlu_sor"), [] {
        auto* f = new Tfarz_omurlu_sor;
        f->Tur = QStringLiteral("K");
        f->mastershow();
        return f;
    });
}

} // namespace vx
