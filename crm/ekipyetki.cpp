/*
 * Loads the user lists of the teams in EKIPM into a matrix with one entry per team and user, shows
 * the entries of the user selected on the left, and writes the lists back. The menu commands
 * change the matrix in memory; KaydetClick turns it into lists again. YetkiKopyalaClick works on
 * the stored lists instead, saves at once and reloads the matrix. The right to watch is the base
 * of the other two: neither taking nor giving jobs can be granted without it.
 */
#include "crm/ekipyetki.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/ui/u4fmsg.h"
#include "fieldteams/teamrights.h"
#include "framework/formregistry.h"
#include "framework/u4menu.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

Database& db()
{
    return dbDeri().connection();
}

// Everything other than "E" turns into "E", so a blank value becomes granted, not refused.
QString tersi(const QString& v)
{
    return v == QLatin1String("E") ? QStringLiteral("H") : QStringLiteral("E");
}

QIcon hakResmi(const QString& v)
{
    return QApplication::style()->standardIcon(v == QLatin1String("E") ? QStyle::SP_DialogApplyButton
                                                                      : QStyle::SP_DialogCancelButton);
}

const char* const kListeler[3] = {"EKIPIZLE", "EKIPISAL", "EKIPISVER"};

} // namespace

TfEkipYetki::TfEkipYetki(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fEkipYetki"));
    setWindowTitle(QStringLiteral("Ekip Yetkileri"));
    // Closing destroys the form, whether by the button or by Escape, so the next opening builds a
    // new one and reads the lists afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* bar = new BilgiGirisBar(this);
    tbYetkiKopyala = bar->addTextButton("tbYetkiKopyala", QStringLiteral("Yetki Kopyala"), QSize(90, 40));
    tbKaydet = bar->addTextButton("tbKaydet", QStringLiteral("     Kaydet     "), QSize(90, 40));
    tbCikis = bar->addTextButton("tbCikis", QStringLiteral("Çıkış"), QSize(60, 40));
    l->addWidget(bar);
    auto* h = new QHBoxLayout;
    gridKullanici = new QTableWidget(0, 2, this);
    gridKullanici->setObjectName(QStringLiteral("gridKullanici"));
    gridKullanici->setHorizontalHeaderLabels({QStringLiteral("Kullanıcı"), QStringLiteral("Kullanıcı Adı")});
    gridYetki = new QTableWidget(0, 4, this);
    gridYetki->setObjectName(QStringLiteral("gridYetki"));
    gridYetki->setHorizontalHeaderLabels(
        {QStringLiteral("Ekip"), QStringLiteral("Ekip İzle"), QStringLiteral("İş Al"), QStringLiteral("İş Ver")});
    gridYetki->setColumnWidth(0, 160);
    for (int c = 1; c < 4; ++c) gridYetki->setColumnWidth(c, 70);
    for (QTableWidget* t : {gridKullanici, gridYetki}) {
        // Cells cannot be typed into; a right changes only through the menu commands, which apply
        // the rules between the three rights.
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->verticalHeader()->hide();
        t->verticalHeader()->setDefaultSectionSize(20);
    }
    h->addWidget(gridKullanici, 2);
    h->addWidget(gridYetki, 3);
    l->addLayout(h);
    PopupMenu1 = new QMenu(this);
    EkipIzle1 = PopupMenu1->addAction(QStringLiteral("Ekip İzle"));
    IsAl1 = PopupMenu1->addAction(QStringLiteral("İş Al"));
    IsVer1 = PopupMenu1->addAction(QStringLiteral("İş Ver"));
    connect(EkipIzle1, &QAction::triggered, this, guarded(this, &TfEkipYetki::EkipIzle1Click));
    connect(IsAl1, &QAction::triggered, this, guarded(this, &TfEkipYetki::IsAl1Click));
    connect(IsVer1, &QAction::triggered, this, guarded(this, &TfEkipYetki::IsVer1Click));
    gridYetki->setContextMenuPolicy(Qt::CustomContextMenu);
    // A table reports the position in the coordinates of its viewport. Mapping it from the grid
    // itself would shift the menu by the height of the header.
    connect(gridYetki, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& at) { PopupMenu1->popup(gridYetki->viewport()->mapToGlobal(at)); }));
    connect(gridKullanici, &QTableWidget::cellClicked, this, guarded([this](int r, int) { kullaniciSec(r); }));
    connect(gridKullanici, &QTableWidget::currentCellChanged, this, guarded([this](int r) { kullaniciSec(r); }));
    connect(tbKaydet, &QToolButton::clicked, this, guarded(this, &TfEkipYetki::KaydetClick));
    connect(tbYetkiKopyala, &QToolButton::clicked, this, guarded(this, &TfEkipYetki::YetkiKopyalaClick));
    connect(tbCikis, &QToolButton::clicked, this, &QWidget::close);
    resize(640, 420);
}

