/*
 * Checks, stores and visually edits printed report designs, held as a flat list of elements: one
 * report row ("M"), bands ("B") and objects ("O") that name their band. The dialog owns the list;
 * the tree, the property grid and the drawing page are views rebuilt from it and address elements
 * by their index. Edits change the list and then pass through degisti(), which refreshes the views
 * and marks the design unsaved. Saving checks the list first and then replaces the table rows in a
 * transaction, or hands the list to a writer supplied by the caller.
 */
#include "reporting/rapordizayn.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/u4numara.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/reportform.h"
#include "reporting/modalform.h"
#include "reporting/reportengine.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

namespace {

// Property names whose values raporDizaynKontrol() accepts only as whole numbers of zero or more.
const QStringList& tamSayilar()
{
    static const QStringList keys{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"),
                                  QStringLiteral("h"), QStringLiteral("columns"), QStringLiteral("colw"),
                                  QStringLiteral("colgap"), QStringLiteral("font")};
    return keys;
}

// Tur tells the kinds apart: "B" is a band, "O" an object that lies on one, "M" the report row.
bool bant(const RaporDizaynOgesi& o) { return o.Tur == QLatin1String("B"); }
bool nesne(const RaporDizaynOgesi& o) { return o.Tur == QLatin1String("O"); }

// The report element, then each band followed by its objects: the order the reader needs.
QList<RaporDizaynOgesi> yazmaSirasi(const QList<RaporDizaynOgesi>& Ogeler)
{
    // Objects are matched to bands by exact name, so one with an unknown band drops out and two
    // bands of the same name would each repeat their objects. raporDizaynKontrol() rules out both
    // cases, so it must pass before the result is stored.
    QList<RaporDizaynOgesi> out;
    for (const RaporDizaynOgesi& o : Ogeler)
        if (o.Tur == QLatin1String("M")) out << o;
    for (const RaporDizaynOgesi& b : Ogeler) {
        if (!bant(b)) continue;
        out << b;
        for (const RaporDizaynOgesi& o : Ogeler)
            if (nesne(o) && o.deger(QStringLiteral("band")) == b.Ad) out << o;
    }
    return out;
}

// A property that is not a number reads as 0, so a half-edited object can still be laid out.
int tamSayi(const RaporDizaynOgesi& o, const char* ad)
{
    return o.deger(QLatin1String(ad)).toInt();
}

constexpr int kBantBasligi = 18; // the strip that names a band
constexpr int kTutamac = 6;      // the sizing corner of the selected object

} // namespace

// Answers the first problem found as a message for the user, or an empty string when the list may
// be written. Nothing is changed, so it can be called at any time.
QString raporDizaynKontrol(const QString& Kod, const QList<RaporDizaynOgesi>& Ogeler)
{
    if (Ogeler.isEmpty() || Ogeler.first().Tur != QLatin1String("M"))
        return QStringLiteral("%1 dizaynının rapor satırı yok.").arg(Kod);
    // Band names are gathered in a pass of their own so that an object may stand before its band
    // in the list.
    QSet<QString> adlar, bantlar;
    for (const RaporDizaynOgesi& o : Ogeler)
        if (bant(o)) bantlar.insert(o.Ad);
    for (qsizetype i = 0; i < Ogeler.size(); ++i) {
        const RaporDizaynOgesi& o = Ogeler[i];
        if (i > 0 && o.Tur == QLatin1String("M")) return QStringLiteral("Dizaynda birden çok rapor satırı var.");
        if (i > 0 && !bant(o) && !nesne(o)) return QStringLiteral("\"%1\" ögesinin türü anlaşılmadı.").arg(o.Ad);
        // The name rules leave out the report row at index 0; its name may be blank or equal to
        // that of a band. Only the length limit below covers it too.
        if (i > 0) {
            if (o.Ad.trimmed().isEmpty()) return QStringLiteral("Adı boş bir bant ya da nesne var.");
            // Bands and objects share one set of names, because the page finds an element's index
            // by name; an object called like a band is refused as well.
            if (adlar.contains(o.Ad)) return QStringLiteral("\"%1\" adı iki kez kullanılmış.").arg(o.Ad);
            adlar.insert(o.Ad);
        }
        if (o.Ad.size() > 255) return QStringLiteral("\"%1\" ögesinin adı 255 karakteri aşıyor.").arg(o.Ad.left(30));
        QSet<QString> anahtarlar;
        for (const auto& [k, v] : o.Ozellikler) {
            if (anahtarlar.contains(k)) return QStringLiteral("\"%1\" ögesinde \"%2\" özelliği iki kez var.").arg(o.Ad, k);
            anahtarlar.insert(k);
            // Names begin with a lower-case letter and go on with lower-case letters or digits:
            // "colw" passes, "colW" and "2x" do not. The grid lower-cases what is typed before it
            // gets here.
            static const QRegularExpression ad(QStringLiteral("^[a-z][a-z0-9]*$"));
            if (!ad.match(k).hasMatch())
                return QStringLiteral("\"%1\" ögesinde geçersiz bir özellik adı var: \"%2\".").arg(o.Ad, k);
            if (v.contains(u'|'))
                return QStringLiteral("\"%1\" ögesinin \"%2\" özelliğinde '|' kullanılamaz.").arg(o.Ad, k);
            if (tamSayilar().contains(k)) {
                bool ok = false;
                // Blanks around the number are tolerated: " 12 " passes, while "-1", "1.5" and an
                // empty value are refused.
                const int n = v.trimmed().toInt(&ok);
                if (!ok || n < 0) return QStringLiteral("\"%1\" ögesinin \"%2\" özelliği tam sayı olmalı.").arg(o.Ad, k);
            }
        }
        // Since blank band names were refused or will be, an object has to name a band that is
        // really in the list.
        if (nesne(o) && !bantlar.contains(o.deger(QStringLiteral("band"))))
            return QStringLiteral("\"%1\" nesnesinin bandı \"%2\" dizaynda yok.").arg(o.Ad, o.deger(QStringLiteral("band")));
        // The limit is on the whole property text as it goes into SAHA, so many short properties
        // can exceed it although each one is small.
        if (o.saha().size() > 255)
            return QStringLiteral("\"%1\" ögesinin özellikleri 255 karakteri aşıyor (%2).").arg(o.Ad).arg(o.saha().size());
    }
    return {};
}

