/*
 * Lists quality documents in a grid beside a folder tree, with a context menu whose approval steps
 * depend on the document's state and the user's rights. kalite_dokumanlistAc sets the kind of list
 * before MasterShow reads the rights and loads the rows. ListeYenile builds the query from that
 * kind, the folder in SeciliDizin and the authority filter; folder clicks, finished steps and the
 * history view all end in it. A step goes from pmMenuPopup, which decides what is offered, to
 * OnayIslemi, which asks for a comment, calls kysOnayAdimi and reloads. Closing the window
 * refreshes the panel held in Pano.
 */
#include "organiser/kalite_dokumanlist.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/plainform.h"
#include "framework/reportform.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4dosyaui.h"
#include "framework/u4listac.h"
#include "framework/u4pencere.h"
#include "organiser/kysbelge.h"
#include "organiser/kysonay.h"
#include "reporting/u4export.h"
#include "reporting/ultimdbreport.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kREFNO = QStringLiteral("REFNO");
const QString kTumBelgeler = QStringLiteral("       Tüm Belgeler      ");
const QString kKlasorlerdekiBelgeler = QStringLiteral("Klasörlerdeki Belgeler");

Database& db()
{
    return dbDeri().connection();
}

QString sayi(double n)
{
    // Written through an integer because QString::number keeps six digits of a double: 12345678
    // would stand in the SQL text as 1.23457e+07.
    return QString::number(static_cast<qlonglong>(n));
}

// One document of the menu's kind, by number.
FormOptions belgeSecenek(double no)
{
    // H is also the value to which ListeYenile limits DKD.
    return oneRecord(QStringLiteral("REFNO"), static_cast<qlonglong>(no), {.ek = {{QStringLiteral("deger"), QStringLiteral("H")}}});
}

// The comment of a step; false when cancelled.
bool aciklamaSor(QString& aciklama)
{
    InputRequest r;
    r.caption = QStringLiteral("Açıklama girişi");
    r.prompt = QStringLiteral("Açıklama giriniz");
    aciklama.clear();
    // Whether an empty text will do is left to OnayIslemi, which refuses it for MS alone.
    return dialogHost().inputBox(r, aciklama);
}

} // namespace