void TfEkipYetki::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A show event also comes when the window is restored or shown again. Loading a second time
    // would throw away rights changed in the matrix but not saved yet.
    if (m_yuklendi) return;
    m_yuklendi = true;
    runGuarded([this] { yukle(); });
}

void TfEkipYetki::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TfEkipYetki::yukle()
{
    m_yuklendi = true;
    // Read before the clearing below, because seciliKullanici looks the number up in Kullanicilar
    // by the grid's current row.
    const QString secili = seciliKullanici();
    Matris.clear();
    Kullanicilar.clear();
    // Clearing and filling the grid moves its current cell, and each move would call kullaniciSec
    // on half-filled lists. The block lasts to the end of the method, so setCurrentCell below is
    // silent too and kullaniciSec has to be called by hand.
    QSignalBlocker b(gridKullanici);
    gridKullanici->setRowCount(0);
    Query k(db(), QStringLiteral("SELECT KNO, ADI FROM KULLAN WHERE KNO<>'99' ORDER BY KNO"));
    k.exec();
    while (k.next()) {
        const int n = gridKullanici->rowCount();
        gridKullanici->insertRow(n);
        gridKullanici->setItem(n, 0, new QTableWidgetItem(k.value(0).toString()));
        gridKullanici->setItem(n, 1, new QTableWidgetItem(k.value(1).toString()));
        Kullanicilar << k.value(0).toString();
    }
    Query t(db(), QStringLiteral("SELECT EKIPNO, EKIPADI, EKIPIZLE, EKIPISAL, EKIPISVER FROM EKIPM "
                                 "WHERE COALESCE(DETAY,'')<>'E' ORDER BY EKIPNO"));
    t.exec();
    while (t.next()) {
        // Each team adds one entry per user, so 3 teams and 4 users give 12 entries, ordered by
        // team number and then by user. Picking out one user therefore yields the teams in number
        // order.
        for (const QString& kno : std::as_const(Kullanicilar)) {
            // A blank list grants everyone; a list grants its members.
            auto hak = [&](int i) {
                return teamListAllows(t.value(i).toString(), kno) ? QStringLiteral("E") : QStringLiteral("H");
            };
            Matris << Satir{kno, t.value(0).toDouble(), t.value(1).toString(), hak(2), hak(3), hak(4)};
        }
    }
    // The user selected before the reload is selected again; if that user is gone, the first one
    // is taken, and -1 stands for an empty grid.
    int satir = Kullanicilar.isEmpty() ? -1 : 0;
    if (const qsizetype i = Kullanicilar.indexOf(secili); i >= 0) satir = int(i);
    if (satir >= 0) gridKullanici->setCurrentCell(satir, 0);
    kullaniciSec(satir);
}

QString TfEkipYetki::seciliKullanici() const
{
    const int r = gridKullanici->currentRow();
    // Rows of the user grid and entries of Kullanicilar share their index. With no current row the
    // result is an empty text, which callers take as no user.
    return r >= 0 && r < Kullanicilar.size() ? Kullanicilar[r] : QString();
}

void TfEkipYetki::kullaniciSec(int satir)
{
    // The row passed in is not used: the user comes from the grid's current row. Callers that pick
    // a user in code must set the current cell first.
    Q_UNUSED(satir)
    yetkileriGoster();
}

QList<TfEkipYetki::Satir*> TfEkipYetki::seciliSatirlar()
{
    // The pointers lead into Matris, so that a menu command changes the matrix itself. They hold
    // only until Matris is cleared or appended to; fetch them anew for each use and do not store
    // them.
    QList<Satir*> out;
    const QString kno = seciliKullanici();
    for (Satir& s : Matris)
        if (s.KNO == kno) out << &s;
    return out;
}

