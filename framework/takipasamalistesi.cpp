/*
 * Lets the user mark steps in a grid and edit the caption and two colours of the selected one. The
 * grid is a copy filled by doldur(), not bound to the table: satirSecildi() moves the Asamalar
 * cursor to the selected row, and the edit boxes then write to that record through alanYaz(). The
 * marks live in the grid items alone. Table edits wait as cached updates, so the caller has to
 * call doldur() before showing the dialog and apply or cancel the updates after it closes.
 */
#include "framework/takipasamalistesi.h"

#include "core/dmderi.h"
#include "core/typedvalue.h"
#include "core/u4alan.h"
#include "framework/datasetmodel.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vx {

namespace {

// Grid columns by position; kNo is hidden and holds the step number as text, from which asamaNo()
// reads it back.
constexpr int kAktif = 1, kBaslik = 2, kNo = 3;
// Colours the picker starts from when the box holds no readable number.
constexpr unsigned kVarsayilanEkip = 8404992, kVarsayilanBtn = 16776957;

// The number in a colour box, its thousands separators (".") left out.
std::optional<unsigned> renkDegeri(const QString& s)
{
    QString t = s.trimmed();
    // With the dots removed "8.404.992" reads as 8404992; blank or other text yields no value.
    t.remove(u'.');
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // Read as 64 bits and then cut to 32, so a negative number wraps: -1 becomes 4294967295.
    return ok ? std::optional<unsigned>(unsigned(n)) : std::nullopt;
}

} // namespace

