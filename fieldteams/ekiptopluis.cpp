/*
 * Builds three small dialogs in code: one asks for a team number, one for the data that closes
 * slips, and one searches for cards. They share helpers for the lookup fields and for the button
 * row. The first two check their input on "Tamam" and stay open with a message until it passes;
 * afterwards the caller reads the answer from their public members. The card search returns no
 * data: it opens another form and then closes itself.
 */
#include "fieldteams/ekiptopluis.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"
#include "reporting/modalform.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx {

TfEkipTopluIsGonder* fEkipTopluIsGonder = nullptr;
TfEkipTopluIsKapat* fEkipTopluIsKapat = nullptr;
TfKartAra* fKartAra = nullptr;

namespace {

Database& db()
{
    return dbDeri().connection();
}

// "Tamam" (default) and "Vazgeç" under the fields.
void dugmeler(QDialog* d, QVBoxLayout* l, QPushButton*& tamam, QPushButton*& vazgec)
{
    // The buttons come back through the reference parameters. Only "Vazgeç" is connected here, as
    // it rejects in both dialogs, while "Tamam" is left to each dialog because the checks differ.
    auto* h = new QHBoxLayout;
    h->addStretch();
    tamam = new QPushButton(QStringLiteral("Tamam"), d);
    tamam->setObjectName(QStringLiteral("btnTamam"));
    tamam->setDefault(true);
    vazgec = new QPushButton(QStringLiteral("Vazgeç"), d);
    vazgec->setObjectName(QStringLiteral("btnVazgec"));
    h->addWidget(tamam);
    h->addWidget(vazgec);
    l->addLayout(h);
    QObject::connect(vazgec, &QPushButton::clicked, d, &QDialog::reject);
}

// Makes a lookup field on a table, ordered by the same column it takes its key from. An empty
// filter adds no condition of its own.
TaComboEdit* arama(QWidget* p, const char* ad, const QString& tablo, const QString& anahtar, const QString& filtre)
{
    auto* e = new TaComboEdit(p);
    e->setObjectName(QString::fromLatin1(ad));
    e->XlTable = tablo;
    e->XlKey = anahtar;
    e->XlOrder = anahtar;
    e->XlFilter = filtre;
    return e;
}

} // namespace

// --- Bulk send -------------------------------------------------------------------------

