/*
 * Shows a fixed, read-only help text about the fields that the layout of the life-limited parts
 * list can use. The text is a constant list of lines in satirlar; the constructor joins them with
 * newlines into the memo, and nothing is read from the database. teknikt_omurhelpAc opens the
 * window and returns it.
 */
#include "service/teknikt_omurhelp.h"

#include "framework/ortala.h"
#include "framework/plainform.h"
#include "framework/formopen.h"
#include "framework/guarded.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx {

// The list is built on the first call and shared afterwards, so callers get a reference that stays
// valid. An entry is a line of text, not always a field: the explanations of NUM1, DEVIRNO and
// some others run on into a second entry, and an empty entry sets off the last line. Counting
// entries therefore does not count fields.
const QStringList& Tfteknikt_omurhelp::satirlar()
{
    static const QStringList lines{
        QStringLiteral("KODU : C.H.kodu."),
        QStringLiteral("SISNO : Sis.no."),
        QStringLiteral("OMURKOD : Ömürlü malzeme kodu."),
        QStringLiteral("DEGISIMNO : Ömürlü malzemenin değiştirilmesi gereken numara."),
        QStringLiteral("DEGISIMTAR : Tarih bazlı ömürlü malzemeler için değişim tarihi."),
        QStringLiteral("STOMURGUN : Tarih bazlı ömürlü malzemeler için stok kartındaki omur günü."),
        QStringLiteral("STOMURADET : Numara bazlı ömürlü malzemeler için stok kartındaki omür adedi."),
        QStringLiteral("SHTARIH : Son değişim tarihi.(Stok hareketten gelir)"),
        QStringLiteral("SHSKODU : Son değişim yapılan malzemenin stok kodu"),
        QStringLiteral("SHMIKTAR : Son değişim yapılan stok miktarı"),
        QStringLiteral("NUM1 : Son değişim numaratörü. (Fatura ile çıkış yapıldığı tarihde numaratör okuma bilgiside "),
        QStringLiteral("girilmelidir))"),
        QStringLiteral("NUMSON2 : Son okunan numaratör"),
        QStringLiteral("DEVIRNO : Ömürlü malzeme takibi programdan yapılmaya başlandığında malzemenin ilk değişmesi "),
        QStringLiteral("gereken numaratör"),
        QStringLiteral("DEVIRTAR : Tarih bazlı ömürlü malzemeler için malzemenin değişmesi gereken  ilk tarihi.DEVIRNO ve "),
        QStringLiteral("DEVIRTAR bilgilerinden sadece birisi kullanılmalıdır."),
        QStringLiteral("ORTOMUR : Ömürlü malzemenin ortalama ömür süresi. Boş geçilir ise son kullanılan malzemenin ömrü "),
        QStringLiteral("baz alınır."),
        QStringLiteral("KALANKOPYA : DEGISIMNO-NUMSON2"),
        QStringLiteral("SATADET : Müşteriye satılan ömürlü malzemenin adedi. Stok hareketten hesaplanır. Stok hareket "),
        QStringLiteral("bilgilerinde sistem no olmalıdır."),
        QStringLiteral("FARKNUM : NUMSON2-SATADET veya DEGISIMNO büyük ise DEGISIMNO-SATADET. Müşterinin "),
        QStringLiteral("ömürlü malzemeyi ömründen fazla kullandığı veya dışarıdan temin ettiği adetler toplamıdır."),
        QString(),
        QStringLiteral("DİĞER ALANLAR : Teknik kartta (cihaz kartında) kullanılan tüm alanlar"),
    };
    return lines;
}

Tfteknikt_omurhelp::Tfteknikt_omurhelp(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfteknikt_omurhelp"));
    setWindowTitle(QStringLiteral("Ömürlü Malzeme Liste Dizaynında Kullanılabilen Alanlar"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Without wrapping, the lines break just where satirlar breaks them, and a line wider than the
    // window is reached by scrolling sideways.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setPlainText(satirlar().join(u'\n'));
    btnCikis = new QPushButton(QStringLiteral("      Çıkış      "), this);
    btnCikis->setObjectName(QStringLiteral("btnCikis"));
    auto* l = new QVBoxLayout(this);
    // The stretch of 1 gives the memo the height gained when the window grows; the button row
    // keeps its own.
    l->addWidget(Memo1, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(btnCikis);
    l->addLayout(row);
    // The form is the context object of the connection, so the lambda, which captures it, cannot
    // run after the form is destroyed.
    connect(btnCikis, &QPushButton::clicked, this, guarded([this] { closeForm(*this); }));
    resize(760, 480);
}

Tfteknikt_omurhelp* teknikt_omurhelpAc()
{
    auto* f = openMdiForm<Tfteknikt_omurhelp>(nullptr);
    // The constructor has already set the size of 760 by 480 when the window is placed here.
    ortala(*f);
    return f;
}

} // namespace vx
