#include "admin/diger.h"

#include "admin/excel2vortaakt.h"
#include "framework/toolwindow.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4takip.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace vx {

namespace {

struct Tool {
    const char* title;
    const char* key;
};
const Tool kTools[] = {
    {"Excel -> Vorta Kayıt Aktarım", "excel2vortaakt"},
    {"Sistem Kod Kontrol", "kodkont"},
    {"Sistem Son Gidilen Tarih Düzenle", "sgtduzen"},
    {"Sistem Kartlarına Model Bazlı Ömürlü Kod Ekleme", "otakip_kontrol"},
};

bool devam()
{
    return u4Mesaj(QStringLiteral("Devam etmek istiyor musunuz?"), QStringLiteral("Uyarı"), 1) == mrYes;
}

using SystemKey = std::pair<QString, QString>;

std::vector<SystemKey> systems(Database& db, const QString& sql)
{
    Query q(db, sql);
    q.exec();
    std::vector<SystemKey> out;
    while (q.next()) out.emplace_back(q.text(QStringLiteral("KODU")), q.text(QStringLiteral("SISNO")));
    return out;
}

const QString kMissingParts = QStringLiteral(
    " from TEKNIKT T, OTAKIPH H where H.MODEL=T.MOD and not exists (select 1 from OTAKIP O"
    " where O.KODU=T.KODU and O.SISNO=T.SISNO and O.OMURKOD=H.OMURKOD)");

} // namespace

Seam<void(const QString& Kodu, const QString& SisNo)>& arz_bTekniktGuncelleSeam()
{
    static Seam<void(const QString&, const QString&)> seam("arz_bTekniktGuncelle");
    return seam;
}

Seam<void(Database& Connection)>& arz_bTekniktTarihleriSeam()
{
    static Seam<void(Database&)> seam("arz_bTekniktTarihleri");
    return seam;
}

Seam<void(const QString& Kodu, const QString& SisNo)>& arz_omurluHesaplaSeam()
{
    static Seam<void(const QString&, const QString&)> seam("arz_omurluHesapla");
    return seam;
}

Seam<void()>& TfrwrongokodviewSeam()
{
    static Seam<void()> seam("Tfrwrongokodview");
    return seam;
}

void sonGidilenTarihDuzenle()
{
    if (arz_bTekniktTarihleriSeam().installed()) {
        arz_bTekniktTarihleriSeam()(dbDeri().connection());
        return;
    }
    for (const SystemKey& s : systems(dbDeri().connection(), QStringLiteral("select KODU,SISNO from TEKNIKT")))
        arz_bTekniktGuncelleSeam()(s.first, s.second);
}

int omurluKodEkle()
{
    Database& db = dbDeri().connection();
    Transaction tr(db);
    const std::vector<SystemKey> gaining =
        systems(db, QStringLiteral("select distinct T.KODU, T.SISNO") + kMissingParts + QStringLiteral(" order by 1, 2"));
    const int added = db.exec(
        QStringLiteral("insert into OTAKIP (KODU,SISNO,OMURKOD,DEVIRNO,ORTOMUR,OMURMIKHESAP) "
                       "select T.KODU, T.SISNO, H.OMURKOD, case when H.DEMOOMUR>0 then H.DEMOOMUR else 1 end,"
                       " H.ORTOMUR, H.OMURMIKHESAP") +
        kMissingParts);
    for (const SystemKey& s : gaining) arz_omurluHesaplaSeam()(s.first, s.second);
    tr.commit();
    return added;
}

void BakimSozlesmeKapat()
{
    try {
        Database& db = dbDeri().connection();
        const Params date{{QStringLiteral("BITTAR"), session().OturumTarihi}};
        Transaction tr(db);
        QStringList customers;
        {
            Query q(db, QStringLiteral("select * from BTAKIPM WHERE KAPALI<>'E' AND BITTAR<:BITTAR"));
            q.bind(date);
            q.exec();
            while (q.next()) {
                const QString kodu = q.text(QStringLiteral("KODU"));
                if (!customers.contains(kodu)) customers << kodu;
            }
        }
        db.exec(QStringLiteral("update BTAKIPM set KAPALI='E' WHERE KAPALI<>'E' AND BITTAR<:BITTAR"), date);
        for (const QString& kodu : customers) u4SistemSozlesmeGuncelle(kodu);
        tr.commit();
    } catch (...) {
        // Best effort after login: the next login tries again.
    }
}