// Replaces the stored design of the code. A list that fails the check throws DbError before the
// table is touched.
void raporDizaynYaz(Database& db, const QString& Kod, const QList<RaporDizaynOgesi>& Ogeler)
{
    const QString hata = raporDizaynKontrol(Kod, Ogeler);
    if (!hata.isEmpty()) throw DbError(hata);
    const QList<RaporDizaynOgesi> sira = yazmaSirasi(Ogeler);
    // The delete and the inserts share one transaction, so the old rows are given up only together
    // with the arrival of the new ones at commit.
    Transaction t(db);
    raporDizaynVarsayilan(db, Kod);
    // One number per row is drawn in a single call and counted up in the loop. With five elements
    // and a first number of 100, the rows get 100 to 104 in writing order.
    double no = drawNumbers(QStringLiteral("RAPHARNO"), QStringLiteral("YRAPHAR"), QStringLiteral("RAPHARNO"),
                            int(sira.size()), db);
    for (const RaporDizaynOgesi& o : sira) {
        // Empty text is stored as NULL rather than as an empty string.
        const auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        // SECDIZ 'R' and the SECTIP codes M, B and O are the very values raporDizaynVarsayilan()
        // deletes by; if they differ, the next save would leave these rows behind and add a second
        // set.
        db.exec(QStringLiteral("insert into YRAPHAR (RAPHARNO, RKODU, RAPNO, SECTIP, SECDIZ, DEFRAP, SADI, TIP, SAHA, "
                               "GETDEC, BOY) values (:RAPHARNO, :RKODU, '01', :SECTIP, 'R', :DEFRAP, :SADI, :TIP, "
                               ":SAHA, :GETDEC, 0)"),
                {{QStringLiteral("RAPHARNO"), no++},
                 {QStringLiteral("RKODU"), Kod},
                 {QStringLiteral("SECTIP"), o.Tur},
                 {QStringLiteral("DEFRAP"), o.Tur == QLatin1String("M") ? QVariant(QStringLiteral("E")) : QVariant()},
                 {QStringLiteral("SADI"), o.Ad},
                 {QStringLiteral("TIP"), orNull(o.Tip)},
                 {QStringLiteral("SAHA"), orNull(o.saha())},
                 {QStringLiteral("GETDEC"), o.Ondalik.isNull() ? QVariant() : QVariant(o.Ondalik.toInt())}});
    }
    t.commit();
}

// Removes only the company's own design rows from YRAPHAR. Other rows of the same code stay, as
// does YRAPHARM, where the delivered design is looked up. It opens no transaction, so
// raporDizaynYaz() can call it inside its own.
void raporDizaynVarsayilan(Database& db, const QString& Kod)
{
    db.exec(QStringLiteral("delete from YRAPHAR where RKODU=:K and SECDIZ='R' and SECTIP in ('M','B','O')"),
            {{QStringLiteral("K"), Kod}});
}

TfRaporDizayn* TfRaporDizayn::shown = nullptr;