Tfkalite_dokumanlist::Tfkalite_dokumanlist(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fkalite_dokumanlist"));
    setWindowTitle(QStringLiteral("Kalite Dökümanları Listesi"));
    resize(900, 520);
    setListColour(*this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new BilgiGirisBar(this);
    addBarButtons(bar, this,
                  {ReportButton::own("btnKlasor", kKlasorlerdekiBelgeler, QStyle::SP_FileIcon, [this] { btnKlasorClick(); })
                       .textOnly(QSize(150, 30))
                       .into(&btnKlasor),
                   ReportButton::own("btnCikis", QStringLiteral("       Çıkış       "), QStyle::SP_FileIcon,
                                     [this] { closeForm(*this); })
                       .textOnly(QSize(90, 30))
                       .into(&btnCikis)});
    root->addWidget(bar);
    auto* split = new QSplitter(this);
    cxDizin = new QTreeWidget(split);
    cxDizin->setObjectName(QStringLiteral("cxDizin"));
    cxDizin->setHeaderHidden(true);
    cxDizin->setColumnCount(1);
    cxDizin->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1 = new DataGrid(split);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditable(false);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 700});
    root->addWidget(split, 1);
    lblKayitSay = new QLabel(this);
    lblKayitSay->setObjectName(QStringLiteral("lblKayitSay"));
    root->addWidget(lblKayitSay);

    GridDef shape;
    auto col = [&shape](const char* field, const char* caption, int width, const char* tip = "V") {
        GridColumnDef c;
        c.fieldName = QLatin1String(field);
        c.source = c.fieldName;
        c.caption = QString::fromUtf8(caption);
        c.typeCode = QLatin1String(tip);
        c.width = width;
        shape.columns.append(c);
    };
    col("DOKNO", "Döküman No", 100);
    col("DOKADI", "Döküman Adı", 220);
    col("DOKGRUP", "Grup Kodu", 80);
    col("YTARIH", "Yayın Tarihi", 95, "D");
    col("REVNO", "Rev.No", 55);
    col("REVTARIH", "Rev.Tarih", 95, "D");
    col("OKUNMAYAN", "Yeni Mesaj", 80, "I");
    col("ONAYACIK", "Son Durum", 150);
    col("ACIKLAMA", "Son Durum Açıklaması", 220);
    cxGrid1->setGridDef(shape);
    // 1 for a document with an unread message, empty otherwise: the icon or nothing.
    cxGrid1->setColumnImageWhenSet(QStringLiteral("OKUNMAYAN"),
                                   {-1, QStyle::SP_MessageBoxInformation, QStringLiteral("Yeni Mesaj Var")});

    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    auto add = [this](const char* name, const char* caption, std::function<void()> h) {
        QAction* a = pmMenu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, guarded(std::move(h)));
        return a;
    };
    // An approval step is a menu entry that carries its code: Onayla1 calls OnayIslemi with DFO.
    // The code is captured as a QString by value, so the lambda does not depend on the argument's
    // pointer.
    auto adim = [this, &add](const char* name, const char* caption, const char* kod) {
        const QString k = QLatin1String(kod);
        return add(name, caption, [this, k] { OnayIslemi(k); });
    };
    OnayTalebi1 = adim("OnayTalebi1", "Döküman Onay Talebi", "DFB");
    Onayla1 = adim("Onayla1", "Döküman Onayla", "DFO");
    Reddet1 = adim("Reddet1", "Döküman Reddet", "DFR");
    RevOnayla1 = adim("RevOnayla1", "Revizyon Onayla", "DRO");
    RevReddet1 = adim("RevReddet1", "Revizyon Reddet", "DRR");
    Revizyon1 = adim("Revizyon1", "Döküman Revizyon", "DRE");
    ArsivOnayla1 = adim("ArsivOnayla1", "Arşiv Onayla", "DAO");
    ArsivReddet1 = adim("ArsivReddet1", "Arşiv Reddet", "DAR");
    ArsiveAl1 = adim("ArsiveAl1", "Dökümanı Arşive Al", "DAA");
    RevizyonTalep1 = adim("RevizyonTalep1", "Revizyon Talep", "DRI");
    ArsivTalep1 = adim("ArsivTalep1", "Arşiv Talep", "DAI");
    // The separators are kept in members because pmMenuPopup shows or hides them together with the
    // entries around them.
    sepGeriAl = pmMenu->addSeparator();
    GeriAl1 = adim("GeriAl1", "Son İşlemi Geri Al", "V");
    sepAdim = pmMenu->addSeparator();
    IslemGecmisi1 = add("IslemGecmisi1", "Döküman İşlem Geçmişi", [this] { IslemGecmisiClick(); });
    MesajGonder1 = adim("MesajGonder1", "Mesaj Gönder", "MS");
    DokumanDetay1 = add("DokumanDetay1", "Döküman Detay", [this] { DokumanDetayClick(); });
    BelgeAc1 = add("BelgeAc1", "Döküman Belge Aç", [this] { BelgeAcClick(); });
    sepExcel = pmMenu->addSeparator();
    ExcelDokumu1 = add("ExcelDokumu1", "Excel Dökümü", [this] { ExcelDokumuClick(); });
    Rapor1 = add("Rapor1", "Rapor", [this] { RaporClick(); });
    // aboutToShow comes before the menu appears, so the entries are fitted to the current row at
    // each opening.
    connect(pmMenu, &QMenu::aboutToShow, this, guarded([this] { pmMenuPopup(); }));
    cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        pmMenu->popup(cxGrid1->mapToGlobal(p));
    });
    if (cxGrid1->view()) {
        cxGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scroll area reports this position in the coordinates of its viewport, so it is mapped
        // from there; mapping from the view itself would shift the menu by the size of the
        // headers.
        connect(cxGrid1->view(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) { pmMenu->popup(cxGrid1->view()->viewport()->mapToGlobal(p)); });
    }

    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { DokumanDetayClick(); }));
    connect(cxDizin, &QTreeWidget::itemClicked, this, guarded([this](QTreeWidgetItem* i) {
                // Each item carries its folder's number; 0 lifts the folder condition in
                // ListeYenile.
                SeciliDizin = i ? i->data(0, Qt::UserRole).toDouble() : 0;
                ListeYenile();
            }));
}

