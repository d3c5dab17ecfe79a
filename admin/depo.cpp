#include "admin/depo.h"

#include "admin/sordepodurum.h"
#include "core/dmderi.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace vx {

namespace {
void setIfField(DataSet& d, const char* name, const QVariant& v)
{
    if (Field* f = d.FindField(QString::fromLatin1(name))) f->setValue(v);
}
} // namespace

TfDepo::TfDepo(QWidget* parent) : TfKodKarti(parent), depo(nullptr, QStringLiteral("DEPO"))
{
    setObjectName(QStringLiteral("TfDepo"));
    setWindowTitle(QStringLiteral("Depo Kart Bilgileri"));
    DonusAlani = QStringLiteral("DEPOKOD");
    useLiveMaster(depo);
}

void TfDepo::MasterShow()
{
    ModulKodu = QStringLiteral("M_DEPO_KARTLARI");
    EkranKodu = QStringLiteral("0405");
    kartTablosuHazirla(depo);
    if (Field* f = depo.FindField(QStringLiteral("DEPOKOD"))) f->OnChange = [this](Field& k) { DEPOKODChange(k); };
    TForm1::MasterShow();

    mDepoDurum = ppMenu->addAction(QStringLiteral("Depo Durum Raporu"));
    mDepoDurum->setObjectName(QStringLiteral("mDepoDurum"));
    mDepoDurum->setShortcut(QKeySequence(Qt::Key_F4));
    connect(mDepoDurum, &QAction::triggered, this, guarded([this] { mDepoDurumClick(); }));
    if (btnDropDown->isHidden()) {
        btnDropDown->setParent(GirisPaneli);
        GirisPaneli->installEventFilter(this);
        btnDropDown->move(GirisPaneli->width() - btnDropDown->width() - 2, 4);
        btnDropDown->show();
        btnDropDown->raise();
    }

    if (Kod.trimmed().isEmpty()) return;
    QList<QPair<QString, QString>> fields{{QStringLiteral("DEPOKOD"), Kod}};
    if (!Yer.isEmpty()) fields << qMakePair(QStringLiteral("YER"), Yer);
    onDegerYaz(fields);
}

void TfDepo::mDepoDurumClick()
{
    const QString kod = depo.Active() && !depo.IsEmpty() ? depo.FieldByName("DEPOKOD").asString() : QString();
    sordepodurumAc(kod);
}

void TfDepo::DEPOKODChange(Field& f)
{
    // A warehouse code must not be taken; the check shows its own message.
    QString sonuc;
    u4KodKontrol(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), QString(), QString(), QString(), QStringLiteral("1"),
                 f.asString(), sonuc);
    if (sonuc == QLatin1String("1")) Abort();
}

void TfDepo::dSetNewRecord()
{
    TfKodKarti::dSetNewRecord();
    setIfField(depo, "YER", QStringLiteral("D"));
    setIfField(depo, "STOKTIPI", QStringLiteral("M"));
    setIfField(depo, "DEPOSIRA", u4NumaraAl(QStringLiteral("DEPOSIRA"), QStringLiteral("DEPO"), QStringLiteral("DEPOSIRA")));
    setIfField(depo, "DETAY", QStringLiteral("H"));
    setIfField(depo, "EKIPRENK", 0x804000);
    setIfField(depo, "BTNRENK", 0xFFFEFD);
}

void TfDepo::dSetBeforeDelete()
{
    TfKodKarti::dSetBeforeDelete();
    if (hareketVar(vt(), QStringLiteral("STOKHAR"), QStringLiteral("DEPOKOD"), depo.FieldByName("DEPOKOD").asString())) {
        u4Uyari(QStringLiteral("Depo kodu ile ilgili stok kayıtları var!"));
        Abort();
    }
}

TfDepo* depoAc(bool yeni, const QString& kod, const QString& yer)
{
    auto* f = kodFormuOlustur<TfDepo>(false, yeni, QString(), QString(), kod, QStringLiteral("DEPO"), QString());
    f->Yer = yer;
    f->MasterShow();
    return f;
}

} // namespace vx