void TfEkipYetki::yetkileriGoster()
{
    // Remembered before the row count changes, so that the same team stays current after a right
    // is switched and the next command applies to it.
    const int simdiki = gridYetki->currentRow();
    const QList<Satir*> satirlar = seciliSatirlar();
    gridYetki->setRowCount(int(satirlar.size()));
    for (int i = 0; i < satirlar.size(); ++i) {
        const Satir& s = *satirlar[i];
        gridYetki->setItem(i, 0, new QTableWidgetItem(s.EKIPADI));
        const QString hak[3] = {s.IZLE, s.ISAL, s.ISVER};
        for (int c = 0; c < 3; ++c) {
            auto* it = new QTableWidgetItem(hakResmi(hak[c]), QString());
            it->setData(Qt::UserRole, hak[c]);
            it->setToolTip(hak[c]);
            gridYetki->setItem(i, c + 1, it);
        }
    }
    // The old row is fitted into the new list: row 9 with 4 teams becomes 3, and -1 on the first
    // showing becomes 0. An empty list is skipped because the upper bound would be -1, below the
    // lower one.
    if (!satirlar.isEmpty()) gridYetki->setCurrentCell(std::clamp(simdiki, 0, int(satirlar.size()) - 1), 0);
}

TfEkipYetki::Satir* TfEkipYetki::gecerliSatir()
{
    const QList<Satir*> satirlar = seciliSatirlar();
    const int r = gridYetki->currentRow();
    // Row i of the rights grid is entry i of seciliSatirlar, since yetkileriGoster fills it from
    // the same list. The null result means no team is current.
    return r >= 0 && r < satirlar.size() ? satirlar[r] : nullptr;
}

void TfEkipYetki::EkipIzle1Click()
{
    Satir* s = gecerliSatir();
    if (!s) return;
    // Watching cannot be withdrawn while the user may still take or give jobs; those rights have
    // to go first. Granting it passes without a condition.
    if (s->IZLE == QLatin1String("E") && (s->ISAL == QLatin1String("E") || s->ISVER == QLatin1String("E"))) {
        u4Uyari(QStringLiteral("İzleme yetkisini kapatamassınız"));
        return;
    }
    s->IZLE = tersi(s->IZLE);
    yetkileriGoster();
}

void TfEkipYetki::IsAl1Click()
{
    Satir* s = gecerliSatir();
    if (!s) return;
    // Only granting is refused. If a stored list gives ISAL to a user without IZLE, ISAL is "E"
    // here and can still be withdrawn.
    if (s->IZLE == QLatin1String("H") && s->ISAL == QLatin1String("H")) {
        u4Uyari(QStringLiteral("İzleme yetkisi olmalıdır"));
        return;
    }
    s->ISAL = tersi(s->ISAL);
    yetkileriGoster();
}

void TfEkipYetki::IsVer1Click()
{
    Satir* s = gecerliSatir();
    if (!s) return;
    // Same rule as for ISAL: the test needs both values at "H", so it stops a grant and lets a
    // withdrawal through.
    if (s->IZLE == QLatin1String("H") && s->ISVER == QLatin1String("H")) {
        u4Uyari(QStringLiteral("İzleme yetkisi olmalıdır"));
        return;
    }
    s->ISVER = tersi(s->ISVER);
    yetkileriGoster();
}

void TfEkipYetki::KaydetClick()
{
    // The lists rebuilt from the matrix, every team in one transaction.
    QList<double> ekipler;
    // Team numbers are collected once each, in matrix order. Comparing doubles for equality is
    // sound here, because all entries of a team hold a copy of the same value.
    for (const Satir& s : std::as_const(Matris))
        if (!ekipler.contains(s.EKIPNO)) ekipler << s.EKIPNO;
    Transaction t(db());
    for (double no : std::as_const(ekipler)) {
        QString liste[3];
        // Users form the outer loop, so the numbers stand in each list in the order of the user
        // grid. With 01 and 02 granted and 03 refused, the list becomes "01;02;". A list that was
        // blank when loaded showed everyone as granted, so saving it writes those users out by
        // number.
        for (const QString& kno : std::as_const(Kullanicilar))
            for (const Satir& s : std::as_const(Matris)) {
                if (s.EKIPNO != no || s.KNO != kno) continue;
                const QString hak[3] = {s.IZLE, s.ISAL, s.ISVER};
                for (int i = 0; i < 3; ++i)
                    if (hak[i] == QLatin1String("E")) liste[i] += kno + u';';
            }
        db().exec(QStringLiteral("update EKIPM set EKIPIZLE=:EKIPIZLE, EKIPISAL=:EKIPISAL, EKIPISVER=:EKIPISVER "
                                 "where EKIPNO=:EKIPNO "),
                  {{QStringLiteral("EKIPIZLE"), liste[0]},
                   {QStringLiteral("EKIPISAL"), liste[1]},
                   {QStringLiteral("EKIPISVER"), liste[2]},
                   {QStringLiteral("EKIPNO"), no}});
    }
    t.commit();
}