// Builds the window around the loaded elements. The order matters: elements first, then the
// widgets that read them, then the signal handlers, and last the first fill and selection.
TfRaporDizayn::TfRaporDizayn(Database& db, const QString& kod, QWidget* parent)
    : QDialog(parent), Kod(kod), m_db(db)
{
    setObjectName(QStringLiteral("fRaporDizayn"));
    // Must come before the page is created, because the page's constructor already lays itself out
    // from Ogeler. The call also sets m_firmanin, which the status line and the return to the
    // default depend on.
    Ogeler = raporDizaynOgeleriOku(db, kod, &m_firmanin);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("btnBant", QStringLiteral("Bant Ekle"), QStyle::SP_FileDialogListView,
                                     [this] { BantEkleClick(); })
                       .into(&btnBant),
                   ReportButton::own("btnNesne", QStringLiteral("Nesne Ekle"), QStyle::SP_FileDialogNewFolder,
                                     [this] { NesneEkleClick(); })
                       .into(&btnNesne),
                   ReportButton::own("btnSil", QStringLiteral("Sil"), QStyle::SP_TrashIcon, [this] { SilClick(); })
                       .into(&btnSil),
                   ReportButton::own("btnKaydet", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton,
                                     [this] { KaydetClick(); })
                       .afterSeparator()
                       .into(&btnKaydet),
                   ReportButton::own("btnFarkliKaydet", QStringLiteral("Farklı Kaydet"), QStyle::SP_DirOpenIcon,
                                     [this] { FarkliKaydetClick(); })
                       .into(&btnFarkliKaydet),
                   ReportButton::own("btnVarsayilan", QStringLiteral("Varsayılan Dizayn"), QStyle::SP_BrowserReload,
                                     [this] { VarsayilanClick(); })
                       .into(&btnVarsayilan),
                   ReportButton::own("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [this] { CikisClick(); })
                       .afterSeparator()
                       .into(&btnCikis)});

    agac = new QTreeWidget(this);
    agac->setObjectName(QStringLiteral("agac"));
    agac->setHeaderLabel(QStringLiteral("Bantlar ve Nesneler"));
    agac->setMinimumWidth(200);

    sayfa = new RaporDizaynSayfa(*this);
    auto* kaydirma = new QScrollArea(this);
    kaydirma->setWidget(sayfa);
    kaydirma->setBackgroundRole(QPalette::Dark);

    ozellik = new QTableWidget(0, 2, this);
    ozellik->setObjectName(QStringLiteral("ozellik"));
    ozellik->setHorizontalHeaderLabels({QStringLiteral("Özellik"), QStringLiteral("Değer")});
    ozellik->horizontalHeader()->setStretchLastSection(true);
    ozellik->verticalHeader()->hide();
    ozellik->setMinimumWidth(240);

    auto* bolme = new QSplitter(this);
    bolme->addWidget(agac);
    bolme->addWidget(kaydirma);
    bolme->addWidget(ozellik);
    bolme->setStretchFactor(1, 1);

    lblDurum = new QLabel(this);
    lblDurum->setObjectName(QStringLiteral("lblDurum"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 4);
    root->addWidget(bar);
    root->addWidget(bolme, 1);
    root->addWidget(lblDurum);
    resize(1200, 700);

    // Clearing and refilling the tree also moves its current item; m_doluyor keeps those moves
    // from being taken for a choice by the user.
    connect(agac, &QTreeWidget::currentItemChanged, this, guarded([this](QTreeWidgetItem* it) {
                if (!m_doluyor && it) sec(it->data(0, Qt::UserRole).toInt());
            }));
    // Handles edits by the user only; filling the grid raises the same signal and is held off by
    // m_doluyor.
    connect(ozellik, &QTableWidget::itemChanged, this, guarded([this](QTableWidgetItem* it) {
                if (m_doluyor || Secili < 0) return;
                // The row and both texts are copied out first, because applying the edit rebuilds
                // the grid and discards its items.
                const int row = it->row();
                const QString ad = ozellik->item(row, 0) ? ozellik->item(row, 0)->text().trimmed() : QString();
                const QString deger = ozellik->item(row, 1) ? ozellik->item(row, 1)->text() : QString();
                // A fixed row is recognised by its name cell not being editable, the flag
                // ozellikDoldur() takes away.
                const bool sabit = ozellik->item(row, 0) && !(ozellik->item(row, 0)->flags() & Qt::ItemIsEditable);
                if (sabit) {
                    ozellikAta(ad, deger);
                    return;
                }
                // A pair row: its name may change too; the empty last row adds a pair.
                RaporDizaynOgesi& o = Ogeler[Secili];
                // The pairs start below the fixed rows. An object has three of those (Ad, Tip,
                // Ondalık), so grid row 5 is pair 2; a band has one, so there row 5 is pair 4.
                const int ilk = ozellik->property("sabitSatir").toInt();
                const int i = row - ilk;
                const QString anahtar = ad.toLower();
                // Emptying either the name or the value of an existing pair deletes the pair.
                if (i < o.Ozellikler.size()) {
                    if (anahtar.isEmpty() || deger.isEmpty()) o.Ozellikler.removeAt(i);
                    else o.Ozellikler[i] = {anahtar, deger};
                } else if (!anahtar.isEmpty() && !deger.isEmpty()) {
                    o.ata(anahtar, deger);
                } else {
                    // The last row is only half filled. Leaving without degisti() keeps the grid
                    // from being rebuilt, which would wipe what has been typed so far.
                    return;
                }
                degisti();
            }));

    agacDoldur();
    sec(Ogeler.isEmpty() ? -1 : 0);
    Degisti = false;
    lblDurum->setText(m_firmanin ? QStringLiteral("Firmanın kendi dizaynı") : QStringLiteral("Teslim edilen dizayn"));
    setWindowTitle(QStringLiteral("Rapor Dizaynı - ") + Kod);
}

// The design as it can be drawn at this moment. Elements are often inconsistent in the middle of
// an edit, so a DbError is answered with a reduced design instead of being passed on to painting
// and layout.
RaporDizayni TfRaporDizayn::dizayn() const
{
    try {
        return raporDizayniOgelerden(Kod, Ogeler);
    } catch (const DbError&) {
        // An object whose band is renamed away is not drawn until it is fixed.
        QList<RaporDizaynOgesi> cizilir;
        QSet<QString> bantlar;
        for (const RaporDizaynOgesi& o : Ogeler)
            if (bant(o)) bantlar.insert(o.Ad);
        for (const RaporDizaynOgesi& o : yazmaSirasi(Ogeler))
            if (!nesne(o) || bantlar.contains(o.deger(QStringLiteral("band")))) cizilir << o;
        try {
            return raporDizayniOgelerden(Kod, cizilir);
        } catch (const DbError&) {
            // Even the reduced list cannot be read: the page gets a design without bands and shows
            // blank at its minimum size.
            return {};
        }
    }
}

// Index of the band an element belongs to: a band answers itself, an object the band it names. The
// report row, an index out of range and an object with an unknown band give -1.
int TfRaporDizayn::bantIndeksi(int oge) const
{
    if (oge < 0 || oge >= Ogeler.size()) return -1;
    if (bant(Ogeler[oge])) return oge;
    if (!nesne(Ogeler[oge])) return -1;
    const QString ad = Ogeler[oge].deger(QStringLiteral("band"));
    for (int i = 0; i < Ogeler.size(); ++i)
        if (bant(Ogeler[i]) && Ogeler[i].Ad == ad) return i;
    return -1;
}

// Takes the lowest free number, looking at elements of every kind: with Band1 and Band3 present,
// the next band is Band2.
QString TfRaporDizayn::yeniAd(const QString& onEk) const
{
    for (int n = 1;; ++n) {
        const QString ad = onEk + QString::number(n);
        if (std::none_of(Ogeler.begin(), Ogeler.end(), [&](const RaporDizaynOgesi& o) { return o.Ad == ad; }))
            return ad;
    }
}

