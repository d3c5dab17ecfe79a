/*
 * Lets the user enter the serial numbers of one line, either one by one or as a run generated from
 * a start number. The rows live in the in-memory set tmpSeriNo, which the grid edits directly and
 * which the buttons and the keys caught by eventFilter add to, rebuild or cut. An edit may still
 * be open in the grid at that moment, so bekleyeniYaz runs before the rows are rebuilt or checked.
 * A derived dialog supplies TamamClick and can call listeHazir there to get the checked list.
 */
#include "stock/serinogiris.h"

#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "stock/topluserino.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kSerino = QStringLiteral("SERINO");
const QString kAciklama = QStringLiteral("ACIKLAMA");

} // namespace

// The quantity is fixed here: m_miktar is both how many numbers OlusturClick asks for and how many
// listeHazir demands, while lblMiktar only displays it.
TfSeriNoGiris::TfSeriNoGiris(const QString& stokKod, int miktar, const QString& tamam, const QString& cikis,
                             QWidget* parent)
    : QDialog(parent), m_miktar(miktar)
{
    setWindowTitle(QStringLiteral("Toplu Seri Numara Girişi"));
    setListColour(*this);
    // The order of the two fields matters, because OlusturClick fills its rows by position. The
    // size 30 is also the length limit set on edtBasSeriNo.
    tmpSeriNo.addField(kSerino, u'V', 30).DisplayLabel = QStringLiteral("Seri No");
    tmpSeriNo.addField(kAciklama, u'V', 50).DisplayLabel = QStringLiteral("Açıklama");
    tmpSeriNo.Open();

    btnTamam = new QPushButton(tamam, this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnCikis = new QPushButton(cikis, this);
    btnCikis->setObjectName(QStringLiteral("btnCikis"));
    auto* arac = new QHBoxLayout;
    arac->addWidget(btnTamam);
    arac->addWidget(btnCikis);
    arac->addStretch();

    lblStokKod = new QLabel(stokKod, this);
    lblStokKod->setObjectName(QStringLiteral("lblStokKod"));
    lblMiktar = new QLabel(QString::number(miktar), this);
    lblMiktar->setObjectName(QStringLiteral("lblMiktar"));
    edtBasSeriNo = new QLineEdit(this);
    edtBasSeriNo->setObjectName(QStringLiteral("edtBasSeriNo"));
    edtBasSeriNo->setMaxLength(30);
    edtBasSeriNo->installEventFilter(this);
    btnOlustur = new QPushButton(QStringLiteral("&Oluştur"), this);
    btnOlustur->setObjectName(QStringLiteral("btnOlustur"));
    auto* ust = new QHBoxLayout;
    ust->addWidget(new QLabel(QStringLiteral("Stok Kodu :"), this));
    ust->addWidget(lblStokKod);
    ust->addSpacing(16);
    ust->addWidget(new QLabel(QStringLiteral("Miktar :"), this));
    ust->addWidget(lblMiktar);
    ust->addSpacing(16);
    ust->addWidget(new QLabel(QStringLiteral("Baş.Seri No :"), this));
    ust->addWidget(edtBasSeriNo, 1);
    ust->addWidget(btnOlustur);

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setDataSet(&tmpSeriNo);
    Grid->setEditable(true);
    Grid->groupPanel()->hide();
    // The filter sits on the view, not on Grid itself, and eventFilter compares the sender with
    // Grid->view(); both places must name the same object.
    Grid->view()->installEventFilter(this);

    btnSatirIptal = new QPushButton(QStringLiteral("Satır iptal"), this);
    btnSatirIptal->setObjectName(QStringLiteral("btnSatirIptal"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press one
    // of them; here Enter adds a number or moves down a row.
    for (QPushButton* b : {btnTamam, btnCikis, btnOlustur, btnSatirIptal}) b->setAutoDefault(false);
    yanDugmeler = new QVBoxLayout;
    yanDugmeler->addWidget(btnSatirIptal);
    yanDugmeler->addStretch();
    auto* orta = new QHBoxLayout;
    orta->addWidget(Grid, 1);
    orta->addLayout(yanDugmeler);
    auto* ana = new QVBoxLayout(this);
    ana->addLayout(arac);
    ana->addLayout(ust);
    ana->addLayout(orta, 1);
    resize(560, 420);

    // TamamClick is pure virtual in this class, so the click reaches the derived dialog's version.
    connect(btnTamam, &QPushButton::clicked, this, guarded([this] { TamamClick(); }));
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOlustur, &QPushButton::clicked, this, guarded(this, &TfSeriNoGiris::OlusturClick));
    connect(btnSatirIptal, &QPushButton::clicked, this, guarded(this, &TfSeriNoGiris::SatirIptalClick));
}

TfSeriNoGiris::~TfSeriNoGiris() = default;

// The cell editor is committed first so that its text is in the row before the row is posted. Post
// runs only in the Edit or Insert state.
void TfSeriNoGiris::bekleyeniYaz()
{
    Grid->commitEditor();
    if (tmpSeriNo.State() == DataSetState::Edit || tmpSeriNo.State() == DataSetState::Insert) tmpSeriNo.Post();
}

bool TfSeriNoGiris::eventFilter(QObject* o, QEvent* e)
{
    // This test must stay first: the cast below is valid only for key events, and the edit has its
    // filter before the constructor has set Grid.
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == edtBasSeriNo && enter) {
        // The callable that guarded returns is run at once by the trailing parentheses. Returning
        // true afterwards keeps the key from going any further.
        guarded([this] {
            SatirEkle(edtBasSeriNo->text());
            edtBasSeriNo->clear();
        })();
        return true;
    }
    if (o == Grid->view() && k->key() == Qt::Key_Delete && k->modifiers() == Qt::ControlModifier) {
        guarded(this, &TfSeriNoGiris::SatirIptalClick)();
        return true;
    }
    if (o == Grid->view() && enter && k->modifiers() == Qt::NoModifier) {
        guarded([this] {
            Grid->commitEditor();
            if (!tmpSeriNo.Eof()) tmpSeriNo.Next();
        })();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfSeriNoGiris::SatirEkle(const QString& serino)
{
    // Only the blank test trims; a number with outer spaces is stored as it was typed.
    if (serino.trimmed().isEmpty()) return;
    bekleyeniYaz();
    tmpSeriNo.Append();
    tmpSeriNo.FieldByName(kSerino).setValue(serino);
    tmpSeriNo.Post();
}

void TfSeriNoGiris::OlusturClick()
{
    const QString bas = edtBasSeriNo->text();
    if (bas.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Başlangıç seri numarası girilmemiş"));
        return;
    }
    bekleyeniYaz();
    // The question comes only when there are rows to lose, and any answer but yes leaves them in
    // place.
    if (!tmpSeriNo.IsEmpty() &&
        u4Mesaj(QStringLiteral("Mevcut seri numaraları silinecektir emin misiniz?"), QStringLiteral("Uyarı"), 1) != mrYes)
        return;
    tmpSeriNo.clearRows();
    QStringList seri;
    QString hatali;
    if (!seriNoUret(bas, m_miktar, seri, &hatali)) {
        u4Uyari(u'\'' + hatali + QStringLiteral("' geçerli bir tamsayı değil"));
        return;
    }
    for (const QString& s : seri) tmpSeriNo.appendRow({s, QString()});
    tmpSeriNo.First();
}

void TfSeriNoGiris::SatirIptalClick()
{
    if (u4Mesaj(QStringLiteral("Satır iptal edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    Grid->commitEditor();
    if (tmpSeriNo.State() == DataSetState::Edit || tmpSeriNo.State() == DataSetState::Insert) tmpSeriNo.Cancel();
    if (!tmpSeriNo.IsEmpty()) tmpSeriNo.Delete();
}

// An empty list passes and gives an empty result, so serial numbers are optional, but a partial
// list does not: with a quantity of 3, 0 or 3 rows go on and 2 are refused.
bool TfSeriNoGiris::listeHazir(QStringList& seriler)
{
    bekleyeniYaz();
    const int n = tmpSeriNo.RecordCount();
    if (n > 0 && n != m_miktar) {
        u4Uyari(QStringLiteral("Lütfen miktar kadar seri numarası giriniz"));
        return false;
    }
    const Field& serinoF = tmpSeriNo.FieldByName(kSerino);
    seriler.clear();
    for (int r = 0; r < n; ++r) seriler << tmpSeriNo.rowValue(r, serinoF).toString();
    // The repeat test is exact.
    for (int r = 0; r < n; ++r)
        if (seriler.mid(0, r).contains(seriler[r], Qt::CaseSensitive)) {
            // Rows count from 0 here and records from 1. For A1, B1, A1 the loop stops at r = 2
            // and makes record 3, the later of the pair, current; a1 and A1 would not count as a
            // repeat.
            tmpSeriNo.setRecNo(r + 1);
            u4Uyari(QStringLiteral("Aynı seri numara kullanılmış"));
            return false;
        }
    return true;
}

} // namespace vx