void TfEkipYetki::YetkiKopyalaClick()
{
    const QString hedef = seciliKullanici();
    if (hedef.isEmpty()) return;
    if (u4Mesaj(QStringLiteral("Aktif kullanıcıya seçilecek kullanıcının yetkileri kopyalanır.\r\nDevamında işlem "
                               "kaydedilir ve geri alınamaz.\r\nDevam etmek istediğinize emin misiniz"),
                QStringLiteral("Uyarı"), 1)
        != 6)
        return;
    QString kaynak;
    // The picker leaves out "99" and the target, so source and target are never the same user.
    u4listAc({.Table = QStringLiteral("KULLAN"),
              .Filter = QStringLiteral("KNO not in ('99', :KNO)"),
              .KeyField = QStringLiteral("KNO"),
              .ReturnFields = QStringLiteral("KNO"),
              .FilterValues = {{QStringLiteral("KNO"), hedef}}},
             kaynak);
    kaynak = kaynak.trimmed();
    // Nothing has been written up to here, so leaving the picker without a choice changes nothing.
    if (kaynak.isEmpty()) return;
    Transaction t(db());
    Query r(db(), QStringLiteral("SELECT EKIPNO, EKIPIZLE, EKIPISAL, EKIPISVER FROM EKIPM ORDER BY EKIPNO"));
    r.exec();
    // The new lists are worked out for all teams first and written afterwards, so no update runs
    // while the rows are still being read.
    QList<std::pair<double, QStringList>> yeni;
    while (r.next()) {
        QStringList listeler;
        for (int i = 0; i < 3; ++i) {
            const QString l = r.value(i + 1).toString();
            // Membership by the list's own entries: a blank list names nobody here.
            const bool adli = !teamListWith(l, QString(), false).isEmpty();
            auto uye = [&](const QString& kno) { return adli && teamListAllows(l, kno); };
            const bool k = uye(kaynak), h = uye(hedef);
            // Only the target's entry changes. Source listed and target not: the target is added.
            // Target listed and source not: it is taken out. Both or neither: the text stays as it
            // is. A blank list counts as neither, so it stays blank and goes on granting everyone
            // instead of shrinking to one name.
            listeler << (k && !h ? teamListWith(l, hedef, true) : !k && h ? teamListWith(l, hedef, false) : l);
        }
        yeni.push_back({r.value(0).toDouble(), listeler});
    }
    // The entries of l follow the columns of the select: 0 watches, 1 takes, 2 gives. Changing the
    // column order there means changing these indexes too.
    for (const auto& [no, l] : yeni)
        db().exec(QStringLiteral("update EKIPM set EKIPISAL=:EKIPISAL, EKIPISVER=:EKIPISVER, EKIPIZLE=:EKIPIZLE "
                                 "where EKIPNO=:EKIPNO"),
                  {{QStringLiteral("EKIPIZLE"), l[0]},
                   {QStringLiteral("EKIPISAL"), l[1]},
                   {QStringLiteral("EKIPISVER"), l[2]},
                   {QStringLiteral("EKIPNO"), no}});
    t.commit();
    // The matrix still holds the rights from before the copy; saving it without this reload would
    // undo the copy. Clicks that were not saved before the copy are lost here.
    yukle();
    const qsizetype i = Kullanicilar.indexOf(hedef);
    if (i >= 0) {
        gridKullanici->setCurrentCell(int(i), 0);
        kullaniciSec(int(i));
    }
    u4Uyari(QStringLiteral("Yetki kopyalama işlemi tamamlanmıştır"));
}

void declareEkipYetki()
{
    declareForm({.formClass = QStringLiteral("TfEkipYetki")}, [] { return new TfEkipYetki; });
}

} // namespace vx