TakipAsamaListesi::TakipAsamaListesi(QWidget* parent, const QString& tablo, const QString& pencereBasligi,
                                     const QString& baslikMetni)
    : QDialog(parent), Asamalar(&dbDeri().connection(), tablo)
{
    setObjectName(QStringLiteral("TakipAsamaListesi"));
    setWindowTitle(pencereBasligi);
    resize(520, 420);
    auto* lay = new QVBoxLayout(this);
    auto* ust = new QLabel(baslikMetni, this);
    ust->setObjectName(QStringLiteral("lblBaslik"));
    ust->setWordWrap(true);
    lay->addWidget(ust);

    auto* orta = new QHBoxLayout;
    Grid = new QTableWidget(0, 4, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Aktif"), QStringLiteral("Başlık"), QString()});
    Grid->verticalHeader()->hide();
    Grid->setColumnWidth(0, 10);
    // 25 pixels, or what its title needs.
    Grid->setColumnWidth(kAktif, std::max(25, Grid->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Aktif")) + 16));
    Grid->setColumnWidth(kBaslik, 140);
    Grid->setColumnHidden(kNo, true);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setStretchLastSection(false);
    orta->addWidget(Grid, 1);

    auto* sag = new QGridLayout;
    edBaslik = new QLineEdit(this);
    edBaslik->setObjectName(QStringLiteral("edBaslik"));
    edBtnRenk = new TaComboEdit(this);
    edBtnRenk->setObjectName(QStringLiteral("edBtnRenk"));
    edEkipRenk = new TaComboEdit(this);
    edEkipRenk->setObjectName(QStringLiteral("edEkipRenk"));
    for (TaComboEdit* e : {edBtnRenk, edEkipRenk}) e->XlTable = QStringLiteral("XCOLOR");
    sag->addWidget(new QLabel(QStringLiteral("Başlık"), this), 0, 0);
    sag->addWidget(edBaslik, 0, 1);
    sag->addWidget(new QLabel(QStringLiteral("Buton Renk"), this), 1, 0);
    sag->addWidget(edBtnRenk, 1, 1);
    sag->addWidget(new QLabel(QStringLiteral("Ekip Renk"), this), 2, 0);
    sag->addWidget(edEkipRenk, 2, 1);
    sag->setRowStretch(3, 1);
    orta->addLayout(sag);
    lay->addLayout(orta, 1);

    auto* alt = new QHBoxLayout;
    auto dugme = [&](const char* ad, const QString& metin) {
        auto* b = new QPushButton(metin, this);
        b->setObjectName(QString::fromLatin1(ad));
        // Buttons in a QDialog would otherwise take Enter as a click, while Enter in the grid has
        // to toggle a mark.
        b->setAutoDefault(false);
        alt->addWidget(b);
        return b;
    };
    btnTumunuSec = dugme("btnTumunuSec", QStringLiteral("Tümünü Seç"));
    btnTumunuKaldir = dugme("btnTumunuKaldir", QStringLiteral("Tümünü Kaldır"));
    // Starts hidden and without a caption; a click does nothing until OnListe is set.
    btnListe = dugme("btnListe", QString());
    btnListe->hide();
    alt->addStretch(1);
    btnKaydet = dugme("btnKaydet", QStringLiteral("Kaydet"));
    btnCikis = dugme("btnCikis", QStringLiteral("Çıkış"));
    lay->addLayout(alt);

    connect(btnTumunuSec, &QPushButton::clicked, this, guarded([this] { TumunuIsaretle(true); }));
    connect(btnTumunuKaldir, &QPushButton::clicked, this, guarded([this] { TumunuIsaretle(false); }));
    connect(btnKaydet, &QPushButton::clicked, this, guarded([this] { KaydetClick(); }));
    connect(btnCikis, &QPushButton::clicked, this, guarded([this] { reject(); }));
    connect(btnListe, &QPushButton::clicked, this, guarded([this] {
                if (OnListe) OnListe();
            }));
    connect(Grid, &QTableWidget::cellDoubleClicked, this, guarded([this] { isaretDegistir(); }));
    connect(Grid, &QTableWidget::currentCellChanged, this, guarded([this](int row) { satirSecildi(row); }));
    // Writes only when the text differs, so passing through the box creates no pending update. The
    // grid shows a copy, so its caption cell is changed along with the record.
    connect(edBaslik, &QLineEdit::editingFinished, this, guarded([this] {
                if (Asamalar.Active() && !Asamalar.IsEmpty()
                    && Asamalar.FieldByName(QStringLiteral("EKIPADI")).asString() != edBaslik->text()) {
                    alanYaz(QStringLiteral("EKIPADI"), edBaslik->text());
                    if (QTableWidgetItem* i = Grid->item(Grid->currentRow(), kBaslik)) i->setText(edBaslik->text());
                }
            }));
    edBtnRenk->OnButtonClick = [this] { renkSec(edBtnRenk, QStringLiteral("BTNRENK"), kVarsayilanBtn); };
    edEkipRenk->OnButtonClick = [this] { renkSec(edEkipRenk, QStringLiteral("EKIPRENK"), kVarsayilanEkip); };
    for (auto [e, alan] : {std::pair{edBtnRenk, "BTNRENK"}, std::pair{edEkipRenk, "EKIPRENK"}}) {
        const QString a = QString::fromLatin1(alan);
        // Text that is no number is not written; renkleriGoster() then puts the stored colour back
        // into the box.
        connect(e, &QLineEdit::editingFinished, this, guarded([this, e, a] {
                    const auto v = renkDegeri(e->text());
                    if (Asamalar.Active() && !Asamalar.IsEmpty() && v) alanYaz(a, qlonglong(*v));
                    renkleriGoster();
                }));
    }

    u4AlanlariYap(tablo, Asamalar);
    // Set before the table is opened, so that the posts made by alanYaz() are held back until the
    // caller applies or cancels them.
    Asamalar.CachedUpdates = true;
    Asamalar.OrderBy = QStringLiteral("EKIPNO");
    Asamalar.Open();
}

// Grid row i shows record i of the table. The marks are first stored as data and get their picture
// in a second pass through isaretle().
void TakipAsamaListesi::doldur(const std::function<bool(double)>& gosterilen)
{
    Grid->setRowCount(0);
    const Field& no = Asamalar.FieldByName(QStringLiteral("EKIPNO"));
    const Field& ad = Asamalar.FieldByName(QStringLiteral("EKIPADI"));
    // An empty table still gets one blank row. Its number cell is empty, so satirSecildi() leaves
    // it alone, and its blank caption keeps isaretDegistir() from marking it.
    const int n = std::max(1, Asamalar.RecordCount());
    Grid->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        const bool var = i < Asamalar.RecordCount();
        const double k = var ? Asamalar.rowValue(i, no).toDouble() : 0;
        Grid->setItem(i, 0, new QTableWidgetItem);
        Grid->setItem(i, kAktif, new QTableWidgetItem);
        Grid->item(i, kAktif)->setData(Qt::UserRole, var && gosterilen(k));
        Grid->setItem(i, kBaslik, new QTableWidgetItem(var ? Asamalar.rowValue(i, ad).toString() : QString()));
        // 15 digits let the number survive the way through text: the default of 6 would turn
        // 1234567 into 1.23457e+06.
        Grid->setItem(i, kNo, new QTableWidgetItem(var ? QString::number(k, 'g', 15) : QString()));
    }
    for (int i = 0; i < n; ++i) isaretle(i, isaretli(i));
    Grid->setCurrentCell(0, kBaslik);
    // Called directly as well, because the boxes must be filled even if the current cell did not
    // change and no signal came.
    satirSecildi(0);
}

void TakipAsamaListesi::isaretle(int row, bool on)
{
    // The mark shows as a check picture.
    QTableWidgetItem* it = Grid->item(row, kAktif);
    it->setData(Qt::UserRole, on);
    it->setIcon(on ? style()->standardIcon(QStyle::SP_DialogApplyButton) : QIcon());
}

void TakipAsamaListesi::TumunuIsaretle(bool on)
{
    for (int i = 0; i < Grid->rowCount(); ++i) isaretle(i, on);
}

void TakipAsamaListesi::isaretDegistir()
{
    const int r = Grid->currentRow();
    if (r < 0 || Grid->item(r, kBaslik)->text().trimmed().isEmpty()) return;
    isaretle(r, !isaretli(r));
}

bool TakipAsamaListesi::isaretli(int row) const
{
    // A missing cell counts as not marked.
    return Grid->item(row, kAktif) && Grid->item(row, kAktif)->data(Qt::UserRole).toBool();
}

double TakipAsamaListesi::asamaNo(int row) const
{
    return Grid->item(row, kNo) ? Grid->item(row, kNo)->text().toDouble() : 0;
}

int TakipAsamaListesi::satirSayisi() const
{
    return Grid->rowCount();
}

void TakipAsamaListesi::satirSecildi(int row)
{
    // Row -1 arrives when the grid loses its current cell, as when it is emptied.
    if (row < 0 || !Grid->item(row, kNo) || Grid->item(row, kNo)->text().isEmpty()) return;
    // The edit boxes write to the current record, so the table cursor has to follow the grid row
    // before the boxes are filled.
    Asamalar.Locate(QStringLiteral("EKIPNO"), asamaNo(row));
    edBaslik->setText(Asamalar.FieldByName(QStringLiteral("EKIPADI")).asString());
    renkleriGoster();
    btnListe->setEnabled(asamaKolonu());
}

bool TakipAsamaListesi::asamaKolonu() const
{
    // Answers for the table's current record, which is the selected row only after satirSecildi()
    // has run.
    if (!Asamalar.Active() || Asamalar.IsEmpty()) return false;
    return Asamalar.FieldByName(QStringLiteral("ISLAH")).asString().trimmed().isEmpty()
           && Asamalar.FieldByName(QStringLiteral("DETAY")).asString().trimmed() != QLatin1String("E");
}

void TakipAsamaListesi::alanYaz(const QString& alan, const QVariant& deger)
{
    // Writes one field of the current record as an edit of its own, which stays pending under
    // cached updates.
    Asamalar.Edit();
    Asamalar.FieldByName(alan).setValue(deger);
    Asamalar.Post();
}

void TakipAsamaListesi::renkleriGoster()
{
    for (auto [e, alan] : {std::pair{edBtnRenk, "BTNRENK"}, std::pair{edEkipRenk, "EKIPRENK"}}) {
        // A table without this colour field, a null field or an unreadable number all end as an
        // empty box.
        const Field* f = Asamalar.Active() && !Asamalar.IsEmpty() ? Asamalar.FindField(QString::fromLatin1(alan)) : nullptr;
        const auto v = f && !f->isNull() ? renkDegeri(f->asString()) : std::nullopt;
        // An empty colour shows an empty box in the edit's own colours.
        e->setText(v ? QString::number(*v) : QString());
        if (v) e->renkGoster(int(*v));
        else e->setPalette(QPalette());
    }
}

void TakipAsamaListesi::renkSec(TaComboEdit* e, const QString& alan, unsigned varsayilan)
{
    if (!Asamalar.Active() || Asamalar.IsEmpty()) return;
    const int c = e->RenkSec(int(renkDegeri(e->text()).value_or(varsayilan)));
    // Through unsigned first, so that a colour returned as a negative int is stored as a positive
    // number.
    alanYaz(alan, qlonglong(unsigned(c)));
    renkleriGoster();
}

void TakipAsamaListesi::KaydetClick()
{
    // An edit still open would not be among the cached updates the caller applies after OK.
    if (Asamalar.State() != DataSetState::Browse && Asamalar.Active()) Asamalar.Post();
    accept();
}

void TakipAsamaListesi::keyPressEvent(QKeyEvent* e)
{
    // Handled before QDialog sees the key, since the dialog has its own use for Enter.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && Grid->hasFocus()) {
        runGuarded([this] { isaretDegistir(); });
        return;
    }
    QDialog::keyPressEvent(e); // Escape cancels
}

} // namespace vx