// Rebuilds the tree in three passes, report, bands, objects, so that a parent exists before its
// children whatever the order of the list.
void TfRaporDizayn::agacDoldur()
{
    m_doluyor = true;
    agac->clear();
    QHash<QString, QTreeWidgetItem*> bantlar;
    QTreeWidgetItem* kok = nullptr;
    const auto ekle = [this](QTreeWidgetItem* ust, int i, const QString& metin) {
        auto* it = ust ? new QTreeWidgetItem(ust) : new QTreeWidgetItem(agac);
        it->setText(0, metin);
        // Each item carries its element's index in Ogeler. Adding or removing an element shifts
        // the indices, so the tree has to be rebuilt afterwards.
        it->setData(0, Qt::UserRole, i);
        return it;
    };
    for (int i = 0; i < Ogeler.size(); ++i) {
        const RaporDizaynOgesi& o = Ogeler[i];
        if (o.Tur == QLatin1String("M")) kok = ekle(nullptr, i, QStringLiteral("Rapor: ") + o.Ad);
    }
    for (int i = 0; i < Ogeler.size(); ++i) {
        const RaporDizaynOgesi& o = Ogeler[i];
        if (!bant(o)) continue;
        const QString tur = o.deger(QStringLiteral("kind"));
        bantlar[o.Ad] = ekle(kok, i, tur.isEmpty() ? o.Ad : o.Ad + QStringLiteral(" (") + tur + u')');
    }
    for (int i = 0; i < Ogeler.size(); ++i) {
        const RaporDizaynOgesi& o = Ogeler[i];
        if (!nesne(o)) continue;
        const QString alan = o.deger(QStringLiteral("field"));
        // An object whose band is not found hangs directly under the report, so it can still be
        // selected and corrected.
        ekle(bantlar.value(o.deger(QStringLiteral("band")), kok), i,
             alan.isEmpty() ? o.Ad : o.Ad + QStringLiteral(" [") + alan + u']');
    }
    agac->expandAll();
    m_doluyor = false;
}

// Fills the grid for the selected element: fixed rows, then its property pairs, then one empty row
// in which a new pair can be typed. With nothing selected the grid is left empty.
void TfRaporDizayn::ozellikDoldur()
{
    m_doluyor = true;
    ozellik->setRowCount(0);
    if (Secili >= 0) {
        const RaporDizaynOgesi& o = Ogeler[Secili];
        QList<std::pair<QString, QString>> sabit{{QStringLiteral("Ad"), o.Ad}};
        if (nesne(o)) {
            sabit.append({QStringLiteral("Tip"), o.Tip});
            sabit.append({QStringLiteral("Ondalık"), o.Ondalik.isNull() ? QString() : o.Ondalik.toString()});
        }
        const auto satir = [this](const QString& ad, const QString& deger, bool adDuzelir) {
            const int r = ozellik->rowCount();
            ozellik->insertRow(r);
            auto* a = new QTableWidgetItem(ad);
            if (!adDuzelir) {
                a->setFlags(a->flags() & ~Qt::ItemIsEditable);
                a->setBackground(ozellik->palette().alternateBase());
            }
            ozellik->setItem(r, 0, a);
            ozellik->setItem(r, 1, new QTableWidgetItem(deger));
        };
        for (const auto& [k, v] : sabit) satir(k, v, false);
        // The change handler subtracts this count to get from a grid row to a pair, so it must
        // match the fixed rows just added.
        ozellik->setProperty("sabitSatir", int(sabit.size()));
        for (const auto& [k, v] : o.Ozellikler) satir(k, v, true);
        satir(QString(), QString(), true);
    }
    m_doluyor = false;
}

// The one place where a selection is applied to the grid, tree and page alike. An index outside
// the list becomes -1, nothing selected.
void TfRaporDizayn::sec(int oge)
{
    Secili = oge >= 0 && oge < Ogeler.size() ? oge : -1;
    ozellikDoldur();
    // Setting the tree's current item would otherwise call sec() again through the handler.
    m_doluyor = true;
    for (QTreeWidgetItemIterator it(agac); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == Secili) agac->setCurrentItem(*it);
    m_doluyor = false;
    sayfa->update();
}

// The common end of the edits. The tree is rebuilt before sec(), which needs items with the new
// indices to select; the page then recomputes its size and areas.
void TfRaporDizayn::degisti()
{
    Degisti = true;
    lblDurum->setText(QStringLiteral("Değişiklikler kaydedilmedi"));
    agacDoldur();
    sec(Secili);
    sayfa->yenile();
}

// Applies an edit of a fixed row to the selected element. A name other than the three known ones
// is stored as a property.
void TfRaporDizayn::ozellikAta(const QString& ad, const QString& deger)
{
    if (Secili < 0) return;
    RaporDizaynOgesi& o = Ogeler[Secili];
    if (ad == QLatin1String("Ad")) {
        // The old name is kept because the objects still refer to it when the band already has the
        // new one. Renaming Band1 to Detay sets band to Detay on each object that said Band1.
        const QString eski = o.Ad;
        o.Ad = deger.trimmed();
        // The band's objects follow its new name.
        if (bant(o))
            for (RaporDizaynOgesi& n : Ogeler)
                if (nesne(n) && n.deger(QStringLiteral("band")) == eski) n.ata(QStringLiteral("band"), o.Ad);
    } else if (ad == QLatin1String("Tip")) {
        o.Tip = deger.trimmed().toUpper();
    } else if (ad == QLatin1String("Ondalık")) {
        bool ok = false;
        const int n = deger.trimmed().toInt(&ok);
        if (!deger.trimmed().isEmpty() && !ok) {
            u4Uyari(QStringLiteral("Ondalık tam sayı olmalı."));
            // Refilling the grid puts the previous value back in place of the refused text; the
            // element itself was not changed.
            ozellikDoldur();
            return;
        }
        // A blank cell means no value, stored as NULL, which is different from 0.
        o.Ondalik = deger.trimmed().isEmpty() ? QVariant() : QVariant(n);
    } else {
        o.ata(ad.trimmed().toLower(), deger);
    }
    degisti();
}