Tfkalite_dokumanlist::~Tfkalite_dokumanlist()
{
    // The grid is a child widget and is destroyed by the QWidget base, after the member qry is
    // gone, so it has to let go of the data set first.
    cxGrid1->setDataSet(nullptr);
}

void Tfkalite_dokumanlist::MasterShow()
{
    u4FormDiziEkle(&staticMetaObject);
    const QString m = QStringLiteral("M_KALITE_DOKTAKIP");
    // The rights are read here and kept in flags, which pmMenuPopup tests at each opening. A right
    // changed meanwhile shows in the menu only after another MasterShow.
    A0ONAYTALEP = u4AltYetkiKontrol(m, QStringLiteral("M_KALITE_A0ONAYTALEP"), false);
    A1DOKONAY = u4AltYetkiKontrol(m, QStringLiteral("M_KALITE_A1DOKONAY"), false);
    A2REVONAY = u4AltYetkiKontrol(m, QStringLiteral("M_KALITE_A2REVONAY"), false);
    A3ARSONAY = u4AltYetkiKontrol(m, QStringLiteral("M_KALITE_A3ARSONAY"), false);
    B2REVIZE = u4AltYetkiKontrol(m, QStringLiteral("M_KALITE_B2REVIZE"), false);
    B3_ONAY = u4AltYetkiKontrol(m, QStringLiteral("M_KALITE_B3_ONAY"), false);
    ListeYenile();
    cxDizin->hide();
    // The tree is filled while hidden, so btnKlasorClick only has to show it.
    DizinYenile();
}

double Tfkalite_dokumanlist::currentRefNo() const
{
    // qry is null until the first ListeYenile. The result 0 means no document, and the commands
    // that act on one return when they get it.
    if (!qry || !qry->Active() || qry->IsEmpty()) return 0;
    return qry->FieldByName(kREFNO).asFloat();
}

QString Tfkalite_dokumanlist::currentState() const
{
    if (!qry || !qry->Active() || qry->IsEmpty()) return {};
    // Trimmed because the menu compares whole codes; with a trailing space DFB would match
    // nothing.
    return qry->FieldByName(QStringLiteral("ONAYKOD")).asString().trimmed();
}