void SistemDurumGuncelle()
{
    Database* db = dbDeri().DBConn;
    if (!db) return;
    const auto runAlone = [db](const QString& sql, const Params& p) {
        try {
            Transaction tr(*db);
            db->exec(sql, p);
            tr.commit();
        } catch (...) {
            // Best effort: the statement's changes are rolled back and not reported.
        }
    };
    QString ucretli, garanti, bakim;
    try {
        ucretli = u4ParamOku(QStringLiteral("SISUCRKOD"));
        garanti = u4ParamOku(QStringLiteral("SISGARKOD"));
        bakim = u4ParamOku(QStringLiteral("SISBAKKOD"));
    } catch (...) {
        return;
    }
    runAlone(QStringLiteral("update TEKNIKT set DURUM=:SISUCRKOD WHERE GBITTAR<:GBITTAR and DURUM=:SISGARKOD"),
             {{QStringLiteral("SISUCRKOD"), ucretli},
              {QStringLiteral("GBITTAR"), session().OturumTarihi},
              {QStringLiteral("SISGARKOD"), garanti}});
    runAlone(QStringLiteral("update TEKNIKT SET DURUM=:SISUCRKOD WHERE DURUM=:SISBAKKOD "
                            "AND 0=(SELECT COUNT(*) FROM BTAKIPM B,BTAKIPMGH H "
                            "WHERE B.KODU=TEKNIKT.KODU and H.SISNO=TEKNIKT.SISNO "
                            "AND B.BTAKIPMNO=H.BTAKIPMNO AND COALESCE(B.KAPALI,'')<>'E')"),
             {{QStringLiteral("SISUCRKOD"), ucretli}, {QStringLiteral("SISBAKKOD"), bakim}});
}

Tfdiger::Tfdiger(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fdiger"));
    setWindowTitle(QStringLiteral("Diğer"));
    resize(420, 260);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QToolBar* bar = makeEntryToolBar(this);
    btnTamam = addToolButton(bar, "btnTamam", QStringLiteral("     Tamam     "), 2);
    btnCikis = addToolButton(bar, "btnCikis", QStringLiteral("Çıkış"), 0);
    layout->addWidget(bar);
    StringGrid1 = makeListGrid(this, "StringGrid1");
    StringGrid1->setColumnCount(2);
    StringGrid1->setHorizontalHeaderLabels({QString(), QString()});
    StringGrid1->setColumnHidden(1, true);
    // Row 0 is the Part's empty fixed row, shown as the header; tools are rows 1 on.
    StringGrid1->setRowCount(int(std::size(kTools)) + 1);
    StringGrid1->setRowHidden(0, true);
    for (int r = 0; r < int(std::size(kTools)); ++r) {
        StringGrid1->setItem(r + 1, 0, new QTableWidgetItem(QString::fromUtf8(kTools[r].title)));
        StringGrid1->setItem(r + 1, 1, new QTableWidgetItem(QString::fromUtf8(kTools[r].key)));
    }
    StringGrid1->setCurrentCell(1, 0);
    layout->addWidget(StringGrid1);
    connect(btnTamam, &QToolButton::clicked, this, guarded([this] { btnTamamClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { reject(); }));
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, guarded([this](int row) { Calistir(row); }));
}

void Tfdiger::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runGuarded([this] { FormShow(); });
}

void Tfdiger::FormShow()
{
    setListColour(*this);
    // The title column fills the grid whatever its size.
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void Tfdiger::Calistir(int row)
{
    const QTableWidgetItem* item = StringGrid1->item(row, 1);
    const QString key = item ? item->text() : QString();
    if (key == QLatin1String("excel2vortaakt")) {
        excel2vortaaktAc(QString());
    } else if (key == QLatin1String("kodkont")) {
        if (session().KullaniciKodu != QLatin1String("99")) return;
        TfrwrongokodviewSeam()();
        reject();
    } else if (key == QLatin1String("sgtduzen")) {
        if (!devam()) return;
        sonGidilenTarihDuzenle();
        u4Uyari(QStringLiteral("İşlem tamamlandı"));
    } else if (key == QLatin1String("otakip_kontrol")) {
        if (!devam()) return;
        omurluKodEkle();
        u4Uyari(QStringLiteral("İşlem tamamlandı"));
    }
}

void Tfdiger::btnTamamClick()
{
    Calistir(StringGrid1->currentRow());
    accept();
}

void Tfdiger::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: runGuarded([this] { Calistir(StringGrid1->currentRow()); }); return;
    default: QDialog::keyPressEvent(e);
    }
}

} // namespace vx