// Appends a band with starting properties and selects it.
void TfRaporDizayn::BantEkleClick()
{
    RaporDizaynOgesi b;
    b.Tur = QStringLiteral("B");
    b.Ad = yeniAd(QStringLiteral("Band"));
    b.Ozellikler = {{QStringLiteral("kind"), QStringLiteral("MasterData")}, {QStringLiteral("h"), QStringLiteral("40")}};
    // The new band takes its data from the first band that names one; if none does, the property
    // is left out.
    for (const RaporDizaynOgesi& o : Ogeler)
        if (bant(o) && !o.deger(QStringLiteral("data")).isEmpty()) {
            b.ata(QStringLiteral("data"), o.deger(QStringLiteral("data")));
            break;
        }
    Ogeler.append(b);
    Secili = int(Ogeler.size()) - 1;
    degisti();
}

// The object goes on the selected band, or on the band of the selected object. With the report row
// selected there is no band to use and the user is asked to choose one.
void TfRaporDizayn::NesneEkleClick()
{
    const int b = bantIndeksi(Secili);
    if (b < 0) {
        u4Uyari(QStringLiteral("Nesne eklemek için önce bir bant seçiniz."));
        return;
    }
    RaporDizaynOgesi n;
    n.Tur = QStringLiteral("O");
    n.Ad = yeniAd(QStringLiteral("Memo"));
    n.Tip = QStringLiteral("V");
    n.Ozellikler = {{QStringLiteral("band"), Ogeler[b].Ad}};
    if (!Ogeler[b].deger(QStringLiteral("data")).isEmpty())
        n.Ozellikler.append({QStringLiteral("data"), Ogeler[b].deger(QStringLiteral("data"))});
    n.Ozellikler.append({QStringLiteral("text"), QStringLiteral("Metin")});
    // Positions count from the top left corner of the band's drawing area, not of the page.
    for (const char* k : {"x", "y"}) n.Ozellikler.append({QLatin1String(k), QStringLiteral("0")});
    n.Ozellikler.append({QStringLiteral("w"), QStringLiteral("120")});
    n.Ozellikler.append({QStringLiteral("h"), QStringLiteral("18")});
    Ogeler.append(n);
    Secili = int(Ogeler.size()) - 1;
    degisti();
}

// Deletes the selected band with its objects, or a single object. The report row cannot be
// deleted, as a design without it fails the check.
void TfRaporDizayn::SilClick()
{
    if (Secili < 0 || (!bant(Ogeler[Secili]) && !nesne(Ogeler[Secili]))) {
        u4Uyari(QStringLiteral("Silmek için bir bant ya da nesne seçiniz."));
        return;
    }
    // A copy, not a reference: the element is removed from the list below and its name is still
    // needed to find its objects.
    const RaporDizaynOgesi o = Ogeler[Secili];
    const QString soru = bant(o) ? QStringLiteral("\"%1\" bandı ve üzerindeki nesneler silinsin mi?").arg(o.Ad)
                                 : QStringLiteral("\"%1\" nesnesi silinsin mi?").arg(o.Ad);
    if (u4Mesaj(soru, QStringLiteral("Onay"), 1) != 6) return;
    Ogeler.removeAt(Secili);
    if (bant(o))
        Ogeler.removeIf([&](const RaporDizaynOgesi& n) { return nesne(n) && n.deger(QStringLiteral("band")) == o.Ad; });
    // The old index may now belong to another element or lie past the end, so the selection
    // returns to the first one.
    Secili = 0;
    degisti();
}

// Saves under the given code and answers whether it was written. The dialog's state changes only
// after success; after a refusal or an exception the design still counts as unsaved.
bool TfRaporDizayn::yaz(const QString& kod)
{
    const QString hata = raporDizaynKontrol(kod, Ogeler);
    if (!hata.isEmpty()) {
        u4Uyari(hata);
        return false;
    }
    // With an outside writer the tables are not touched. The writer reports a refusal by answering
    // false and giving its reason in neden.
    if (m_disYazici) {
        QString neden;
        if (!m_disYazici(Ogeler, neden)) {
            u4Uyari(neden);
            return false;
        }
    } else {
        raporDizaynYaz(m_db, kod, Ogeler);
    }
    // From here on the dialog works on the saved code, so after saving under another name a plain
    // save goes to the new one. KaydedilenKod is what the opening functions answer from.
    Kod = kod;
    KaydedilenKod = kod;
    m_firmanin = true;
    Degisti = false;
    setWindowTitle(QStringLiteral("Rapor Dizaynı - ") + Kod);
    lblDurum->setText(QStringLiteral("Dizayn kaydedildi: ") + Kod);
    return true;
}

// Turns the dialog over to elements that live outside the tables. It is called after construction
// and before showing, and replaces what the constructor loaded.
void TfRaporDizayn::disKaynakAta(const QList<RaporDizaynOgesi>& ogeler, DisYazici yazici, const QString& kaynak)
{
    m_disYazici = std::move(yazici);
    // A tool bar shows its buttons by their actions.
    if (auto* bar = qobject_cast<QToolBar*>(btnFarkliKaydet->parentWidget()))
        for (QAction* a : bar->actions())
            if (bar->widgetForAction(a) == btnFarkliKaydet || bar->widgetForAction(a) == btnVarsayilan) a->setVisible(false);
    Ogeler = ogeler;
    agacDoldur();
    sec(Ogeler.isEmpty() ? -1 : 0);
    sayfa->yenile();
    Degisti = false;
    lblDurum->setText(kaynak);
}