void Tfkalite_dokumanlist::ListeYenile()
{
    // Taken before the old query is replaced, so that the same document can be found again after
    // the reload. It is 0 on the first load, which skips the search at the end.
    const double onceki = currentRefNo();
    // The state columns are read for the rows shown, one document at a time, so that the first
    // page does not wait for the state of every document.
    const QString durumSatiri = QStringLiteral("(select O.%1 from KAYITONAYKYSSD O where O.DOSYA='KYSBELGE' and "
                                               "O.DOKREFNO=A.REFNO)");
    // The subselect has a gap for the column name and is put in three times, for ONAYKOD, ONAYACIK
    // and ACIKLAMA. A document counts as unread when it has an MS row whose OKUNDU is not X;
    // COALESCE is needed because a null compared with X would not be true, and such a message
    // would pass as read.
    QString sql = QStringLiteral("select A.*, D.DIZINADI, ") + durumSatiri.arg(QStringLiteral("ONAYKOD")) +
                  QStringLiteral(" as ONAYKOD, ") + durumSatiri.arg(QStringLiteral("ONAYACIK")) +
                  QStringLiteral(" as ONAYACIK, ") + durumSatiri.arg(QStringLiteral("ACIKLAMA")) +
                  QStringLiteral(" as ACIKLAMA, "
                                 "CASE WHEN EXISTS (select 1 from KAYITONAY M where M.DOSYA='KYSBELGE' and "
                                 "M.DOKREFNO=A.REFNO and M.ONAYKOD='MS' and COALESCE(M.OKUNDU,'')<>'X') THEN 1 END "
                                 "as OKUNMAYAN from KYSBELGE A left outer join KYSDIZIN D on D.REFNO=A.MREFNO");
    // The count reads the documents alone, and the state only when the kind filters by it.
    const QString durum = kysDurumFiltresi(ListeTuru);
    // The kind's filter is written against the alias O, which the join supplies here. Without a
    // filter the state view is not touched at all.
    QString sayim = durum.isEmpty() ? QStringLiteral("select A.REFNO from KYSBELGE A")
                                    : QStringLiteral("select A.REFNO from KYSBELGE A join KAYITONAYKYSSD O on "
                                                     "O.DOSYA='KYSBELGE' and O.DOKREFNO=A.REFNO where ") + durum;
    // The leading space lets this text follow a bare "where" or "and" in the two statements below.
    QString kosul = QStringLiteral(" A.DKD='H'");
    const QString yetki = u4YetkiFiltre(QStringLiteral("A")).trimmed();
    if (!yetki.isEmpty()) kosul += QStringLiteral(" and ") + yetki;
    Params p;
    // Both statements take in kosul, so :MREFNO stands in both of them or in neither.
    if (SeciliDizin != 0) {
        kosul += QStringLiteral(" and A.MREFNO=:MREFNO");
        p.push_back({QStringLiteral("MREFNO"), SeciliDizin});
    }
    QString durumKosulu = durum;
    // The list query has no joined O, so the test moves onto the subselect: a filter
    // O.ONAYKOD='DFB' becomes (select O.ONAYKOD from ...)='DFB'. replace does not search the text
    // it has just put in, so the O.ONAYKOD inside the subselect stays as it is.
    durumKosulu.replace(QStringLiteral("O.ONAYKOD"), durumSatiri.arg(QStringLiteral("ONAYKOD")));
    // Read as the table's own columns, so that dates keep their type.
    sql += QStringLiteral(" where") + kosul + (durum.isEmpty() ? QString() : QStringLiteral(" and ") + durumKosulu) +
           QStringLiteral(" order by A.REFNO desc");
    // With no kind filter and a folder chosen, the count ends in "from KYSBELGE A where A.DKD='H'
    // and A.MREFNO=:MREFNO". With a kind filter the "where" is already there, so the same
    // conditions are joined on with "and".
    sayim += (durum.isEmpty() ? QStringLiteral(" where") : QStringLiteral(" and")) + kosul;
    // The grid lets go first, because the assignment below destroys the data set it is showing.
    cxGrid1->setDataSet(nullptr);
    qry = std::make_unique<QueryDataSet>(&db(), sql);
    qry->Parameters = p;
    qry->CountSQL = sayim;
    for (const char* f : {"KTARIH", "YTARIH", "REVTARIH"}) qry->addField(QLatin1String(f), u'D');
    qry->Open();
    for (const char* f : {"REFNO", "OKUNMAYAN"})
        if (Field* x = qry->FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
    cxGrid1->setDataSet(qry.get());
    lblKayitSay->setText(QStringLiteral("Listelenen Kayıt Sayısı : ") + QString::number(qry->RecordCount()));
    if (onceki > 0) qry->Locate(kREFNO, onceki);
}

void Tfkalite_dokumanlist::DizinYenile()
{
    const QTreeWidgetItem* cur = cxDizin->currentItem();
    const double onceki = cur ? cur->data(0, Qt::UserRole).toDouble() : 0;
    cxDizin->clear();
    const QList<KysDizin> dizinler = kysDizinleriOku(db(), QStringLiteral("ID"));
    // Two passes are used: the first makes a node for each folder, the second hangs the nodes in
    // place, so a child may come before its parent in the list.
    QHash<double, QTreeWidgetItem*> dugum;
    for (const KysDizin& d : dizinler) {
        auto* i = new QTreeWidgetItem(QStringList{d.DizinAdi});
        i->setData(0, Qt::UserRole, d.Id);
        dugum.insert(d.Id, i);
    }
    for (const KysDizin& d : dizinler) {
        QTreeWidgetItem* i = dugum.value(d.Id);
        // A folder whose parent is 0, is not in the list or is the folder itself goes to the top
        // level, so it still appears in the tree.
        if (QTreeWidgetItem* ust = d.ParentId != 0 ? dugum.value(d.ParentId) : nullptr; ust && ust != i) ust->addChild(i);
        else cxDizin->addTopLevelItem(i);
    }
    // Setting the current item does not emit itemClicked, so restoring the selection does not
    // reload the list.
    if (QTreeWidgetItem* i = dugum.value(onceki)) cxDizin->setCurrentItem(i);
}

void Tfkalite_dokumanlist::btnKlasorClick()
{
    // The tree and the folder condition go together: showing the tree brings back the condition of
    // its current item, hiding it sets SeciliDizin to 0 and lists all folders again. The button's
    // caption names what the next press will give.
    const bool goster = cxDizin->isHidden();
    cxDizin->setVisible(goster);
    if (goster) {
        btnKlasor->setText(kTumBelgeler);
        const QTreeWidgetItem* i = cxDizin->currentItem();
        SeciliDizin = i ? i->data(0, Qt::UserRole).toDouble() : 0;
    } else {
        btnKlasor->setText(kKlasorlerdekiBelgeler);
        SeciliDizin = 0;
    }
    ListeYenile();
}

void Tfkalite_dokumanlist::pmMenuPopup()
{
    // All entries are hidden first, so a state not named below, or a list with no row, leaves just
    // the common entries of the next loop.
    for (QAction* a : pmMenu->actions()) a->setVisible(false);
    for (QAction* a : {IslemGecmisi1, MesajGonder1, DokumanDetay1, BelgeAc1, ExcelDokumu1, Rapor1, sepExcel})
        a->setVisible(true);
    const QString d = currentState();
    bool adim = false;
    // Besides showing its entries, this notes in adim that a step is on offer, which decides about
    // sepAdim at the end.
    auto goster = [&adim](std::initializer_list<QAction*> l, bool kosul) {
        if (!kosul) return;
        for (QAction* a : l) a->setVisible(true);
        adim = true;
    };
    // For a document in DFB and a user with A1DOKONAY, Onayla1 and Reddet1 appear, geri becomes
    // true below, and GeriAl1 and both step separators follow. Without that right none of them is
    // shown.
    goster({OnayTalebi1}, d == QLatin1String("DY") && A0ONAYTALEP);
    goster({Onayla1, Reddet1}, d == QLatin1String("DFB") && A1DOKONAY);
    goster({RevOnayla1, RevReddet1}, d == QLatin1String("DRI") && A2REVONAY);
    goster({Revizyon1}, d == QLatin1String("DRO") && B2REVIZE);
    goster({ArsivOnayla1, ArsivReddet1}, d == QLatin1String("DAI") && A3ARSONAY);
    goster({ArsiveAl1}, d == QLatin1String("DAO") && B3_ONAY);
    auto icinde = [&d](std::initializer_list<const char*> l) {
        for (const char* s : l)
            if (d == QLatin1String(s)) return true;
        return false;
    };
    // Undo goes by groups of three states, each open to the holder of that group's approval right.
    // DY, DRE and DAA are in no group, so GeriAl1 stays hidden for them.
    const bool geri = (A1DOKONAY && icinde({"DFB", "DFO", "DFR"})) || (A2REVONAY && icinde({"DRI", "DRO", "DRR"}))
                      || (A3ARSONAY && icinde({"DAI", "DAO", "DAR"}));
    GeriAl1->setVisible(geri);
    sepGeriAl->setVisible(geri);
    // The two requests depend on the state DFO alone; no right flag is tested for them.
    if (d == QLatin1String("DFO")) {
        RevizyonTalep1->setVisible(true);
        ArsivTalep1->setVisible(true);
    }
    sepAdim->setVisible(adim);
}

void Tfkalite_dokumanlist::OnayIslemi(const QString& OnayKod)
{
    const double no = currentRefNo();
    if (no <= 0) return;
    // Read before the comment is asked for, so kysOnayAdimi receives the state that was on screen
    // when the step was chosen.
    const QString gorulen = currentState();
    QString aciklama;
    if (!aciklamaSor(aciklama)) return;
    // Spaces alone count as no message. The other steps go on with an empty comment.
    if (OnayKod == QLatin1String("MS") && aciklama.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("İşlem başarısız. Mesaj giriniz."));
        return;
    }
    const KysAdimSonucu r = kysOnayAdimi(db(), no, gorulen, OnayKod, aciklama);
    // A step that wrote nothing is not confirmed; the list shows the state as it is now.
    if (r.yazildi) u4Mesaj(kysOnayMesaji(OnayKod), QStringLiteral("Bilgi"), 2);
    // A number above 0 is the REFNO of a new revision, whose card is opened before the list is
    // reloaded.
    if (r.yeniRevizyon > 0) YeniRevizyon(r.yeniRevizyon);
    ListeYenile();
}