TfEkipTopluIsGonder::TfEkipTopluIsGonder(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfEkipTopluIsGonder"));
    setWindowTitle(QStringLiteral("Ekibe Toplu İş Gönder"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    edEkipNo = arama(this, "edEkipNo", QStringLiteral("EKIPM"), QStringLiteral("EKIPNO"), QString());
    f->addRow(QStringLiteral("Ekip No"), edEkipNo);
    l->addLayout(f);
    dugmeler(this, l, btnTamam, btnVazgec);
    // Connected to TamamClick and not to accept, so the dialog cannot be confirmed with an
    // unchecked number.
    connect(btnTamam, &QPushButton::clicked, this, guarded([this] { TamamClick(); }));
    setFixedSize(280, 100);
}

// Sonuc is written only after each check has passed, so a refused entry leaves it as it was.
bool TfEkipTopluIsGonder::TamamClick()
{
    const QString metin = edEkipNo->text().trimmed();
    if (metin.isEmpty()) {
        u4Uyari(QStringLiteral("Lütfen bilgi giriniz"));
        return false;
    }
    bool sayi = false;
    // Text that is no number gives 0 here and sets sayi to false. The query then runs with 0, but
    // the test on sayi refuses the entry whatever the count is: "12a" fails even if a team 0
    // exists.
    const double no = metin.toDouble(&sayi);
    Query r(db(), QStringLiteral("SELECT COUNT(*) FROM EKIPM WHERE EKIPNO=:N"));
    r.bind(QStringLiteral("N"), no);
    r.exec();
    if (!sayi || !r.next() || r.value(0).toInt() == 0) {
        u4Uyari(QStringLiteral("Ekip no veya tanımlı yetki bulunamadı"));
        return false;
    }
    Sonuc = no;
    accept();
    return true;
}

// --- Bulk close ------------------------------------------------------------------------

TfEkipTopluIsKapat::TfEkipTopluIsKapat(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfEkipTopluIsKapat"));
    setWindowTitle(QStringLiteral("Ekip Toplu İş Kapat"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    edTakipKodu = arama(this, "edTakipKodu", QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("FALAN='ISLAH'"));
    edSonuc = new QPlainTextEdit(this);
    edSonuc->setObjectName(QStringLiteral("edSonuc"));
    edTeknisyen = arama(this, "edTeknisyen", QStringLiteral("PERS"), QStringLiteral("PKODU"),
                        QStringLiteral("SELEMAN='E' and AKTIF='E'"));
    edTarih = new TaDateEdit(this, "edTarih");
    // Starts on the session's date, which need not be the computer's.
    edTarih->setDate(session().OturumTarihi.date());
    f->addRow(QStringLiteral("Takip Kodu"), edTakipKodu);
    f->addRow(QStringLiteral("Sonuç"), edSonuc);
    f->addRow(QStringLiteral("Teknisyen"), edTeknisyen);
    f->addRow(QStringLiteral("Tarih"), edTarih);
    l->addLayout(f);
    dugmeler(this, l, btnTamam, btnVazgec);
    connect(btnTamam, &QPushButton::clicked, this, guarded([this] { TamamClick(); }));
    setFixedSize(380, 230);
}

// All four fields are required, and blanks alone count as empty. Only the closing code is checked
// further; the other fields are taken as typed.
bool TfEkipTopluIsKapat::TamamClick()
{
    const QString kod = edTakipKodu->text().trimmed();
    if (!edTarih->date().isValid() || kod.isEmpty() || edSonuc->toPlainText().trimmed().isEmpty()
        || edTeknisyen->text().trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Lütfen bilgi giriniz"));
        return false;
    }
    // These three codes are refused as closing states. They come from the public members, which
    // the caller has to fill before the dialog is shown. One left empty refuses nothing, because
    // kod is known to be non-empty here.
    if (kod == cArtKod.trimmed() || kod == cBekKod.trimmed() || kod == cBitKod.trimmed()) {
        u4Uyari(QStringLiteral("Lütfen iş bitiş kodu giriniz"));
        return false;
    }
    accept();
    return true;
}

// --- Card search -----------------------------------------------------------------------

TfKartAra::TfKartAra(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfKartAra"));
    setWindowTitle(QStringLiteral("Kart Ara"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    edKodIcinde = new QLineEdit(this);
    edKodIcinde->setObjectName(QStringLiteral("edKodIcinde"));
    btnCariListe = new QPushButton(QStringLiteral("F8-Cari Kart"), this);
    btnCariListe->setObjectName(QStringLiteral("btnCariListe"));
    // Push buttons in a QDialog answer Enter by default. Return in edKodIcinde already runs
    // CariListeClick, so without this the same key could also press a button.
    btnCariListe->setAutoDefault(false);
    auto* s1 = new QHBoxLayout;
    s1->addWidget(edKodIcinde);
    s1->addWidget(btnCariListe);
    f->addRow(QStringLiteral("Kod İçinde Ara"), s1);
    edCariKod = arama(this, "edCariKod", QStringLiteral("KART"), QStringLiteral("KODU"),
                      QStringLiteral("CKP='K' or CKP='B' or CKP='P'"));
    edSistemNo = arama(this, "edSistemNo", QStringLiteral("TEKNIKT"), QStringLiteral("SISNO"), QString());
    btnServisKarti = new QPushButton(QStringLiteral("F5-Cari Kart"), this);
    btnServisKarti->setObjectName(QStringLiteral("btnServisKarti"));
    btnServisKarti->setAutoDefault(false);
    f->addRow(QStringLiteral("Cari Kod"), edCariKod);
    auto* s2 = new QHBoxLayout;
    s2->addWidget(edSistemNo);
    s2->addWidget(btnServisKarti);
    f->addRow(QStringLiteral("Sistem No"), s2);
    l->addLayout(f);
    connect(btnCariListe, &QPushButton::clicked, this, guarded([this] { CariListeClick(); }));
    connect(edKodIcinde, &QLineEdit::returnPressed, this, guarded([this] { CariListeClick(); }));
    connect(btnServisKarti, &QPushButton::clicked, this, guarded([this] { ServisKartiClick(); }));
    connect(edCariKod, &QLineEdit::textChanged, this, guarded([this] { CariKodChange(); }));
    // Called once by hand, since textChanged has not fired yet; the system number lookup thus has
    // its account filter from the start.
    CariKodChange();
    resize(420, 130);
}

// The text is matched anywhere in the code: " ab1ş " becomes "%AB1ş%". Letters outside a to z stay
// as typed, and empty text gives "%%", which fits any code that is not null.
QString TfKartAra::kodDeseni(const QString& metin)
{
    QString s = metin.trimmed();
    // Only the letters a to z are raised.
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return u'%' + s + u'%';
}

// Reached by the button, by F8 and by Return in the text field. The pattern travels as a bound
// parameter, so quotes in the typed text cannot break the filter.
void TfKartAra::CariListeClick()
{
    openDeclaredForm(QStringLiteral("Tfcarikart2"),
                     {.filtre = QStringLiteral("KODU LIKE :KODU"),
                      .parametreler = {{QStringLiteral("KODU"), kodDeseni(edKodIcinde->text())}},
                      .owner = this,
                      .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}});
    accept();
}

// Passes both the account code and the system number as they stand, trimmed; neither is checked
// here, so either may be empty.
void TfKartAra::ServisKartiClick()
{
    openDeclaredForm(QStringLiteral("Tfcarikartser"),
                     {.kod = edCariKod->text().trimmed(),
                      .ek = {{QStringLiteral("SisNo"), edSistemNo->text().trimmed()},
                             {QStringLiteral("ModulKodu"), QStringLiteral("M_SRV_SFISI")}}});
    accept();
}

// Runs at each change of the account code, so the system number lookup offers only rows of the
// account now typed. The code is bound as a value and not written into the filter text.
void TfKartAra::CariKodChange()
{
    edSistemNo->XlFilter = QStringLiteral("KODU=:KODU");
    edSistemNo->XlDegerler = {{QStringLiteral("KODU"), edCariKod->text().trimmed()}};
}

// The keys named on the two buttons work wherever the dialog receives them. Other keys go on to
// QDialog, which keeps its usual handling of Enter.
void TfKartAra::keyPressEvent(QKeyEvent* e)
{
    runGuarded([&] {
        switch (e->key()) {
        case Qt::Key_Escape: reject(); return;
        case Qt::Key_F8: CariListeClick(); return;
        case Qt::Key_F5: ServisKartiClick(); return;
        default: QDialog::keyPressEvent(e);
        }
    });
}

void KartAraAc(QWidget* Sahip)
{
    // The dialog lives on the stack, so it ends with this function; no one may keep a pointer to
    // it afterwards.
    TfKartAra d(Sahip);
    showModal(QStringLiteral("TfKartAra"), d, fKartAra);
}

} // namespace vx