bool TfRaporDizayn::KaydetClick()
{
    return yaz(Kod);
}

void TfRaporDizayn::FarkliKaydetClick()
{
    QString value, result;
    u4InputBox(QStringLiteral("Farklı Kaydet"), QStringLiteral("Yeni dizaynın adını giriniz"), value, false, false,
               result);
    const QString kod = result.trimmed();
    // An empty answer ends the command without a message.
    if (kod.isEmpty()) return;
    // The name is a file name of the label settings too: no path, nothing the folder would read apart.
    static const QRegularExpression ad(QStringLiteral("^[A-Za-z0-9_-]{1,30}$"));
    if (!ad.match(kod).hasMatch()) {
        u4Uyari(QStringLiteral("Dizayn adı en çok 30 karakter olabilir; harf, rakam, '_' ve '-' dışında karakter "
                               "içeremez."));
        return;
    }
    // Both tables are searched, without regard to the kind of row, so a new design can take
    // neither the code of a delivered one nor that of an existing list layout.
    for (const char* table : {"YRAPHAR", "YRAPHARM"})
        if (m_db.scalar(QStringLiteral("select count(*) from %1 where RKODU=:K").arg(QLatin1String(table)),
                        {{QStringLiteral("K"), kod}})
                .toInt()
            > 0) {
            u4Uyari(QStringLiteral("\"%1\" adlı bir dizayn zaten var.\r\nLütfen başka bir isim veriniz.").arg(kod));
            return;
        }
    yaz(kod);
}

// Discards the company's design and loads the delivered one. It refuses when YRAPHARM has none,
// because the delete would then leave the code without any design.
void TfRaporDizayn::VarsayilanClick()
{
    const bool teslim = m_db.scalar(QStringLiteral("select count(*) from YRAPHARM where RKODU=:K and SECDIZ='R'"),
                                    {{QStringLiteral("K"), Kod}})
                            .toInt()
                        > 0;
    if (!teslim) {
        u4Uyari(QStringLiteral("\"%1\" dizaynının teslim edilen hali yok.").arg(Kod));
        return;
    }
    // Neither a stored company design nor unsaved edits exist, so there is nothing to take back.
    if (!m_firmanin && !Degisti) {
        u4Uyari(QStringLiteral("Dizayn zaten teslim edildiği gibi."));
        return;
    }
    if (u4Mesaj(QStringLiteral("Dizayndaki değişiklikleriniz silinecek ve teslim edilen dizayn geri gelecek.\r\n"
                               "Emin misiniz?"),
                QStringLiteral("Onay"), 1)
        != 6)
        return;
    // The delete takes effect at once and does not wait for a save. Reading again afterwards also
    // brings m_firmanin up to date.
    raporDizaynVarsayilan(m_db, Kod);
    Ogeler = raporDizaynOgeleriOku(m_db, Kod, &m_firmanin);
    // The stored design has changed, so the caller is told of it just as after a save.
    KaydedilenKod = Kod;
    Degisti = false;
    agacDoldur();
    sec(0);
    sayfa->yenile();
    lblDurum->setText(QStringLiteral("Teslim edilen dizayn"));
}

// Answers whether the window may close, asking only when there are unsaved edits.
bool TfRaporDizayn::kapatabilir()
{
    if (!Degisti) return true;
    switch (u4Mesaj(QStringLiteral("Dizayndaki değişiklikler kaydedilsin mi?"), QStringLiteral("Rapor Dizaynı"), 3)) {
    case 6:
        // A save that is refused answers false, so the window stays open and the edits are not
        // lost.
        return KaydetClick();
    case 7:
        return true;
    default:
        return false;
    }
}

void TfRaporDizayn::CikisClick()
{
    if (!kapatabilir()) return;
    // Set before closing so that a reject() or closeEvent() that follows does not ask the question
    // a second time.
    m_kapaniyor = true;
    QDialog::reject();
}

// Escape arrives here, so it takes the same way out as the exit button, including the question
// about unsaved edits.
void TfRaporDizayn::reject()
{
    if (m_kapaniyor) {
        QDialog::reject();
        return;
    }
    runGuarded([this] { CikisClick(); });
}

void TfRaporDizayn::closeEvent(QCloseEvent* e)
{
    if (m_kapaniyor) {
        QDialog::closeEvent(e);
        return;
    }
    // Starts as false so that an exception caught by runGuarded() leaves the window open.
    bool kapat = false;
    runGuarded([&] { kapat = kapatabilir(); });
    if (!kapat) {
        e->ignore();
        return;
    }
    // QDialog::closeEvent() calls reject(), which must then pass straight through instead of
    // asking again.
    m_kapaniyor = true;
    QDialog::closeEvent(e);
}