void Tfkalite_dokumanlist::YeniRevizyon(double yeni)
{
    kysbelgeAc(belgeSecenek(yeni), this);
}

void Tfkalite_dokumanlist::IslemGecmisiClick()
{
    const double no = currentRefNo();
    if (no <= 0) return;
    QString sonuc;
    u4listAc(QStringLiteral("KAYITONAYKYSALL"), QString(), QString(), kREFNO, kREFNO,
             QStringLiteral("select * from KAYITONAYKYSALL where DOSYA='KYSBELGE' and DOKREFNO=") + sayi(no) +
                 QStringLiteral(" order by DOKO desc"),
             nullptr, QString(), QString(), QStringLiteral("Döküman İşlem Geçmişi"), sonuc);
    // Runs once the history list has returned. The reload has to follow, because the unread icon
    // is worked out by the query and would otherwise keep its old value.
    KysOkunduIsaretle(db(), no);
    ListeYenile();
}

void Tfkalite_dokumanlist::DokumanDetayClick()
{
    const double no = currentRefNo();
    if (no <= 0) return;
    kysbelgeAc(belgeSecenek(no), this);
}

void Tfkalite_dokumanlist::BelgeAcClick()
{
    if (currentRefNo() <= 0) return;
    // A folder for each user code keeps the files of different users on one machine apart.
    const QString klasor = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                               .filePath(QStringLiteral("VortaKys-") + session().KullaniciKodu);
    const QString yol = kysDosyaYaz(db(), qry->FieldByName(QStringLiteral("BLOBREFNO")).asFloat(),
                                    qry->FieldByName(QStringLiteral("DOKADI")).asString(), klasor);
    if (yol.isEmpty() || !QFileInfo::exists(yol)) return;
    // The file name is taken from the returned path and not from DOKADI, as the name written need
    // not be the same. An empty path or a missing file has already ended the method.
    u4DosyaAc(klasor, QFileInfo(yol).fileName(), this);
}

void Tfkalite_dokumanlist::ExcelDokumuClick()
{
    // Asked for at each click, unlike the step rights, which MasterShow keeps in flags.
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    cxGridExcelAc(cxGrid1);
}

void Tfkalite_dokumanlist::RaporClick()
{
    if (qry && qry->Active()) cxGridYazdir(cxGrid1, windowTitle(), QString());
}

void Tfkalite_dokumanlist::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Escape takes the same way out as the exit button, and the key is not passed on to the
        // base class.
        btnCikis->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Tfkalite_dokumanlist::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // A refused close leaves the window open, so the panel is refreshed only after an accepted
    // one.
    if (e->isAccepted()) kysPanoyuYenile(Pano);
}

Tfkalite_dokumanlist* kalite_dokumanlistAc(const QString& ListeTuru, const QString& Baslik, QWidget* Pano)
{
    auto* f = openMdiForm<Tfkalite_dokumanlist>(Pano);
    // Must be set before MasterShow, whose first load already filters by the kind; set later, it
    // would take effect only at the next reload.
    f->ListeTuru = ListeTuru;
    f->Pano = Pano;
    // An empty Baslik keeps the title given by the constructor, which RaporClick also passes on
    // when printing.
    if (!Baslik.isEmpty()) f->setWindowTitle(Baslik);
    f->MasterShow();
    return f;
}

} // namespace vx