RaporDizaynSayfa::RaporDizaynSayfa(TfRaporDizayn& form) : QWidget(&form), m_form(form)
{
    setObjectName(QStringLiteral("sayfa"));
    // Move events are wanted only while a button is held, that is, during a drag.
    setMouseTracking(false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    yenile();
}

// Computes the rectangle of each drawn element in page coordinates, keyed by its index in Ogeler.
// Bands are stacked from the top: an 18 pixel heading, the height (at least 4) and a gap of 2.
// With heights 40 and 60 the first band's objects start at 18 and the second band at 60; an object
// there with y 5 has its top at 60 + 18 + 5 = 83.
void RaporDizaynSayfa::hesapla()
{
    m_alan.clear();
    const RaporDizayni d = m_form.dizayn();
    int y = 0;
    for (const RaporBant& b : d.Bantlar) {
        int bantNo = -1;
        // The parsed design knows no list indices, so the band is found again by its name.
        for (int i = 0; i < m_form.Ogeler.size(); ++i)
            if (m_form.Ogeler[i].Tur == QLatin1String("B") && m_form.Ogeler[i].Ad == b.Ad) bantNo = i;
        const int w = sizeHint().width();
        m_alan[bantNo] = QRect(0, y, w, kBantBasligi + std::max(b.H, 4));
        const int ust = y + kBantBasligi;
        for (int i = 0; i < m_form.Ogeler.size(); ++i) {
            const RaporDizaynOgesi& o = m_form.Ogeler[i];
            if (o.Tur != QLatin1String("O") || o.deger(QStringLiteral("band")) != b.Ad) continue;
            // At least 2 by 2, so that an object with no size can still be seen and clicked.
            m_alan[i] = QRect(tamSayi(o, "x"), ust + tamSayi(o, "y"), std::max(tamSayi(o, "w"), 2),
                              std::max(tamSayi(o, "h"), 2));
        }
        y = ust + std::max(b.H, 4) + 2;
    }
}

// The width is the paper width less both side margins, the height the sum of the stacked bands,
// counted as in hesapla(). On landscape paper the longer side is the width: 210 by 297 mm with
// margins of 10 gives 277 mm. Minimums of 20 mm and 200 pixels keep a nearly empty design usable.
QSize RaporDizaynSayfa::sizeHint() const
{
    const RaporDizayni d = m_form.dizayn();
    const RaporSayfa& s = d.Sayfa;
    const double genislik = (s.Yatay ? std::max(s.Genislik, s.Yukseklik) : s.Genislik) - s.Sol - s.Sag;
    int h = 0;
    for (const RaporBant& b : d.Bantlar) h += kBantBasligi + std::max(b.H, 4) + 2;
    return {int(std::lround(std::max(genislik, 20.0) * kReportUnitsPerMm)) + 1, std::max(h, 200)};
}

// Has to run after each change of the elements, since painting and mouse hits use the stored
// rectangles and not the elements themselves.
void RaporDizaynSayfa::yenile()
{
    resize(sizeHint());
    hesapla();
    update();
}

// An element that is not drawn gives an empty rectangle.
QRect RaporDizaynSayfa::ogeAlani(int oge) const
{
    return m_alan.value(oge);
}

// Draws the parsed design, but takes places from m_alan. The selected element is recognised by its
// index, so bands and objects are matched back to the list by name.
void RaporDizaynSayfa::paintEvent(QPaintEvent*)
{
    runGuarded([this] {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const RaporDizayni d = m_form.dizayn();
        for (const RaporBant& b : d.Bantlar) {
            int no = -1;
            for (int i = 0; i < m_form.Ogeler.size(); ++i)
                if (m_form.Ogeler[i].Tur == QLatin1String("B") && m_form.Ogeler[i].Ad == b.Ad) no = i;
            const QRect r = m_alan.value(no);
            const QRect baslik(r.left(), r.top(), r.width(), kBantBasligi);
            p.fillRect(baslik, no == m_form.Secili ? QColor(180, 205, 240) : QColor(225, 225, 225));
            p.setPen(Qt::black);
            p.drawText(baslik.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       b.Tur.isEmpty() ? b.Ad : b.Ad + QStringLiteral(" : ") + b.Tur);
            const QRect alan = r.adjusted(0, kBantBasligi, 0, 0);
            p.setPen(QPen(QColor(190, 190, 190), 1, Qt::DotLine));
            p.drawRect(alan.adjusted(0, 0, -1, -1));
            // Labels across: where each further column starts.
            for (int c = 1; c < b.Sutun && b.SutunGenislik > 0; ++c) {
                // With three columns of width 100 and a gap of 10, the starts are at 110 and 220,
                // and the second line of each pair marks the end of the column before, at 100 and
                // 210. A column starting beyond the band's right edge is drawn in red.
                const int x = c * (b.SutunGenislik + b.SutunArasi);
                p.setPen(QPen(x > alan.right() ? QColor(200, 0, 0) : QColor(120, 120, 200), 1, Qt::DashLine));
                p.drawLine(x, alan.top(), x, alan.bottom());
                p.drawLine(x - b.SutunArasi, alan.top(), x - b.SutunArasi, alan.bottom());
            }
            for (const RaporNesne& n : b.Nesneler) {
                int oge = -1;
                for (int i = 0; i < m_form.Ogeler.size(); ++i)
                    if (m_form.Ogeler[i].Tur == QLatin1String("O") && m_form.Ogeler[i].Ad == n.Ad) oge = i;
                const QRect o = m_alan.value(oge);
                const bool secili = oge == m_form.Secili;
                if (n.Tur.compare(QLatin1String("Shape"), Qt::CaseInsensitive) == 0) {
                    // A shape that is not to be printed is drawn in grey, so it can still be
                    // edited.
                    p.setPen(QPen(n.Yazdirilir ? Qt::black : QColor(150, 150, 150), 1));
                    p.drawRect(o.adjusted(0, 0, -1, -1));
                } else {
                    p.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
                    p.drawRect(o.adjusted(0, 0, -1, -1));
                    QFont f = font();
                    f.setPointSize(n.FontBoyu > 0 ? n.FontBoyu : 8);
                    f.setBold(n.Kalin);
                    p.setFont(f);
                    // The colour is held without the '#' that QColor expects; an empty one means
                    // black.
                    p.setPen(n.Renk.isEmpty() ? QColor(Qt::black) : QColor(u'#' + n.Renk));
                    QString metin = n.Metin;
                    // An object without text of its own shows its field name in brackets in place
                    // of the data.
                    if (metin.isEmpty() && !n.Alan.isEmpty()) metin = u'[' + n.Alan + u']';
                    if (n.Tur.compare(QLatin1String("Barcode"), Qt::CaseInsensitive) == 0)
                        metin = QStringLiteral("||||| ") + metin;
                    const Qt::Alignment hiza = n.Hiza == u'R'   ? Qt::AlignRight
                                               : n.Hiza == u'C' ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
                    p.drawText(o.adjusted(2, 0, -2, 0), int(hiza | Qt::AlignVCenter), metin);
                    p.setFont(font());
                }
                if (secili) {
                    p.setPen(QPen(QColor(0, 90, 200), 2));
                    p.drawRect(o.adjusted(0, 0, -1, -1));
                    p.fillRect(QRect(o.right() - kTutamac + 1, o.bottom() - kTutamac + 1, kTutamac, kTutamac),
                               QColor(0, 90, 200));
                }
            }
        }
    });
}

// Finds the element under the mouse, selects it and prepares a drag. A click on empty page clears
// the selection.
void RaporDizaynSayfa::mousePressEvent(QMouseEvent* e)
{
    runGuarded([&] {
        const QPoint at = e->position().toPoint();
        int bulunan = -1;
        for (auto it = m_alan.cbegin(); it != m_alan.cend(); ++it) {
            const bool isNesne = m_form.Ogeler.value(it.key()).Tur == QLatin1String("O");
            if (!it.value().contains(at)) continue;
            // An object before its band; of two objects the smaller one.
            if (bulunan < 0 || (isNesne && m_form.Ogeler[bulunan].Tur != QLatin1String("O"))
                || (isNesne && it.value().width() * it.value().height()
                                   < m_alan[bulunan].width() * m_alan[bulunan].height()))
                bulunan = it.key();
        }
        m_form.sec(bulunan);
        m_tasiyor = m_boyutluyor = false;
        // Only objects can be dragged; a band is selected and no more.
        if (bulunan < 0 || m_form.Ogeler[bulunan].Tur != QLatin1String("O")) return;
        // The starting point and rectangle are kept for the whole drag; the moves are measured
        // from them.
        m_basla = at;
        m_ilk = m_alan[bulunan];
        // The corner that resizes reaches one pixel further in than the square drawn for it;
        // anywhere else on the object means moving it.
        const QRect tutamac(m_ilk.right() - kTutamac, m_ilk.bottom() - kTutamac, kTutamac + 1, kTutamac + 1);
        (tutamac.contains(at) ? m_boyutluyor : m_tasiyor) = true;
    });
}

// Writes the new place or size straight into the element. It does not call degisti(), which would
// rebuild the tree and the grid at every move; that waits for the release.
void RaporDizaynSayfa::mouseMoveEvent(QMouseEvent* e)
{
    runGuarded([&] {
        if ((!m_tasiyor && !m_boyutluyor) || m_form.Secili < 0) return;
        // The distance is from the start of the drag, not from the last move, so limiting at 0
        // does not add up errors: from x 30, a pull of -50 gives 0, and going back to +12 gives
        // 42.
        const QPoint fark = e->position().toPoint() - m_basla;
        RaporDizaynOgesi& o = m_form.Ogeler[m_form.Secili];
        const QRect bant = m_alan.value(m_form.bantIndeksi(m_form.Secili)).adjusted(0, kBantBasligi, 0, 0);
        if (m_tasiyor) {
            o.ata(QStringLiteral("x"), QString::number(std::max(0, m_ilk.left() + fark.x())));
            // The stored rectangle is in page coordinates while y counts from the band's drawing
            // area, so its top is taken off: object top 83, area top 78 and a move of 10 give y
            // 15.
            o.ata(QStringLiteral("y"), QString::number(std::max(0, m_ilk.top() - bant.top() + fark.y())));
        } else {
            o.ata(QStringLiteral("w"), QString::number(std::max(2, m_ilk.width() + fark.x())));
            o.ata(QStringLiteral("h"), QString::number(std::max(2, m_ilk.height() + fark.y())));
        }
        hesapla();
        update();
    });
}

void RaporDizaynSayfa::mouseReleaseEvent(QMouseEvent* e)
{
    runGuarded([&] {
        // Read before the flags are cleared. A click that ends where it began is only a selection
        // and must not mark the design as changed.
        const bool surukledi = (m_tasiyor || m_boyutluyor) && e->position().toPoint() != m_basla;
        m_tasiyor = m_boyutluyor = false;
        if (surukledi) m_form.degisti();
    });
}

// Opens the designer on a stored design and answers the code last saved or reset, or an empty
// string if neither happened. After saving under another name this is the new code.
QString raporDizaynAc(const QString& Kod, QWidget* parent)
{
    Database& db = dbDeri().connection();
    if (raporDizaynOgeleriOku(db, Kod).isEmpty()) {
        u4Uyari(raporDizayniYokMesaji(Kod));
        return {};
    }
    TfRaporDizayn form(db, Kod, parent);
    showModal(QStringLiteral("fRaporDizayn"), form, TfRaporDizayn::shown);
    return form.KaydedilenKod;
}

// Opens the designer on elements given by the caller, who also does the storing through yazici.
// Answers true once a save has succeeded, even if later edits were dropped on closing.
bool raporDizaynAcDis(const QString& Kod, const QList<RaporDizaynOgesi>& Ogeler, TfRaporDizayn::DisYazici yazici,
                      const QString& kaynak, QWidget* parent)
{
    TfRaporDizayn form(dbDeri().connection(), Kod, parent);
    form.disKaynakAta(Ogeler, std::move(yazici), kaynak);
    showModal(QStringLiteral("fRaporDizayn"), form, TfRaporDizayn::shown);
    return !form.KaydedilenKod.isEmpty();
}

} // namespace vx
